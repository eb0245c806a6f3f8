// One row of the table `make bench` prints: a figure beside its floor (or
// its goal alone where there is no floor) and their ratio.
#pragma once

#include <cstdio>
#include <string>

inline void printBenchHeader() {
    std::printf("%-30s %12s %12s %7s  %s\n", "figure", "measured", "floor", "ratio", "goal");
}

// `unit` follows both numbers; a floor of 0 prints none and no ratio.
inline void printBenchRow(const std::string& figure, double measured, double floor, const char* unit,
                          const std::string& goal) {
    char value[32], base[32], ratio[16];
    std::snprintf(value, sizeof value, "%.2f %s", measured, unit);
    std::snprintf(base, sizeof base, floor > 0 ? "%.2f %s" : "-", floor, unit);
    std::snprintf(ratio, sizeof ratio, floor > 0 ? "%.2f" : "-", floor > 0 ? measured / floor : 0.0);
    std::printf("%-30s %12s %12s %7s  %s\n", figure.c_str(), value, base, ratio, goal.c_str());
    std::fflush(stdout);
}
