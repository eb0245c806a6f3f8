// What vrok-view keeps between runs in its working folder, in the small
// text file "vrok-view.marks": the markers dropped on the music (one
// "MS NAME" line each), the loop's points and whether it is on, and the
// speed. A hand-edited file reads the same way; '#' starts a comment line.
// Pure: the viewer reads and writes the file (through the tools' safe
// writer).
//
//   # vrok-view: markers (ms name), the loop and the speed
//   speed 0.5x
//   in 87000
//   out 95000
//   loop on
//   63000 candy cut
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kMarksName = "vrok-view.marks";

struct Marker {
    std::uint32_t ms;
    std::string name;  // 1 to kMaxMarkerName bytes, no control characters
};

inline constexpr std::size_t kMaxMarkerName = 40;

struct ViewerMarks {
    std::vector<Marker> markers;  // by time, one a ms
    bool hasIn = false, hasOut = false;
    std::uint32_t in = 0, out = 0;
    bool loop = false;
    int speed = 4;  // quarters of the tune's tempo (ViewerTimeline.h)

    // Drops a marker at `ms`; one already there takes the new name.
    void add(std::uint32_t ms, const std::string& name);
    // Removes the marker at `ms`; false when there is none.
    bool remove(std::uint32_t ms);
    // The marker at `ms`, or null.
    const Marker* at(std::uint32_t ms) const;
    // The first marker after `t`, the last before it; `t` itself when none.
    std::uint32_t next(std::uint32_t t) const;
    std::uint32_t previous(std::uint32_t t) const;
};

// The file's text for `marks`.
std::string marksText(const ViewerMarks& marks);
// Reads a file's text; every time must lie within 0 .. `lastMs`. False with
// "line N: why" in `problem` for a line that is none of the above; `marks`
// is then left as it was.
[[nodiscard]] bool readMarksText(const std::string& text, std::uint32_t lastMs, ViewerMarks& marks,
                                 std::string& problem);
// True when `name` may name a marker.
bool markerNameOk(const std::string& name);
