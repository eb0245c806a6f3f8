#include "tools/view/SongLayout.h"

#include "platform/sound/ModuleFile.h"

#include <libopenmpt/libopenmpt.h>

#include <memory>

bool SongLayout::load(const char* path, int rate) {
    const std::unique_ptr<openmpt_module, void (*)(openmpt_module*)> song(openModuleFile(path), openmpt_module_destroy);
    if (song == nullptr) return false;
    // Reading nothing at the rate puts the module's timing at that rate.
    std::int16_t none[2] = {};
    openmpt_module_read_interleaved_stereo(song.get(), rate, 0, none);
    std::vector<SongRow> rows;
    const int patterns = openmpt_module_get_num_patterns(song.get());
    for (int order = 0; order < openmpt_module_get_num_orders(song.get()); ++order) {
        const int pattern = openmpt_module_get_order_pattern(song.get(), order);
        if (pattern < 0 || pattern >= patterns) continue;  // a skip or end marker in the order list
        for (int row = 0; row < openmpt_module_get_pattern_num_rows(song.get(), pattern); ++row) {
            const double start = openmpt_module_set_position_order_row(song.get(), order, row);
            // A row the tune never reaches (after a pattern break, before
            // the row a jump goes to) is not where the seek says: left out.
            openmpt_module_set_position_seconds(song.get(), start);
            if (openmpt_module_get_current_order(song.get()) != order ||
                openmpt_module_get_current_row(song.get()) != row)
                continue;
            const double ms = start * 1000.0;
            if (!rows.empty() && ms <= rows.back().startMs) continue;
            rows.push_back({order, pattern, row, ms});
        }
    }
    if (rows.empty()) return false;
    rows_ = SongRows(std::move(rows));
    return true;
}
