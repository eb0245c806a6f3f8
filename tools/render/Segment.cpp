/*
 * Writes a piece's stretch and rate as one line of text and reads it back, accepting only text
 * that segmentComment itself would produce.
 */
#include "tools/render/Segment.h"

#include "tools/render/RenderOptions.h"

#include <cstdio>

std::string segmentComment(const ExportPlan& plan) {
    char text[96];
    std::snprintf(text, sizeof text, "vrok-render piece: from %lu to %lu at %d fps",
                  static_cast<unsigned long>(plan.from), static_cast<unsigned long>(plan.to), plan.fps);
    return text;
}

bool readSegmentComment(const std::string& comment, ExportPlan& plan) {
    unsigned long from = 0, to = 0;
    int fps = 0, end = 0;
    // %n stores how many characters were read without adding to the count of 3, so trailing text
    // is caught by comparing lengths. A number such as 060000 scans as 60000 and is refused by the
    // final comparison.
    if (std::sscanf(comment.c_str(), "vrok-render piece: from %lu to %lu at %d fps%n", &from, &to, &fps, &end) != 3 ||
        static_cast<std::size_t>(end) != comment.size())
        return false;
    if (from >= to || to > kShowEnd || fps < 1 || fps > kMaxFps) return false;
    plan.from = static_cast<std::uint32_t>(from);
    plan.to = static_cast<std::uint32_t>(to);
    plan.fps = fps;
    // Written by segmentComment, the text is the same again.
    return segmentComment(plan) == comment;
}
