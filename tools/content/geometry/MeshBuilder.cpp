/*
 * Collects vertices and faces and writes them out as text. Triangles and quads both go through
 * addFace, which drops coinciding corners and orients the rest from the stored positions and
 * normals, so vertices must be added before the faces that name them. A vertex index is a place in
 * the vertex lists, and the text keeps that order.
 */
#include "tools/content/geometry/MeshBuilder.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace content {

UvRect insetHalfTexel(UvRect r, int edge) {
    const float h = 0.5f / static_cast<float>(edge);
    // A mirrored rectangle shrinks too: with edge 256, u from 1 to 0 becomes 1 - 1/512 to 1/512.
    const float su = r.u1 >= r.u0 ? h : -h, sv = r.v1 >= r.v0 ? h : -h;
    return {r.u0 + su, r.v0 + sv, r.u1 - su, r.v1 - sv};
}

UvRect texelRect(float x0, float y0, float x1, float y1, int edge) {
    const float e = static_cast<float>(edge);
    return {x0 / e, y0 / e, x1 / e, y1 / e};
}

int MeshBuilder::addVertex(Vec3 position, Vec3 normal) {
    positions_.push_back(position);
    normals_.push_back(normalized(normal));
    return static_cast<int>(positions_.size()) - 1;
}

void MeshBuilder::addFace(int count, const Corner* in) {
    // Drop corners that sit on the one before (grid poles and tips).
    Corner kept[4];
    int n = 0;
    for (int k = 0; k < count; ++k) {
        const Vec3 p = positions_[static_cast<std::size_t>(in[k].vertex)];
        bool same = false;
        for (int m = 0; m < n; ++m) {
            same = same || length(p - positions_[static_cast<std::size_t>(kept[m].vertex)]) < 1e-6f;
        }
        if (!same) kept[n++] = in[k];
    }
    // Fewer than three distinct corners span no area, so no face is stored; the vertices remain.
    if (n < 3) return;
    Vec3 geometric{}, wanted{};
    for (int k = 0; k < n; ++k) {
        const Vec3 a = positions_[static_cast<std::size_t>(kept[k].vertex)];
        const Vec3 b = positions_[static_cast<std::size_t>(kept[(k + 1) % n].vertex)];
        // Around a closed loop these cross products add up to twice the area along the face
        // normal, wherever the origin lies, so quads need no special case.
        geometric = geometric + cross(a, b);
        wanted = wanted + normals_[static_cast<std::size_t>(kept[k].vertex)];
    }
    Face face;
    face.count = n;
    const bool flip = dot(geometric, wanted) < 0.0f;
    for (int k = 0; k < n; ++k) face.corners[k] = flip ? kept[n - 1 - k] : kept[k];
    faces_.push_back(face);
}

void MeshBuilder::addTriangle(Corner a, Corner b, Corner c) {
    const Corner cs[3] = {a, b, c};
    addFace(3, cs);
}

void MeshBuilder::addQuad(Corner a, Corner b, Corner c, Corner d) {
    const Corner cs[4] = {a, b, c, d};
    addFace(4, cs);
}

void MeshBuilder::append(const MeshBuilder& other, const Mat4& transform) {
    // Copied faces count from the other builder's first vertex, so they are shifted by the number
    // of vertices already here. `other` must be a different builder, as its lists are read while
    // these grow.
    const int base = static_cast<int>(positions_.size());
    for (std::size_t i = 0; i < other.positions_.size(); ++i) {
        positions_.push_back(transform.point(other.positions_[i]));
        normals_.push_back(normalized(transform.direction(other.normals_[i])));
    }
    for (Face f : other.faces_) {
        for (int k = 0; k < f.count; ++k) f.corners[k].vertex += base;
        faces_.push_back(f);
    }
}

std::string formatNumber(float value) {
    // Rounding to millionths before splitting lets a carry reach the whole part, and a tiny
    // negative value becomes 0 without a sign.
    long long micro = std::llround(static_cast<double>(value) * 1e6);
    std::string out;
    if (micro < 0) {
        out += '-';
        micro = -micro;
    }
    out += std::to_string(micro / 1000000);
    long long frac = micro % 1000000;
    if (frac != 0) {
        std::string digits = std::to_string(frac);
        // Restores leading zeros: 0.05 leaves 50000, which is padded to 050000 and then trimmed to
        // 05.
        digits.insert(0, 6 - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        out += '.' + digits;
    }
    return out == "-0" ? "0" : out;
}

std::string MeshBuilder::toText() const {
    std::string t = "1\nMesh\nVCount " + std::to_string(positions_.size()) + "\nFCount " +
                    std::to_string(faces_.size()) + "\nVList\n";
    const auto vec = [&](Vec3 v) { t += formatNumber(v.x) + ' ' + formatNumber(v.y) + ' ' + formatNumber(v.z) + '\n'; };
    for (const Vec3& p : positions_) vec(p);
    t += "NList\n";
    for (const Vec3& n : normals_) vec(n);
    t += "FList\n";
    // A face line holds the corner count, then vertex, u and v of each corner, such as "3 0 0 1 1
    // 1 1 2 0.5 0".
    for (const Face& f : faces_) {
        t += std::to_string(f.count);
        for (int k = 0; k < f.count; ++k) {
            const Corner& c = f.corners[k];
            t += ' ' + std::to_string(c.vertex) + ' ' + formatNumber(c.u) + ' ' + formatNumber(c.v);
        }
        t += '\n';
    }
    return t;
}

}  // namespace content
