/*
 * Keeps a list of markers sorted by time, and turns it, with the loop's points and the speed, into
 * lines of text and back. The search methods lean on that sorting, which add keeps up by inserting
 * in place. Reading goes line by line through readLine into a scratch object, which replaces the
 * caller's only once the whole text has been accepted.
 */
#include "tools/view/Marks.h"

#include "tools/view/ViewerTimeline.h"

#include <algorithm>
#include <cctype>
#include <sstream>

// The binary search gives the first marker not before ms, so inserting there keeps the list sorted
// with one marker a time. With markers at 1000 and 3000, adding 2000 inserts before 3000, while
// adding 3000 only renames. The name is not checked here; readLine calls markerNameOk first.
void ViewerMarks::add(std::uint32_t ms, const std::string& name) {
    const auto place = std::lower_bound(markers.begin(), markers.end(), ms,
                                        [](const Marker& m, std::uint32_t t) { return m.ms < t; });
    if (place != markers.end() && place->ms == ms)
        place->name = name;
    else
        markers.insert(place, Marker{ms, name});
}

bool ViewerMarks::remove(std::uint32_t ms) {
    const auto found = std::find_if(markers.begin(), markers.end(), [ms](const Marker& m) { return m.ms == ms; });
    if (found == markers.end()) return false;
    markers.erase(found);
    return true;
}

// The pointer goes into the vector itself, so a later add or remove can leave it dangling.
const Marker* ViewerMarks::at(std::uint32_t ms) const {
    for (const Marker& marker : markers)
        if (marker.ms == ms) return &marker;
    return nullptr;
}

std::uint32_t ViewerMarks::next(std::uint32_t t) const {
    for (const Marker& marker : markers)
        if (marker.ms > t) return marker.ms;
    return t;
}

// Each earlier marker overwrites the last one found, so the latest wins: with 1000, 2000 and 3000,
// a t of 2500 gives 2000.
std::uint32_t ViewerMarks::previous(std::uint32_t t) const {
    std::uint32_t found = t;
    for (const Marker& marker : markers)
        if (marker.ms < t) found = marker.ms;
    return found;
}

bool markerNameOk(const std::string& name) {
    if (name.empty() || name.size() > kMaxMarkerName || name.front() == ' ' || name.back() == ' ') return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

std::string marksText(const ViewerMarks& marks) {
    std::string text = "# vrok-view: markers (ms name), the loop and the speed\n";
    text += "speed " + viewer::speedText(marks.speed) + "\n";
    if (marks.hasIn) text += "in " + std::to_string(marks.in) + "\n";
    if (marks.hasOut) text += "out " + std::to_string(marks.out) + "\n";
    text += std::string("loop ") + (marks.loop ? "on" : "off") + "\n";
    for (const Marker& marker : marks.markers) text += std::to_string(marker.ms) + " " + marker.name + "\n";
    return text;
}

namespace {

// A time of at most nine digits within 0 .. lastMs.
bool readTime(const std::string& word, std::uint32_t lastMs, std::uint32_t& ms) {
    // Nine digits give at most 999999999, which fits 32 bits, so stoul cannot throw on what passes
    // here.
    if (word.empty() || word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long value = std::stoul(word);
    if (value > lastMs) return false;
    ms = static_cast<std::uint32_t>(value);
    return true;
}

// One line into `marks`; false with why.
bool readLine(const std::string& line, std::uint32_t lastMs, ViewerMarks& marks, std::string& why) {
    // Only the first space splits, so "63000 candy cut" gives the word "63000" and the name "candy
    // cut".
    const std::size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    std::uint32_t ms = 0;
    if (word == "speed") {
        for (const int quarters : viewer::kSpeeds)
            if (rest == viewer::speedText(quarters)) {
                marks.speed = quarters;
                return true;
            }
        why = "speed is 0.25x, 0.5x, 1x or 2x";
    } else if (word == "in" || word == "out") {
        if (!readTime(rest, lastMs, ms)) {
            why = word + " needs a time of 0 to " + std::to_string(lastMs) + " ms";
            return false;
        }
        (word == "in" ? marks.hasIn : marks.hasOut) = true;
        (word == "in" ? marks.in : marks.out) = ms;
        return true;
    } else if (word == "loop") {
        if (rest == "on" || rest == "off") {
            marks.loop = rest == "on";
            return true;
        }
        why = "loop is on or off";
    } else if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) {
        if (!readTime(word, lastMs, ms)) {
            why = "a marker's time is 0 to " + std::to_string(lastMs) + " ms";
        } else if (!markerNameOk(rest)) {
            why = "a marker's name is 1 to " + std::to_string(kMaxMarkerName) + " characters";
        } else {
            // Lines may come in any order, and of two with the same time the later one names the
            // marker.
            marks.add(ms, rest);
            return true;
        }
    } else {
        why = "not a marker, speed, in, out or loop";
    }
    return false;
}

}  // namespace

bool readMarksText(const std::string& text, std::uint32_t lastMs, ViewerMarks& marks, std::string& problem) {
    // Starts from the defaults, so a setting the text leaves out is reset and not kept from the
    // caller's marks.
    ViewerMarks read;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // A file with Windows line ends leaves a carriage return that would spoil the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::string why;
        if (!readLine(line, lastMs, read, why)) {
            problem = "line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    marks = std::move(read);
    return true;
}
