// The show's two files, the tune and the archive, as the viewer took them:
// which of them must be read again because what is on disk now differs
// from what is shown. A file counts as changed when its content differs
// (its size or its CRC-32); its size, modification time and identity,
// read without opening it, say when to look at the content at all. Files
// are read as every program reads its data (regular files only, opened
// without blocking: a FIFO put in a file's place is never waited for).
#pragma once

#include <cstdint>
#include <string>

class ShowFiles {
public:
    enum Which { kTune = 0, kArchive = 1 };

    // Notes both files as they stand now as the ones shown (at start-up).
    void noteShown();

    // Which files to read again: those whose content differs from what is
    // shown. With `everyFile` (the viewer's R) both files are read; else
    // only those whose size, time or identity moved since they were last
    // looked at, so that a poll costs two stat calls.
    struct Wanted {
        bool looked[2] = {false, false};  // read now, by Which
        bool differs[2] = {false, false};  // and found to differ from what is shown
        bool any() const { return differs[kTune] || differs[kArchive]; }
    };
    Wanted wanted(bool everyFile);
    // The file that wanted() found changed was read again and taken: what
    // it holds now is what is shown. A file refused is not noted, so the
    // next wanted(true) reads it again.
    void taken(Which file);

    // True when either file's size, time or identity moved since wanted()
    // or noteShown() last looked: two stat calls, no reading.
    bool changed() const;

    // What wanted() compares, for a file's path.
    struct Stamp {
        bool exists = false;
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t seconds = 0, nanoseconds = 0;
        bool operator==(const Stamp& other) const;
    };
    static Stamp stampOf(const std::string& path);
    struct Content {
        bool readable = false;
        std::uint64_t size = 0;
        std::uint32_t crc = 0;
        bool operator==(const Content& other) const;
    };
    static Content contentOf(const std::string& path);

private:
    static std::string pathOf(Which file);

    struct File {
        Stamp seen;     // when last looked at
        Content shown;  // of what is shown
        Content read;   // when last read
    };
    File files_[2];
};
