#include "platform/sound/ModuleRows.h"

#include <libopenmpt/libopenmpt.h>

#include <cstdint>

std::vector<ModuleRow> moduleRows(openmpt_module* song, int rate) {
    // Reading nothing at the rate puts the module's timing at that rate.
    std::int16_t none[2] = {};
    openmpt_module_read_interleaved_stereo(song, rate, 0, none);
    std::vector<ModuleRow> rows;
    const int patterns = openmpt_module_get_num_patterns(song);
    for (int order = 0; order < openmpt_module_get_num_orders(song); ++order) {
        const int pattern = openmpt_module_get_order_pattern(song, order);
        if (pattern < 0 || pattern >= patterns) continue;  // a skip or end marker in the order list
        for (int row = 0; row < openmpt_module_get_pattern_num_rows(song, pattern); ++row) {
            const double start = openmpt_module_set_position_order_row(song, order, row);
            // A row the tune never reaches is not where the seek says.
            openmpt_module_set_position_seconds(song, start);
            if (openmpt_module_get_current_order(song) != order || openmpt_module_get_current_row(song) != row)
                continue;
            if (!rows.empty() && start <= rows.back().seconds) continue;
            rows.push_back({order, pattern, row, start});
        }
    }
    return rows;
}
