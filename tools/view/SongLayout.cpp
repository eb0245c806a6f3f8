/*
 * Collects the tune's rows through a module handle of its own, freed on every return, and replaces
 * the old table last.
 */
#include "tools/view/SongLayout.h"

#include "platform/sound/ModuleFile.h"
#include "platform/sound/ModuleRows.h"

#include <libopenmpt/libopenmpt.h>

#include <memory>

bool SongLayout::load(const char* path, int rate) {
    const std::unique_ptr<openmpt_module, void (*)(openmpt_module*)> song(openModuleFile(path), openmpt_module_destroy);
    if (song == nullptr) return false;
    std::vector<SongRow> rows;
    for (const ModuleRow& r : moduleRows(song.get(), rate))
        rows.push_back({r.order, r.pattern, r.row, r.seconds * 1000.0});
    // A module without rows is refused too, before rows_ is touched.
    if (rows.empty()) return false;
    rows_ = SongRows(std::move(rows));
    return true;
}
