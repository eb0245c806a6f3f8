#include "tools/view/SongLayout.h"

#include "platform/sound/ModuleFile.h"

#include <libopenmpt/libopenmpt.h>

SongLayout::~SongLayout() {
    if (song_ != nullptr) openmpt_module_destroy(song_);
}

bool SongLayout::load(const char* path) {
    openmpt_module* song = openModuleFile(path);
    if (song == nullptr) return false;
    if (song_ != nullptr) openmpt_module_destroy(song_);
    song_ = song;
    cached_ = false;
    return true;
}

SongPlace SongLayout::at(std::uint32_t ms) {
    if (song_ == nullptr) return {};
    if (cached_ && ms >= cachedMs_ && ms < cachedUntil_) return cachedPlace_;
    // libopenmpt's seek lands on the first row that starts at or after the
    // time; the row playing is the one before it in play order, unless the
    // time is that row's very start.
    const double target = ms / 1000.0;
    const double at = openmpt_module_set_position_seconds(song_, target);
    SongPlace place;
    place.order = openmpt_module_get_current_order(song_);
    place.pattern = openmpt_module_get_current_pattern(song_);
    place.row = openmpt_module_get_current_row(song_);
    if (at > target + 1e-6) {
        if (place.row > 0) {
            --place.row;
        } else if (place.order > 0) {
            --place.order;
            place.pattern = openmpt_module_get_order_pattern(song_, place.order);
            place.row = openmpt_module_get_pattern_num_rows(song_, place.pattern) - 1;
        }
    }
    cachedPlace_ = place;
    cached_ = true;
    cachedMs_ = ms;
    cachedUntil_ = at > target ? static_cast<std::uint32_t>(at * 1000.0) : ms + 1;
    return place;
}
