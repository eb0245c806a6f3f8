// What an export says about itself: the show's title and the program that
// made it, with its version, and no date, in a file written to its name and
// in the fragmented video that goes into a pipe.
#include "tests/render/ToolRun.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// The container's tags, or a reason in `error`.
std::map<std::string, std::string> containerTags(const fs::path& path, std::string& error) {
    std::map<std::string, std::string> tags;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
        error = "cannot open " + path.string();
        return tags;
    }
    const AVDictionaryEntry* entry = nullptr;
    while ((entry = av_dict_get(format->metadata, "", entry, AV_DICT_IGNORE_SUFFIX)) != nullptr)
        tags[entry->key] = entry->value;
    avformat_close_input(&format);
    return tags;
}

TEST(VideoTags, TitleAndEncoderWithoutADate) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("video-tags-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string render = std::string("\"") + VROK_RENDER + "\" --dir \"" + VROK_RUN_DIR +
                               "\" --from 7000 --to 7200 --size 64x48 --video ";
    const struct {
        const char* name;
        std::string command;
    } cases[] = {
        {"named file", render + "\"" + (dir / "named.mp4").string() + "\""},
        {"pipe", render + "/dev/stdout | cat > \"" + (dir / "pipe.mp4").string() + "\""},
    };
    for (const auto& c : cases) {
        const Outcome outcome = runTool(c.command, dir / "stderr.txt");
        ASSERT_EQ(outcome.status, 0) << c.name << ": " << (outcome.errorLines.empty() ? "" : outcome.errorLines[0]);
    }
    for (const char* file : {"named.mp4", "pipe.mp4"}) {
        std::string error;
        const auto tags = containerTags(dir / file, error);
        ASSERT_TRUE(error.empty()) << error;
        EXPECT_EQ(tags.count("title") ? tags.at("title") : "", "Vrok Demosystem") << file;
        EXPECT_EQ(tags.count("encoder") ? tags.at("encoder") : "", std::string("vrok-render ") + VROK_VERSION)
            << file;
        EXPECT_EQ(tags.count("creation_time"), 0u) << file;
    }
    fs::remove_all(dir);
}

}  // namespace
