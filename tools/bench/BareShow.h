// What the floors of `make bench` share: the show's archive requests in the
// order its start-up makes them, each member taken through libunarr alone,
// and a texture uploaded bare.
#pragma once

#include "assets/ShowMembers.h"
#include "platform/GL.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The 49 requests: the loading picture, then the inits of Title, Orbit,
// Tunnel, Night, Candy, Greetings and Logo (35 images and 14 mesh texts).
std::vector<const char*> showRequests();

struct Block {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
};

// One member of the archive at `archivePath`: open, walk to the member,
// unpack into a block left uninitialised (as the show's own blocks are),
// close. An empty block when it cannot, or when the entry claims more
// than any member of the show could hold.
Block extractAlone(const char* archivePath, const char* name);

// True when the block holds at least the member's texels.
inline bool holdsImage(const Block& block, const ShowMember& member) {
    return member.isImage() && block.data != nullptr &&
           block.size >= static_cast<std::size_t>(member.edge) * member.edge * member.components;
}

// A new texture object holding the member's texels, linear filtering,
// left bound to GL_TEXTURE_2D.
GLuint uploadBare(const std::uint8_t* texels, const ShowMember& member);
