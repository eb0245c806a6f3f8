// Anti-aliased shapes drawn as coverage into a Plane, from signed distances
// (negative inside) in pixels. Each call keeps the larger of the old value
// and the shape's coverage, so shapes union.
#pragma once

#include "tools/content/drawing/Plane.h"

#include <vector>

namespace content {

struct Point {
    float x = 0, y = 0;
};

// Coverage of one signed distance: 1 well inside, 0 outside, a ramp `soft`
// pixels wide across the edge.
float coverage(float distance, float soft = 1.0f);

// Signed distances, in the units of the point.
float discDistance(Point p, Point centre, float radius);
float ellipseDistance(Point p, Point centre, float rx, float ry, float angle);
float boxDistance(Point p, Point centre, float halfWidth, float halfHeight, float cornerRadius, float angle);
float segmentDistance(Point p, Point a, Point b, float radius);
float polygonDistance(Point p, const std::vector<Point>& corners);

// Draws coverage of `distanceAt(point)` over the pixels of the box
// [x0, x1] x [y0, y1] (clipped to the plane).
template <class F>
void stamp(Plane& plane, float x0, float y0, float x1, float y1, F&& distanceAt, float soft = 1.0f) {
    const int ix0 = static_cast<int>(x0) - 2, iy0 = static_cast<int>(y0) - 2;
    const int ix1 = static_cast<int>(x1) + 2, iy1 = static_cast<int>(y1) + 2;
    for (int y = iy0 < 0 ? 0 : iy0; y <= iy1 && y < plane.height(); ++y) {
        for (int x = ix0 < 0 ? 0 : ix0; x <= ix1 && x < plane.width(); ++x) {
            const float c =
                coverage(distanceAt(Point{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), soft);
            if (c > plane.at(x, y)) plane.at(x, y) = c;
        }
    }
}

void drawDisc(Plane& plane, Point centre, float radius, float soft = 1.0f);
void drawEllipse(Plane& plane, Point centre, float rx, float ry, float angle = 0.0f, float soft = 1.0f);
void drawBox(Plane& plane, Point centre, float halfWidth, float halfHeight, float cornerRadius, float angle = 0.0f,
             float soft = 1.0f);
void drawSegment(Plane& plane, Point a, Point b, float radius, float soft = 1.0f);
void drawPolygon(Plane& plane, const std::vector<Point>& corners, float soft = 1.0f);
// A five- (or n-) pointed star.
std::vector<Point> starCorners(Point centre, float outer, float inner, int points, float angle);

}  // namespace content
