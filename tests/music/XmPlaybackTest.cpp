// Modules from the XM writer as a player sees them: libopenmpt loads them
// without a message, finds what was written, and plays them for as long as
// their speed, BPM and rows say.
#include "tools/xm/TestTune.h"
#include "tools/xm/XmWriter.h"

#include <libopenmpt/libopenmpt.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A module loaded from memory, with every message libopenmpt logged.
struct Loaded {
    // Declared before the module so that it is destroyed after it: the library may still log into
    // this list while the module goes away.
    std::vector<std::string> messages;
    std::unique_ptr<openmpt_module, void (*)(openmpt_module*)> module{nullptr, openmpt_module_destroy};
};

// The library hands back the user pointer given at creation, which load sets to the Loaded being
// filled.
void keepMessage(const char* message, void* user) { static_cast<Loaded*>(user)->messages.emplace_back(message); }

// Loaded lives on the heap because the library keeps its address for logging, and that address
// must not change when the result is returned. The file bytes may go once the module is built. A
// failed load is recorded here but still returned with a null module, so callers check the pointer
// first.
std::unique_ptr<Loaded> load(const xm::Module& m) {
    const std::vector<std::uint8_t> bytes = xm::writeModule(m);
    auto loaded = std::make_unique<Loaded>();
    int error = 0;
    loaded->module.reset(openmpt_module_create_from_memory2(bytes.data(), bytes.size(), keepMessage, loaded.get(),
                                                            openmpt_error_func_store, nullptr, &error, nullptr,
                                                            nullptr));
    EXPECT_EQ(error, OPENMPT_ERROR_OK);
    return loaded;
}

std::string metadata(openmpt_module* module, const char* key) {
    const char* value = openmpt_module_get_metadata(module, key);
    // Copied before the library's string is freed; a null value reads as empty text.
    std::string text = value != nullptr ? value : "";
    openmpt_free_string(value);
    return text;
}

TEST(XmPlayback, LoadsWithoutWarnings) {
    auto loaded = load(xm::makeTestTune());
    ASSERT_NE(loaded->module, nullptr);
    openmpt_module* m = loaded->module.get();
    // The message after << is built only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(loaded->messages.empty()) << loaded->messages.front();
    EXPECT_EQ(metadata(m, "warnings"), "");
    EXPECT_EQ(metadata(m, "type"), "xm");
    EXPECT_EQ(metadata(m, "title"), "test tune");
    EXPECT_EQ(openmpt_module_get_num_channels(m), 4);
    EXPECT_EQ(openmpt_module_get_num_orders(m), 2);
    EXPECT_EQ(openmpt_module_get_num_patterns(m), 2);
    EXPECT_EQ(openmpt_module_get_num_instruments(m), 2);
    EXPECT_EQ(openmpt_module_get_num_samples(m), 2);
    EXPECT_EQ(metadata(m, "tracker"), "Vrok XM writer");
}

TEST(XmPlayback, CellsComeBack) {
    xm::Module module = xm::makeTestTune({8, 1, 6, 125});
    xm::Cell& cell = module.patterns[0].at(5, 3, module.channels);
    // The volume column counts from 0x10, so 0x30 stands for 0x30 - 0x10 = 32.
    cell = {xm::noteNumber(5, 9), 2, 0x30, 0x0A, 0x0F};  // A-5, volume 32, volume slide down
    auto loaded = load(module);
    ASSERT_NE(loaded->module, nullptr);
    openmpt_module* m = loaded->module.get();
    const auto command = [m](int row, int channel, int which) {
        return openmpt_module_get_pattern_row_channel_command(m, 0, row, channel, which);
    };
    // The player counts notes from C-0 = 1 as the file does, an octave up.
    EXPECT_EQ(command(5, 3, OPENMPT_MODULE_COMMAND_NOTE), xm::noteNumber(5, 9) + 12);
    EXPECT_EQ(command(5, 3, OPENMPT_MODULE_COMMAND_INSTRUMENT), 2);
    EXPECT_EQ(command(5, 3, OPENMPT_MODULE_COMMAND_VOLUME), 32);
    EXPECT_EQ(command(5, 3, OPENMPT_MODULE_COMMAND_PARAMETER), 0x0F);
    // The row above stays empty, which shows that the cell did not land one row off.
    EXPECT_EQ(command(4, 3, OPENMPT_MODULE_COMMAND_NOTE), 0);
    EXPECT_EQ(command(0, 1, OPENMPT_MODULE_COMMAND_INSTRUMENT), 2);
}

// Rows count over all patterns: 32 rows in 2 patterns at speed 6 and BPM 125 last 64 * 6 * 2.5 /
// 125 = 7.68 s.
TEST(XmPlayback, DurationFollowsSpeedBpmAndRows) {
    struct Case {
        xm::TestTuneShape shape;
        double seconds;  // rows * speed * 2.5 / BPM
    };
    const Case cases[] = {
        {{4, 1, 6, 125}, 0.48},  {{64, 1, 6, 120}, 8.0},    {{16, 1, 3, 150}, 0.8},
        {{32, 2, 6, 125}, 7.68}, {{256, 1, 31, 32}, 620.0},
    };
    for (const Case& c : cases) {
        auto loaded = load(xm::makeTestTune(c.shape));
        ASSERT_NE(loaded->module, nullptr);
        EXPECT_NEAR(openmpt_module_get_duration_seconds(loaded->module.get()), c.seconds, 1e-3)
            << c.shape.rows << " rows, speed " << c.shape.speed << ", BPM " << c.shape.bpm;
    }
}

TEST(XmPlayback, SoundsAndThenEnds) {
    auto loaded = load(xm::makeTestTune({4, 1, 6, 125}));
    ASSERT_NE(loaded->module, nullptr);
    // Room for one second of stereo, about twice the length of the tune, so its end shows up as a
    // read that returns fewer frames than asked for.
    std::vector<std::int16_t> pcm(2 * 44100);
    const std::size_t frames = openmpt_module_read_interleaved_stereo(loaded->module.get(), 44100, 44100, pcm.data());
    EXPECT_GE(frames, 21168u);  // 0.48 s, then at most a short fade
    EXPECT_LT(frames, 44100u);
    double energy = 0;
    for (std::size_t i = 0; i < 2 * frames; ++i) energy += std::abs(pcm[i]);
    // The mean absolute sample value over both channels; silence would give 0.
    EXPECT_GT(energy / (2.0 * static_cast<double>(frames)), 100.0);
}

}  // namespace
