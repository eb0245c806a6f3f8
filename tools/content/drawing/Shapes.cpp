/*
 * Describes shapes by signed distance, negative inside and positive outside, and draws them into
 * planes. Each draw function works out a box around its shape and hands it to stamp together with
 * a distance function. A box that is too small would cut the shape off, so the bounds have to hold
 * for every angle.
 */
#include "tools/content/drawing/Shapes.h"

#include <algorithm>
#include <cmath>

namespace content {

// The outline itself gets 0.5, and the ramp is `soft` wide in total. With soft 2, distance -1
// gives 1, 0.5 gives 0.25 and 1 gives 0.
float coverage(float distance, float soft) { return clamp01(0.5f - distance / soft); }

float discDistance(Point p, Point centre, float radius) { return std::hypot(p.x - centre.x, p.y - centre.y) - radius; }

namespace {

// Turns the point back by the angle instead of turning the shape, so callers can work with an
// upright shape at the origin.
Point rotated(Point p, Point centre, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float dx = p.x - centre.x, dy = p.y - centre.y;
    return {c * dx + s * dy, -s * dx + c * dy};
}

}  // namespace

// An estimate that is exact for circles and on the axes. With radii 4 and 2, the point (6, 0)
// gives k0 = 1.5 and k1 = 0.375, so the distance is 2.
float ellipseDistance(Point p, Point centre, float rx, float ry, float angle) {
    const Point q = rotated(p, centre, angle);
    const float k0 = std::hypot(q.x / rx, q.y / ry);
    const float k1 = std::hypot(q.x / (rx * rx), q.y / (ry * ry));
    // At the centre the formula would divide zero by zero; the nearest outline is the shorter
    // radius away.
    if (k1 <= 0.0f) return -std::min(rx, ry);
    return k0 * (k0 - 1.0f) / k1;
}

// Measures to a box shrunk by the corner radius, then subtracts that radius, which rounds the
// corners. For half sizes 4 and 2 with radius 1, the point (5, 0) gives 2 - 1 = 1.
float boxDistance(Point p, Point centre, float halfWidth, float halfHeight, float cornerRadius, float angle) {
    const Point q = rotated(p, centre, angle);
    const float dx = std::fabs(q.x) - halfWidth + cornerRadius;
    const float dy = std::fabs(q.y) - halfHeight + cornerRadius;
    const float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    return outside + std::min(std::max(dx, dy), 0.0f) - cornerRadius;
}

float segmentDistance(Point p, Point a, Point b, float radius) {
    const float bx = b.x - a.x, by = b.y - a.y;
    const float length2 = bx * bx + by * by;
    float t = length2 > 0.0f ? ((p.x - a.x) * bx + (p.y - a.y) * by) / length2 : 0.0f;
    // Clamping to the ends gives the stroke round caps. A segment of zero length becomes a disc.
    t = clamp01(t);
    return std::hypot(p.x - a.x - bx * t, p.y - a.y - by * t) - radius;
}

float polygonDistance(Point p, const std::vector<Point>& v) {
    float d2 = 1e30f;
    bool inside = false;
    // j trails i by one corner and starts at the last, which closes the outline.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = p.x - v[i].x, wy = p.y - v[i].y;
        const float e2 = ex * ex + ey * ey;
        const float t = e2 > 0.0f ? clamp01((wx * ex + wy * ey) / e2) : 0.0f;
        const float qx = wx - ex * t, qy = wy - ey * t;
        d2 = std::min(d2, qx * qx + qy * qy);
        // Each edge crossed to the right of the point flips the state. The strict comparison on
        // both ends counts a shared corner once and rules out level edges, so ey is not zero in
        // the division.
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < ex * (p.y - v[i].y) / ey + v[i].x) inside = !inside;
    }
    const float d = std::sqrt(d2);
    return inside ? -d : d;
}

void drawDisc(Plane& plane, Point c, float radius, float soft) {
    stamp(
        plane, c.x - radius, c.y - radius, c.x + radius, c.y + radius,
        [&](Point p) { return discDistance(p, c, radius); }, soft);
}

void drawEllipse(Plane& plane, Point c, float rx, float ry, float angle, float soft) {
    const float r = std::max(rx, ry);
    stamp(
        plane, c.x - r, c.y - r, c.x + r, c.y + r, [&](Point p) { return ellipseDistance(p, c, rx, ry, angle); }, soft);
}

void drawBox(Plane& plane, Point c, float hw, float hh, float cornerRadius, float angle, float soft) {
    // Half the diagonal reaches the corners at any rotation: half sizes 3 and 4 need 5.
    const float r = std::hypot(hw, hh);
    stamp(
        plane, c.x - r, c.y - r, c.x + r, c.y + r,
        [&](Point p) { return boxDistance(p, c, hw, hh, cornerRadius, angle); }, soft);
}

void drawSegment(Plane& plane, Point a, Point b, float radius, float soft) {
    stamp(
        plane, std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius, std::max(a.x, b.x) + radius,
        std::max(a.y, b.y) + radius, [&](Point p) { return segmentDistance(p, a, b, radius); }, soft);
}

void drawPolygon(Plane& plane, const std::vector<Point>& corners, float soft) {
    // Fewer than three corners enclose no area, so the plane stays unchanged.
    if (corners.size() < 3) return;
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Point& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    stamp(
        plane, x0, y0, x1, y1, [&](Point p) { return polygonDistance(p, corners); }, soft);
}

// Tips and notches alternate, so five points give ten corners 36 degrees apart. At angle 0 the
// first tip points up, because y grows downwards.
std::vector<Point> starCorners(Point centre, float outer, float inner, int points, float angle) {
    std::vector<Point> corners;
    for (int i = 0; i < 2 * points; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        const float a = angle + static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
        corners.push_back({centre.x + r * std::sin(a), centre.y - r * std::cos(a)});
    }
    return corners;
}

}  // namespace content
