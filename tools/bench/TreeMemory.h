// What a command costs as a whole, its child processes included (an export
// with its workers): the wall time, the processor time of every process of
// it, and the peak memory of all of them together.
#pragma once

#include <string>
#include <vector>

struct TreeCost {
    double seconds = 0;     // wall time
    double cpuSeconds = 0;  // user and system, every process of the tree
    double ownCpuSeconds = 0;  // of them, the command's own process (all its threads)
    // The peak of the memory resident for the tree: every page counted once,
    // however many of its processes map it (a page another process of the
    // machine shares counts in full, as a process's resident set counts it).
    double peakMiB = 0;
    double peakRssSumMiB = 0;  // the peak of the sum of their resident sets (shared pages in each)
    int status = -1;        // the command's exit status; -1 when it did not exit
};

// Runs `command` (a program and its arguments) with its output where ours
// goes, sampling the memory of its process tree every few milliseconds.
// False when it cannot start.
[[nodiscard]] bool measureTree(const std::vector<std::string>& command, TreeCost& cost);
