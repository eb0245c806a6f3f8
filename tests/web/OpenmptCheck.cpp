// openmpt-check TUNE.xm: plays the tune with libopenmpt as the show does
// (default settings, 44100 Hz, interleaved stereo int16, read in blocks of
// 1024 frames) and prints figures that two builds of the library must agree
// on: the tune's length, the length played to its end, a checksum of each
// of the first ten seconds and one of the whole. Damaged copies of the
// tune, built in memory, must each give no module, or a module that plays,
// and never an abort. The last line ("speed: ...") is the render speed,
// which differs between builds.
// NOTE: libopenmpt dithers int16 output with a randomly seeded generator,
// so two runs of the same build differ in the lowest bits; the dither is
// off here, which leaves every sample a function of the tune alone.
// Built natively and with em++ by scripts/check-libopenmpt-web.sh, which
// compares the two outputs; it stands alone, outside the CMake trees.
#include <libopenmpt/libopenmpt.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr std::size_t kBlockFrames = 1024;
constexpr int kCheckedSeconds = 10;
// Ten minutes: a damaged module that loops for ever still ends.
constexpr std::uint64_t kMaxFrames = std::uint64_t{600} * kRate;
// Far above any module the show could use, far below what would hurt.
constexpr std::uint64_t kMaxModuleBytes = 64 * 1024 * 1024;

// The whole of `path` when it is a regular file of at most kMaxModuleBytes.
// Opened without blocking: a FIFO must not wait for a writer.
bool readTune(const char* path, std::vector<unsigned char>& bytes, std::string& error) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot read ") + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok) error = std::string("cannot read ") + path + ": not a regular file";
    if (ok && static_cast<std::uint64_t>(info.st_size) > kMaxModuleBytes) {
        error = std::string("cannot read ") + path + ": larger than " + std::to_string(kMaxModuleBytes) + " bytes";
        ok = false;
    }
    if (ok) bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (ok && got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::string("cannot read ") + path + ": shorter than it said";
            ok = false;
        } else {
            got += static_cast<std::size_t>(n);
        }
    }
    close(fd);
    return ok;
}

struct Fnv64 {
    std::uint64_t value = 0xcbf29ce484222325ull;
    void addByte(unsigned byte) {
        value ^= byte;
        value *= 0x100000001b3ull;
    }
    void add(const std::int16_t* samples, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const auto bits = static_cast<std::uint16_t>(samples[i]);
            addByte(bits & 0xFFu);
            addByte(bits >> 8u);
        }
    }
};

openmpt_module* openModule(const std::vector<unsigned char>& bytes, int& error) {
    error = OPENMPT_ERROR_OK;
    // libopenmpt's messages stay out of the output, as in the show.
    openmpt_module* module =
        openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                           openmpt_error_func_ignore, nullptr, &error, nullptr, nullptr);
    if (module != nullptr) openmpt_module_ctl_set_integer(module, "dither", 0);
    return module;
}

// Frames rendered until `frames` or the end of the tune, with checksums of
// the whole and of each whole second of the first kCheckedSeconds.
struct Played {
    std::uint64_t frames = 0;
    std::vector<std::uint64_t> seconds;
    std::uint64_t whole = 0;
};

Played play(openmpt_module* module, std::uint64_t frames) {
    std::vector<std::int16_t> block(2 * kBlockFrames);
    Played played;
    Fnv64 second, whole;
    const std::uint64_t checked = std::uint64_t{kCheckedSeconds} * kRate;
    while (played.frames < frames) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(frames - played.frames, kBlockFrames));
        const std::size_t got = openmpt_module_read_interleaved_stereo(module, kRate, want, block.data());
        if (got == 0) break;
        whole.add(block.data(), 2 * got);
        // Blocks straddle seconds: split at the boundary.
        std::size_t at = 0;
        while (at < got && played.frames + at < checked) {
            const std::uint64_t inSecond = (played.frames + at) % kRate;
            const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(got - at, kRate - inSecond));
            second.add(block.data() + 2 * at, 2 * take);
            at += take;
            if (inSecond + take == std::uint64_t{kRate}) {
                played.seconds.push_back(second.value);
                second = Fnv64{};
            }
        }
        played.frames += got;
    }
    played.whole = whole.value;
    return played;
}

struct Damage {
    const char* name;
    std::vector<unsigned char> bytes;
};

std::vector<Damage> damagedCopies(const std::vector<unsigned char>& tune) {
    std::vector<Damage> copies;
    const auto prefix = [&](std::size_t n) {
        return std::vector<unsigned char>(tune.begin(), tune.begin() + static_cast<std::ptrdiff_t>(std::min(n, tune.size())));
    };
    copies.push_back({"empty", {}});
    copies.push_back({"truncated in the header", prefix(40)});
    copies.push_back({"truncated after the header", prefix(400)});
    copies.push_back({"truncated at half", prefix(tune.size() / 2)});
    // A fixed generator: both builds see the same bytes.
    std::uint32_t state = 0x2545F491u;
    const auto next = [&state]() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<unsigned char>(state);
    };
    std::vector<unsigned char> noise(64 * 1024);
    for (unsigned char& b : noise) b = next();
    copies.push_back({"random bytes", noise});
    std::vector<unsigned char> header = prefix(60);
    header.resize(64 * 1024);
    for (std::size_t i = 60; i < header.size(); ++i) header[i] = next();
    copies.push_back({"header and random bytes", header});
    std::vector<unsigned char> scrambled = tune;
    for (std::size_t i = 80; i < scrambled.size(); i += 7) scrambled[i] = next();
    copies.push_back({"every seventh byte scrambled", scrambled});
    return copies;
}

int fail(const std::string& what) {
    std::fprintf(stderr, "openmpt-check: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: openmpt-check TUNE.xm\n");
        return 2;
    }
    std::vector<unsigned char> tune;
    std::string error;
    if (!readTune(argv[1], tune, error)) return fail(error);

    const std::uint32_t version = openmpt_get_library_version();
    std::printf("library: %u.%u.%u\n", version >> 24, (version >> 16) & 0xFFu, version & 0xFFFFu);
    int code = 0;
    openmpt_module* module = openModule(tune, code);
    if (module == nullptr) return fail(std::string("cannot play ") + argv[1] + ": error " + std::to_string(code));
    std::printf("tune: %.3f s\n", openmpt_module_get_duration_seconds(module));
    const auto start = std::chrono::steady_clock::now();
    const Played played = play(module, kMaxFrames);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    openmpt_module_destroy(module);
    std::printf("played: %.3f s (%" PRIu64 " frames at %d Hz)\n", static_cast<double>(played.frames) / kRate,
                played.frames, kRate);
    for (std::size_t s = 0; s < played.seconds.size(); ++s)
        std::printf("second %zu: %016" PRIx64 "\n", s, played.seconds[s]);
    std::printf("whole: %016" PRIx64 "\n", played.whole);

    for (const Damage& copy : damagedCopies(tune)) {
        openmpt_module* damaged = openModule(copy.bytes, code);
        if (damaged == nullptr) {
            std::printf("%s: no module (error %d)\n", copy.name, code);
            continue;
        }
        const Played rest = play(damaged, kMaxFrames);
        openmpt_module_destroy(damaged);
        std::printf("%s: a module, %.3f s played\n", copy.name, static_cast<double>(rest.frames) / kRate);
    }
    std::printf("speed: %.1f s of tune in %.3f s, %.0fx real time\n", static_cast<double>(played.frames) / kRate,
                took.count(), static_cast<double>(played.frames) / kRate / took.count());
    return 0;
}
