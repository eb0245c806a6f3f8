/*
 * A small software renderer in the manner of OpenGL. A draw takes each face through the matrices,
 * cuts it at the near plane, divides by w and fills the resulting triangles pixel by pixel with
 * depth test, texture and blending. Colour and depth persist from one draw to the next, so the
 * order of draws matters for blended or equally deep surfaces. The finished canvas is read out by
 * averaging blocks of pixels.
 */
#include "tools/content/preview/Raster.h"

#include "tools/content/preview/Sampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace content {

struct Canvas::ScreenVertex {
    float x, y, z, invW, s, t;  // pixels (y down), depth 0..1, 1/w, texture coordinates / w
};

Canvas::Canvas(int width, int height, Rgb clear)
    : width_(width),
      height_(height),
      projection_(Mat4::perspective(90.0, static_cast<double>(width) / static_cast<double>(height), 0.5, -80.0)),
      colour_(width, height, clear),
      depth_(static_cast<std::size_t>(width) * height, 1.0f) {}

// Leaves the colours alone, so what is drawn next can cover the picture so far whatever its depth.
void Canvas::clearDepth() { std::fill(depth_.begin(), depth_.end(), 1.0f); }

namespace {

// A corner before the division by w. Position and texture coordinates are still linear along an
// edge here, so a cut can simply interpolate them all.
struct ClipVertex {
    Vec4 p;
    float s, t;
};

ClipVertex between(const ClipVertex& a, const ClipVertex& b, float k) {
    return {{a.p.x + (b.p.x - a.p.x) * k, a.p.y + (b.p.y - a.p.y) * k, a.p.z + (b.p.z - a.p.z) * k,
             a.p.w + (b.p.w - a.p.w) * k},
            a.s + (b.s - a.s) * k,
            a.t + (b.t - a.t) * k};
}

// The polygon's part in front of the near plane (z >= -w).
std::vector<ClipVertex> clipNear(const std::vector<ClipVertex>& in) {
    // A triangle comes out with no corners, three or four. A corner exactly on the plane can
    // appear twice; the triangles without area that this makes are dropped in `triangle`.
    std::vector<ClipVertex> out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % in.size()];
        const float da = a.p.z + a.p.w, db = b.p.z + b.p.w;
        if (da >= 0.0f) out.push_back(a);
        // The signs differ, so the divisor cannot be zero. With da = 1 and db = -3 the cut lies at
        // k = 0.25, a quarter of the way from a to b.
        if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(between(a, b, da / (da - db)));
    }
    return out;
}

float channelBlend(Blend blend, float src, float dst, float srcAlpha) {
    switch (blend) {
    case Blend::add:
        return std::min(1.0f, src + dst);
    case Blend::alpha:
        return src * srcAlpha + dst * (1.0f - srcAlpha);
    case Blend::srcColour:
        // The source colour is its own weight: src 0.5 over dst 0.8 gives 0.25 + 0.4 = 0.65. Black
        // leaves the destination as it was and white replaces it.
        return src * src + dst * (1.0f - src);
    default:
        return src;
    }
}

}  // namespace

void Canvas::draw(const MeshBuilder& mesh, const Image* texture, const Mat4& modelview, const DrawState& state) {
    const Mat4 mvp = projection() * modelview;
    for (const Face& f : mesh.faces()) {
        // Splits the face into a fan around its first corner, which suits convex faces: a quad
        // gives corners 0, 1, 2 and 0, 2, 3.
        for (int tri = 0; tri + 2 < f.count; ++tri) {
            const Corner cs[3] = {f.corners[0], f.corners[tri + 1], f.corners[tri + 2]};
            std::vector<ClipVertex> poly;
            for (const Corner& c : cs) {
                const Vec3 p = mesh.positions()[static_cast<std::size_t>(c.vertex)];
                // Mesh v runs down from the picture's top, while t runs up as in OpenGL.
                poly.push_back({mvp.apply({p.x, p.y, p.z, 1.0f}), c.u, 1.0f - c.v});
            }
            // Must come before the division: behind the eye w is negative, and dividing by it
            // would mirror the point.
            poly = clipNear(poly);
            if (poly.size() < 3) continue;
            std::vector<ScreenVertex> sv;
            for (const ClipVertex& c : poly) {
                const float iw = 1.0f / std::max(c.p.w, 1e-6f);
                const float zn = c.p.z * iw;
                // Maps -1..1 to pixels, turning y over because rows count downwards. On a canvas
                // 512 wide, x / w = 0.5 lands at 384.
                sv.push_back({(c.p.x * iw + 1.0f) * 0.5f * static_cast<float>(width_),
                              (1.0f - c.p.y * iw) * 0.5f * static_cast<float>(height_),
                              state.depthNear + (state.depthFar - state.depthNear) * (zn + 1.0f) * 0.5f, iw, c.s * iw,
                              c.t * iw});
            }
            // Clipping may have left four corners, so the polygon is fanned once more.
            for (std::size_t k = 1; k + 1 < sv.size(); ++k) {
                const ScreenVertex v[3] = {sv[0], sv[k], sv[k + 1]};
                triangle(v, texture, state);
            }
        }
    }
}

void Canvas::triangle(const ScreenVertex* v, const Image* texture, const DrawState& state) {
    // Signed area with y down: counter-clockwise on screen is negative here.
    const float area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
    // Leaving out zero area also protects the division by `area` below.
    if (area == 0.0f || (state.cull && area > 0.0f)) return;
    // Clamping the box to the canvas does the work of clipping at the sides. For a triangle wholly
    // outside, the range is empty and the loops do nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({v[0].x, v[1].x, v[2].x}))));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max({v[0].x, v[1].x, v[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({v[0].y, v[1].y, v[2].y}))));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max({v[0].y, v[1].y, v[2].y}))));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            float w[3];
            for (int k = 0; k < 3; ++k) {
                const ScreenVertex& a = v[(k + 1) % 3];
                const ScreenVertex& b = v[(k + 2) % 3];
                // Each weight is the share of the area opposite corner k. Dividing by the signed
                // area makes the weights positive inside for either winding, and together they
                // come to 1.
                w[k] = ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y)) / area;
            }
            if (w[0] < 0.0f || w[1] < 0.0f || w[2] < 0.0f) continue;
            // Relative to the first corner, so that a plane of one depth stays exactly at it.
            const float z = v[0].z + w[1] * (v[1].z - v[0].z) + w[2] * (v[2].z - v[0].z);
            float& depth = depth_[static_cast<std::size_t>(y) * width_ + x];
            // Equal depth passes, so of two layers in one plane the later draw wins.
            if (state.depthTest && z > depth) continue;
            // 1/w, s/w and t/w are linear across the screen, but s and t are not. Dividing the
            // interpolated values gives the right texture position on slanted surfaces.
            const float iw = w[0] * v[0].invW + w[1] * v[1].invW + w[2] * v[2].invW;
            const float s = (w[0] * v[0].s + w[1] * v[1].s + w[2] * v[2].s) / iw;
            const float t = (w[0] * v[0].t + w[1] * v[1].t + w[2] * v[2].t) / iw;
            Texel texel{{1, 1, 1}, 1};
            if (texture) texel = sampleClamped(*texture, s, t);
            const Rgb dst = colour_.rgb(x, y);
            colour_.set(x, y,
                        {channelBlend(state.blend, texel.colour.r, dst.r, texel.alpha),
                         channelBlend(state.blend, texel.colour.g, dst.g, texel.alpha),
                         channelBlend(state.blend, texel.colour.b, dst.b, texel.alpha)});
            // Depends on `depthWrite` alone, not on the test or the texel's alpha: a fully
            // transparent texel still hides what is drawn behind it later.
            if (state.depthWrite) depth = z;
        }
    }
}

Image Canvas::picture(int shrink) const {
    // `shrink` must be at least 1. Columns and rows left over by the division are dropped.
    const int w = width_ / shrink, h = height_ / shrink;
    Image out(w, h);
    const float n = static_cast<float>(shrink * shrink);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgb sum;
            // k walks the block row by row: with shrink 2, k = 3 is the pixel at offset (1, 1).
            for (int k = 0; k < shrink * shrink; ++k)
                sum = add(sum, colour_.rgb(x * shrink + k % shrink, y * shrink + k / shrink));
            out.set(x, y, scale(sum, 1.0f / n));
        }
    }
    return out;
}

MeshBuilder screenQuad(float x0, float y0, float x1, float y1, float z) {
    MeshBuilder q;
    const Vec3 n{0, 0, 1};
    // With x0 < x1 and y0 < y1 the corners run counter-clockwise from the top left as seen from
    // +Z, so culling keeps the quad when it faces the viewer.
    const int a = q.addVertex({x0, y1, z}, n), b = q.addVertex({x0, y0, z}, n);
    const int c = q.addVertex({x1, y0, z}, n), d = q.addVertex({x1, y1, z}, n);
    // File v is 1 - t.
    q.addQuad({a, 0, 0}, {b, 0, 1}, {c, 1, 1}, {d, 1, 0});
    return q;
}

}  // namespace content
