// Every member of the show's archive, with what its scene needs of it: the
// 27 raw images (edge and components; the image is the first
// edge * edge * components bytes) and the 8 mesh texts. The content builder
// makes the archive from this table and the inspector checks one against it.
#pragma once

#include <cstddef>
#include <cstdint>

struct ShowMember {
    const char* name;
    int edge;        // texels per side; 0 for a mesh text
    int components;  // bytes per texel, 3 or 4; 0 for a mesh text

    bool isImage() const { return edge > 0; }
    // Bytes the scene reads: the whole image, or 0 (any length) for a mesh.
    std::uint32_t bytesNeeded() const { return static_cast<std::uint32_t>(edge * edge * components); }
};

inline constexpr ShowMember kShowMembers[] = {
    {"loading.raw", 512, 3},
    {"texture_titre.raw", 512, 3},
    {"texture_titre_glow.raw", 512, 3},
    {"texture_palmier.raw", 512, 3},
    {"texture_ville.raw", 512, 3},
    {"texture_planete_p.raw", 256, 3},
    {"texture_planete_v.raw", 256, 3},
    {"texture_planete_c.raw", 256, 3},
    {"texture_nuit.raw", 256, 3},
    {"texture_chat.raw", 512, 3},
    {"texte.raw", 512, 3},
    {"texture_tunnel.raw", 256, 3},
    {"texture_envmap.raw", 64, 3},
    {"texture_vudurer.raw", 512, 3},
    {"credit_tibon.raw", 512, 3},
    {"credit_famoq.raw", 512, 3},
    {"credit_ruzel.raw", 512, 3},
    {"texture_borealis.raw", 256, 3},
    {"tivali.raw", 512, 4},
    {"texture_greets_1.raw", 512, 3},
    {"texture_greets_2.raw", 512, 3},
    {"texture_greets_3.raw", 512, 3},
    {"texture_greets_4.raw", 512, 3},
    {"texture_greets_5.raw", 512, 3},
    {"texture_greets_6.raw", 512, 3},
    {"texture_fond_greets.raw", 512, 3},
    {"texture_logo.raw", 512, 3},
    {"palmier.w", 0, 0},
    {"ville.w", 0, 0},
    {"planete.w", 0, 0},
    {"sky.w", 0, 0},
    {"chat.w", 0, 0},
    {"tunnel.w", 0, 0},
    {"vudurer.w", 0, 0},
    {"brindolet.w", 0, 0},
};

inline constexpr std::size_t kShowMemberCount = sizeof kShowMembers / sizeof kShowMembers[0];
static_assert(kShowMemberCount == 35, "27 images and 8 meshes");

// The entry for `name` (exact, lower case), or null.
inline const ShowMember* findShowMember(const char* name) {
    if (name == nullptr) return nullptr;
    for (const ShowMember& member : kShowMembers) {
        const char* a = member.name;
        const char* b = name;
        while (*a != '\0' && *a == *b) ++a, ++b;
        if (*a == *b) return &member;
    }
    return nullptr;
}
