#include "tools/bench/TreeMemory.h"

#include <dirent.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <thread>

extern char** environ;

namespace {

// Samples come at least this often, and take at most a twentieth of the
// time, so that measuring a command with many processes does not slow it.
constexpr auto kSampleEvery = std::chrono::milliseconds(25);
constexpr int kIdleShare = 19;
// How often the command's end is looked for between samples.
constexpr auto kWatchEvery = std::chrono::milliseconds(5);
// Looking for the tree's processes reads every process's stat: not at every sample.
constexpr int kSamplesPerSearch = 10;

// Every process's parent, from /proc/PID/stat.
std::map<pid_t, pid_t> parents() {
    std::map<pid_t, pid_t> result;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return result;
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        char path[64], line[512];
        std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
        std::FILE* stat = std::fopen(path, "r");
        if (stat == nullptr) continue;
        const bool read = std::fgets(line, sizeof line, stat) != nullptr;
        std::fclose(stat);
        // The command name in parentheses may hold spaces: the fields follow its last ')'.
        const char* after = read ? std::strrchr(line, ')') : nullptr;
        char state = 0;
        int parent = 0;
        if (after != nullptr && std::sscanf(after + 1, " %c %d", &state, &parent) == 2) result[pid] = parent;
    }
    closedir(proc);
    return result;
}

// A mapping as the processes of one tree share it: a file's part by its
// name and offset (each process maps a library where it likes), anonymous
// memory by its address (a forked process keeps its parent's).
using MappingKey = std::string;

// Adds one process's memory from /proc/PID/smaps: what only it maps to
// `own`, what it shares to `shared` (the most any process shares of each
// mapping), all in KiB; and its resident set to `rss`.
void addMemory(pid_t pid, long& own, std::map<MappingKey, long>& shared, long& rss) {
    char path[64], line[512];
    std::snprintf(path, sizeof path, "/proc/%d/smaps", pid);
    std::FILE* smaps = std::fopen(path, "r");
    if (smaps == nullptr) return;
    MappingKey key;
    long value = 0;
    while (std::fgets(line, sizeof line, smaps) != nullptr) {
        unsigned long start = 0, end = 0, offset = 0;
        char name[400] = "";
        if (std::sscanf(line, "%lx-%lx %*s %lx %*s %*s %399[^\n]", &start, &end, &offset, name) >= 3) {
            key = name[0] == '/' ? std::string(name) + "@" + std::to_string(offset) : std::to_string(start);
            continue;
        }
        if (std::sscanf(line, "Rss: %ld kB", &value) == 1) rss += value;
        if (std::sscanf(line, "Private_Clean: %ld kB", &value) == 1 ||
            std::sscanf(line, "Private_Dirty: %ld kB", &value) == 1)
            own += value;
        for (const char* kind : {"Clean", "Dirty"}) {
            const std::string field = std::string("Shared_") + kind + ": %ld kB";
            if (std::sscanf(line, field.c_str(), &value) != 1) continue;
            long& most = shared[key + kind];
            most = std::max(most, value);
        }
    }
    std::fclose(smaps);
}

// `root` and the processes below it.
std::vector<pid_t> treeOf(pid_t root) {
    const std::map<pid_t, pid_t> parent = parents();
    std::vector<pid_t> tree = {root};
    for (const auto& [pid, up] : parent) {
        pid_t p = up;
        while (p != root && p > 1) {
            const auto it = parent.find(p);
            p = it == parent.end() ? 0 : it->second;
        }
        if (p == root && pid != root) tree.push_back(pid);
    }
    return tree;
}

void sampleTree(const std::vector<pid_t>& tree, TreeCost& cost) {
    long own = 0, rss = 0;
    std::map<MappingKey, long> shared;
    for (const pid_t pid : tree) addMemory(pid, own, shared, rss);
    for (const auto& [key, kib] : shared) own += kib;
    cost.peakMiB = std::max(cost.peakMiB, own / 1024.0);
    cost.peakRssSumMiB = std::max(cost.peakRssSumMiB, rss / 1024.0);
}

// The processor seconds of `pid` itself, all its threads, without its
// children: from /proc/PID/stat, which a process that has exited and not
// yet been waited for still holds whole.
double ownCpuSeconds(pid_t pid) {
    char path[64], line[1024];
    std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
    std::FILE* stat = std::fopen(path, "r");
    if (stat == nullptr) return 0;
    const bool read = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    const char* after = read ? std::strrchr(line, ')') : nullptr;
    unsigned long user = 0, system = 0;
    // After the name: state, then ten fields, then utime and stime.
    if (after == nullptr ||
        std::sscanf(after + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
        return 0;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

bool measureTree(const std::vector<std::string>& command, TreeCost& cost) {
    std::vector<std::string> words = command;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (command.empty() || posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    struct rusage usage {};
    std::vector<pid_t> tree;
    // Between samples its end is looked for often, so that the wall time
    // does not take in the pause after a long sample.
    auto nextSample = start;
    for (int sample = 0;;) {
        // Once it has exited, its own times are read before it is waited for.
        siginfo_t info {};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
        if (info.si_pid == pid) {
            cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            cost.ownCpuSeconds = ownCpuSeconds(pid);
            if (wait4(pid, &status, 0, &usage) != pid) return false;
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= nextSample) {
            if (sample < kSamplesPerSearch || sample % kSamplesPerSearch == 0) tree = treeOf(pid);
            sampleTree(tree, cost);
            ++sample;
            nextSample = now + std::max<std::chrono::steady_clock::duration>(
                                   kSampleEvery, (std::chrono::steady_clock::now() - now) * kIdleShare);
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            kWatchEvery, nextSample - std::chrono::steady_clock::now()));
    }
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    cost.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    cost.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}
