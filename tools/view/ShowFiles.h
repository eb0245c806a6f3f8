// Whether the show's two files changed on disk since they were last noted:
// their size, modification time and file identity, read without opening
// them (a FIFO put in a file's place is never opened here; the loaders
// refuse it).
#pragma once

#include <cstdint>
#include <string>

class ShowFiles {
public:
    // Notes the archive and the tune as they stand now.
    void note();
    // True when either differs from what was noted (appeared, went, changed).
    bool changed() const;

    struct Stamp {
        bool exists = false;
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t seconds = 0, nanoseconds = 0;
        bool operator==(const Stamp& other) const;
    };
    static Stamp stampOf(const std::string& path);

private:
    Stamp archive_, tune_;
};
