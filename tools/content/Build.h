// The content builder: every member of the archive and the tune, made in
// memory from our own code and written out, or previewed as PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct Member {
    std::string name;
    std::vector<std::uint8_t> data;
};

// The 35 members in the order the show loads them first. Empty with
// `error` set when a font file is missing.
std::vector<Member> buildMembers(std::string& error);

// The bytes of "zavora.xm"; empty with `error` set when the module is faulty.
std::vector<std::uint8_t> buildTune(std::string& error);

// DIR/ridazu.rar and DIR/zavora.xm.
[[nodiscard]] bool writeShowFiles(const std::string& dir, std::string& error);
// One PNG per image (RGBA for images with alpha) and a sheet of views per
// mesh; `only` restricts to the named members when not empty.
[[nodiscard]] bool writePreviews(const std::string& dir, const std::vector<std::string>& only, std::string& error);

}  // namespace content
