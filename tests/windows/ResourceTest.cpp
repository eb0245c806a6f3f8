// The Windows build's settings dialog is resource 101 of display/vrok.rc.
// Compiled by the resource compiler of the Windows build, it must say
// exactly what the dialog template as data says (which the Linux dialog is
// built from and the settings tests check): caption, styles, font, and
// every control with its id, text, style and place, in tab order.
#include "platform/Win32.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the little-endian fields of a compiled resource; a read past the end
// gives zeros and marks the reader as failed.
class Reader {
public:
    Reader(const std::vector<std::uint8_t>& bytes, std::size_t start, std::size_t end)
        : bytes_(bytes), at_(start), end_(end) {}

    std::uint16_t u16() { return static_cast<std::uint16_t>(byte() | (byte() << 8)); }
    std::uint32_t u32() { return u16() | (static_cast<std::uint32_t>(u16()) << 16); }
    std::int16_t s16() { return static_cast<std::int16_t>(u16()); }

    // A string of UTF-16 units up to its 0, kept as 8-bit text (the texts here are ASCII).
    std::string text() {
        std::string out;
        for (std::uint16_t unit = u16(); unit != 0 && !failed_; unit = u16()) out += static_cast<char>(unit);
        return out;
    }

    // A name or an ordinal: 0xFFFF then a number, or a string.
    std::string nameOrOrdinal() {
        const std::uint16_t first = u16();
        if (first == 0xFFFF) return "#" + std::to_string(u16());
        if (first == 0) return "";
        return static_cast<char>(first) + text();
    }

    void align(std::size_t from) {
        while ((at_ - from) % 4 != 0) byte();
    }

    std::size_t at() const { return at_; }
    bool failed() const { return failed_; }

private:
    int byte() {
        if (at_ >= end_) {
            failed_ = true;
            return 0;
        }
        return bytes_[at_++];
    }

    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_;
    std::size_t end_;
    bool failed_ = false;
};

struct Control {
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;
    std::string windowClass, text;
};

struct Dialog {
    DWORD style = 0, exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string caption, typeface;
    int pointSize = 0;
    std::vector<Control> controls;
};

// Finds the DIALOG resource (type 5) with the given id in a .res file.
bool findDialog(const std::vector<std::uint8_t>& res, int id, std::size_t& start, std::size_t& size) {
    std::size_t at = 0;
    while (at + 8 <= res.size()) {
        Reader header(res, at, res.size());
        const std::uint32_t dataSize = header.u32();
        const std::uint32_t headerSize = header.u32();
        const std::string type = header.nameOrOrdinal();
        const std::string name = header.nameOrOrdinal();
        if (header.failed() || headerSize < 8 || at + headerSize + dataSize > res.size()) return false;
        if (type == "#5" && name == "#" + std::to_string(id)) {
            start = at + headerSize;
            size = dataSize;
            return true;
        }
        at += headerSize + dataSize;
        at = (at + 3) & ~std::size_t{3};
    }
    return false;
}

Dialog readDialogEx(const std::vector<std::uint8_t>& res, std::size_t start, std::size_t size) {
    Reader in(res, start, start + size);
    Dialog dialog;
    EXPECT_EQ(in.u16(), 1) << "dlgVer";
    EXPECT_EQ(in.u16(), 0xFFFF) << "an extended template";
    in.u32();  // help id
    dialog.exStyle = in.u32();
    dialog.style = in.u32();
    const int count = in.u16();
    dialog.x = in.s16(), dialog.y = in.s16(), dialog.cx = in.s16(), dialog.cy = in.s16();
    EXPECT_EQ(in.nameOrOrdinal(), "") << "menu";
    EXPECT_EQ(in.nameOrOrdinal(), "") << "window class";
    dialog.caption = in.text();
    if (dialog.style & DS_SETFONT) {
        dialog.pointSize = in.u16();
        in.u16();  // weight
        in.u16();  // italic, character set
        dialog.typeface = in.text();
    }
    for (int i = 0; i < count; ++i) {
        in.align(start);
        Control control;
        in.u32();  // help id
        in.u32();  // extended style
        control.style = in.u32();
        control.x = in.s16(), control.y = in.s16(), control.cx = in.s16(), control.cy = in.s16();
        control.id = static_cast<std::int32_t>(in.u32());
        control.windowClass = in.nameOrOrdinal();
        control.text = in.nameOrOrdinal();
        const int extra = in.u16();
        for (int skip = 0; skip < extra; ++skip) in.u16();
        dialog.controls.push_back(control);
    }
    EXPECT_FALSE(in.failed()) << "the dialog resource ends early";
    return dialog;
}

TEST(WindowsResource, Dialog101IsTheSettingsTemplate) {
    const char* windres = "x86_64-w64-mingw32-windres";
    if (std::system((std::string("command -v ") + windres + " >/dev/null").c_str()) != 0)
        GTEST_SKIP() << windres << " is not installed (make windows installs it)";
    const fs::path res = fs::path(::testing::TempDir()) / ("vrok-" + std::to_string(getpid()) + ".res");
    const std::string command =
        std::string(windres) + " -O res '" VROK_SOURCE_DIR "/display/vrok.rc' '" + res.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream file(res, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    fs::remove(res);

    std::size_t start = 0, size = 0;
    ASSERT_TRUE(findDialog(bytes, 101, start, size)) << "no dialog resource 101";
    const Dialog dialog = readDialogEx(bytes, start, size);
    const DialogTemplate* expected = findDialogTemplate(101);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(dialog.caption, expected->caption);
    EXPECT_EQ(dialog.style, expected->style);
    EXPECT_EQ(dialog.exStyle, expected->exStyle);
    EXPECT_EQ(dialog.x, expected->x);
    EXPECT_EQ(dialog.y, expected->y);
    EXPECT_EQ(dialog.cx, expected->cx);
    EXPECT_EQ(dialog.cy, expected->cy);
    EXPECT_EQ(dialog.pointSize, expected->pointSize);
    EXPECT_EQ(dialog.typeface, expected->typeface);
    ASSERT_EQ(dialog.controls.size(), static_cast<std::size_t>(expected->controlCount));
    for (int i = 0; i < expected->controlCount; ++i) {
        const DialogControl& want = expected->controls[i];
        const Control& got = dialog.controls[static_cast<std::size_t>(i)];
        SCOPED_TRACE(want.text);
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.text, want.text);
        EXPECT_TRUE(got.windowClass == want.windowClass || got.windowClass == "#128")  // BUTTON by name or ordinal
            << got.windowClass;
        EXPECT_EQ(got.style, want.style);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.cx, want.cx);
        EXPECT_EQ(got.cy, want.cy);
    }
}

}  // namespace
