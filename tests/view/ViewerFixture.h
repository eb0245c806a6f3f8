// What the viewer's GL tests share: the show started once per process on
// the headless back end from the content built into VROK_RUN_DIR, the
// frame it shows, vrok-render's still of a time, and the show's archive
// rewritten with one picture changed.
#pragma once

#include "app/Demo.h"
#include "assets/Archive.h"
#include "assets/ResourceLedger.h"
#include "assets/ShowMembers.h"
#include "platform/Allocator.h"
#include "tools/rar/RarWriter.h"
#include "tools/render/Png.h"
#include "tools/render/ShowRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace viewertest {

namespace fs = std::filesystem;

inline constexpr int kWidth = 200, kHeight = 150;

inline ShowRenderer* show = nullptr;
// What the show's start-up built, as vrok-view notes it for its first reload to free.
inline ResourceLedger startupScenes;

// The show started as vrok-view starts it: the allocator set first, what
// the start-up builds noted.
class ShowEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        holdFreedMemory();
        ASSERT_EQ(chdir(VROK_RUN_DIR), 0) << "the show's content is built into " << VROK_RUN_DIR;
        show = new ShowRenderer;
        std::string error;
        startupScenes.record();
        ASSERT_TRUE(show->start(kWidth, kHeight, error)) << error;
        startupScenes.stop();
    }
};

// A still from vrok-render at the same size, from the same content.
inline picture::Image rendered(std::uint32_t t) {
    const fs::path out = fs::path(::testing::TempDir()) / ("viewer-still-" + std::to_string(getpid()) + ".png");
    const std::string command = std::string("\"") + VROK_RENDER + "\" --time " + std::to_string(t) + " --size " +
                                std::to_string(kWidth) + "x" + std::to_string(kHeight) + " --out \"" + out.string() + "\"";
    picture::Image image;
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(picture::readPng(out.string(), image));
    fs::remove(out);
    return image;
}

inline picture::Image readFrame() {
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(kWidth) * kHeight * 4);
    show->readBgra(bgra.data());
    return bgraToRgb(bgra.data(), kWidth, kHeight);
}

// The show's archive with `changed` turned into its negative, written to `path`.
inline void writeArchive(const fs::path& path, const char* changed) {
    std::vector<rar::Member> members;
    for (const ShowMember& member : kShowMembers) {
        ArchiveBlock block = loadFromArchive(member.name, (fs::path(VROK_RUN_DIR) / kArchiveName).c_str());
        ASSERT_NE(block.data, nullptr) << member.name;
        rar::Member m{member.name, std::vector<std::uint8_t>(block.data.get(), block.data.get() + block.size)};
        if (changed != nullptr && std::string(changed) == member.name)
            for (std::uint8_t& byte : m.data) byte = static_cast<std::uint8_t>(255 - byte);
        members.push_back(std::move(m));
    }
    std::string error;
    ASSERT_TRUE(rar::writeArchiveFile(path.string(), members, &error)) << error;
}

// A folder of the running test's own, removed again with it.
class TestFolder {
public:
    explicit TestFolder(const std::string& name)
        : path_(fs::path(::testing::TempDir()) / (name + "-" + std::to_string(getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TestFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace viewertest
