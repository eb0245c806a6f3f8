// Where each part of a figure finds its skin: rectangles of the figure's
// picture, in texels (x0, y0, x1, y1; y down), shared by the mesh that maps
// them and the picture that paints them.
#pragma once

namespace content {

struct TexelBox {
    float x0, y0, x1, y1;
};

namespace palm {
inline constexpr int kEdge = 512;
inline constexpr TexelBox kTrunk{0, 0, 256, 512};
inline constexpr TexelBox kLeafTop{256, 0, 512, 192};
inline constexpr TexelBox kLeafBottom{256, 192, 512, 320};
inline constexpr TexelBox kCoconut{256, 320, 384, 448};
inline constexpr TexelBox kCrown{384, 320, 512, 448};
}  // namespace palm

namespace city {
inline constexpr int kEdge = 512;
// Facades hold windows at a fixed pitch from their bottom edge up.
inline constexpr TexelBox kFacadeViolet{0, 0, 170, 256};
inline constexpr TexelBox kFacadeTeal{171, 0, 341, 256};
inline constexpr TexelBox kFacadeBrick{342, 0, 512, 256};
inline constexpr TexelBox kRoof{0, 256, 128, 384};
inline constexpr TexelBox kGround{128, 256, 384, 512};
inline constexpr TexelBox kGlass{384, 256, 512, 384};
inline constexpr TexelBox kMetal{0, 384, 128, 512};
inline constexpr TexelBox kSign{384, 384, 512, 512};
// Picture fraction per unit of facade: one unit is 460 texels, so the tallest
// wall (about 0.53) fits the 256 rows of a facade.
inline constexpr float kFacadeDensity = 460.0f / 512.0f;
inline constexpr float kWindowPitch = 20.0f;  // texels
}  // namespace city

namespace cat {
inline constexpr int kEdge = 512;
inline constexpr TexelBox kBody{0, 0, 256, 256};
inline constexpr TexelBox kHead{256, 0, 512, 256};
inline constexpr TexelBox kEarOuter{0, 256, 128, 384};
inline constexpr TexelBox kEarInner{128, 256, 256, 384};
inline constexpr TexelBox kLimb{256, 256, 448, 384};
inline constexpr TexelBox kPaw{448, 256, 512, 384};
inline constexpr TexelBox kTail{0, 384, 384, 512};
inline constexpr TexelBox kMuzzle{384, 384, 512, 512};

// The shape, in the cat's own space: feet on z = 0, Z up, the face to -Y.
inline constexpr float kHeadCentre[3] = {0.0f, -0.03f, 0.36f};
inline constexpr float kHeadRadii[3] = {0.115f, 0.10f, 0.095f};
}  // namespace cat

namespace candy {
inline constexpr int kEdge = 512;
inline constexpr TexelBox kBody{0, 0, 512, 320};
inline constexpr TexelBox kWrapper{0, 320, 512, 512};
}  // namespace candy

namespace card {
inline constexpr int kEdge = 512;
// Every greetings picture has a frame of one colour this many texels wide;
// the card's thin sides are skinned from it.
inline constexpr float kFrame = 10.0f;
inline constexpr TexelBox kSide{4, 3, 508, 6};
}  // namespace card

}  // namespace content
