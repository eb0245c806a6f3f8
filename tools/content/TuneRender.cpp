// vrok-tune-render: plays a module through libopenmpt into a WAV file and
// prints its length and levels, section by section, so the tune can be
// checked without listening: peak (must stay below 1.0) and loudness.
#include "app/cli/CommandLine.h"
#include "platform/DataFile.h"
#include "tools/content/drawing/Png.h"
#include "tools/files/AtomicFile.h"
#include "tools/files/SafeFiles.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Renders a tracker module to one in-memory buffer of interleaved stereo floats and takes
// everything else from that buffer. The main routine checks the command line first, then loads the
// module and pulls sound in small chunks, keeping running levels that it prints when the playing
// order changes. Only after the whole tune is rendered and the module destroyed are the optional
// WAV and piano roll written, in that order. A failure at any step ends the run through the shared
// error helpers, so a failed WAV means no picture.
const cli::Program kProgram = {"vrok-tune-render",
                               "usage: vrok-tune-render [--] TUNE.xm [OUT.wav [ROLL.png]]\n"
                               "       vrok-tune-render --help | --version\n"
                               "Plays TUNE.xm through libopenmpt and prints its length and levels, order by\n"
                               "order; writes the sound as a 16-bit stereo WAV file and a piano roll as PNG\n"
                               "when asked. A file name that starts with '-' follows '--'.\n"};

// Frames per second, shared by the renderer, the WAV header, the printed times and the piano roll,
// so that they agree about time and pitch.
constexpr int kRate = 44100;

// Lowest byte first, as RIFF requires whatever the host's byte order: 44100 (0xAC44) becomes 44 AC
// 00 00.
void putU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}
void putU16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
// The terminating zero is not written, so a four-letter chunk tag takes exactly four bytes.
void putText(std::vector<unsigned char>& out, const char* text) {
    for (; *text != '\0'; ++text) out.push_back(static_cast<unsigned char>(*text));
}

bool writeWav(const char* path, const std::vector<float>& interleaved, std::string& error) {
    // Two bytes per sample, left and right counted separately: one second is 88200 samples, so
    // 176400 bytes.
    const std::uint32_t bytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + bytes);
    putText(out, "RIFF");
    // The RIFF size leaves out the tag and the size field themselves, hence 36 rather than the
    // full 44 header bytes.
    putU32(out, 36 + bytes);
    putText(out, "WAVEfmt ");
    putU32(out, 16);
    // Format 1 is plain PCM; the fields after it must agree with each other: 2 channels of 16 bits
    // make 4 bytes a frame, and the byte rate is the frame rate times 4.
    putU16(out, 1);
    putU16(out, 2);
    putU32(out, kRate);
    putU32(out, kRate * 4);
    putU16(out, 4);
    putU16(out, 16);
    putText(out, "data");
    putU32(out, bytes);
    // Clamping comes before the conversion because the mix may exceed full scale, which would not
    // fit 16 bits. Both ends map symmetrically: 1.0 gives 32767, -1.0 gives -32767, and 0.5 gives
    // 16384.
    for (const float v : interleaved)
        putU16(out,
               static_cast<unsigned>(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))) &
                   0xFFFF);
    return writeFileAtomically(path, out.data(), out.size(), &error);
}

// A piano roll of the mix: one row per quarter tone from C1 to C8 (top is
// high), one column per 50 ms, brightness the level of that pitch (Goertzel
// over a 4096-sample Hann window of the mono mix).
content::Image pianoRoll(const std::vector<float>& interleaved) {
    // A hop is 2205 frames, so neighbouring windows overlap by 1891. The 168 rows are seven
    // octaves of 24 steps.
    constexpr int kWindow = 4096, kHop = kRate / 20, kBins = 7 * 24;
    const std::size_t frames = interleaved.size() / 2;
    const int columns = static_cast<int>(frames / kHop);
    content::Image image(columns, kBins);
    std::vector<float> window(kWindow);
    for (int i = 0; i < kWindow; ++i)
        window[static_cast<std::size_t>(i)] = static_cast<float>(0.5 - 0.5 * std::cos(6.283185307 * i / kWindow));
    for (int c = 0; c < columns; ++c) {
        const std::size_t start = static_cast<std::size_t>(c) * kHop;
        for (int b = 0; b < kBins; ++b) {
            // Row b = 24 is one octave up, at 65.406 Hz.
            const double f = 32.703 * std::pow(2.0, b / 24.0);
            const double k = 2.0 * std::cos(6.283185307 * f / kRate);
            double s1 = 0, s2 = 0;
            for (int i = 0; i < kWindow; ++i) {
                const std::size_t at = start + static_cast<std::size_t>(i);
                // The last windows run past the end of the tune; the missing frames count as
                // silence.
                const double x = at < frames ? 0.5 * (interleaved[2 * at] + interleaved[2 * at + 1]) *
                                                   window[static_cast<std::size_t>(i)]
                                             : 0.0;
                const double s0 = x + k * s1 - s2;
                s2 = s1, s1 = s0;
            }
            // Squared magnitude from the last two filter states alone, with no need for the phase.
            const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
            // Maps -10 dB to 0 and 40 dB to 1, so a power of 1 gives 0.2. The small addend keeps
            // the logarithm finite in silence.
            const float level = content::clamp01(static_cast<float>((10.0 * std::log10(power + 1e-9) + 10.0) / 50.0));
            // Bin 0 is the lowest pitch and goes to the bottom row, since images are stored top
            // row first.
            image.set(c, kBins - 1 - b, {level, level * level, level > 0.8f ? 1.0f : level * 0.5f});
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    const int answered = cli::answerHelpOrVersion(kProgram, argc, argv);
    // A negative answer means neither option was given and the run goes on.
    if (answered >= 0) return answered;
    // TUNE.xm, then the optional OUT.wav and ROLL.png.
    std::vector<std::string> files;
    std::string usage;
    if (!cli::readOperands(argc, argv, files, usage)) return cli::usageError(kProgram, usage);
    if (files.empty()) return cli::usageError(kProgram, "expected TUNE.xm");
    if (files.size() > 3) return cli::usageError(kProgram, cli::unexpectedWord(files[3], true));
    // Neither output replaces the tune it is made from.
    for (std::size_t i = 1; i < files.size(); ++i) {
        std::string sameError;
        if (!outputIsNoInput(files[i], {files[0]}, sameError)) return cli::fail(kProgram, sameError);
    }
    std::vector<unsigned char> bytes;
    std::string readError;
    if (!readBoundedFile(files[0], kMaxModuleBytes, bytes, readError)) return cli::fail(kProgram, readError);
    int error = 0;
    openmpt_module* mod = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr,
                                                             nullptr, &error, nullptr, nullptr);
    if (!mod) {
        return cli::fail(kProgram, "libopenmpt refused " + files[0] + " (error " + std::to_string(error) + ")");
    }
    std::printf("duration %.3f s, %d orders, %d patterns, %d channels\n", openmpt_module_get_duration_seconds(mod),
                openmpt_module_get_num_orders(mod), openmpt_module_get_num_patterns(mod),
                openmpt_module_get_num_channels(mod));
    std::vector<float> all;
    std::vector<float> chunk(2 * 1024);
    int order = -1;
    double peak = 0.0, sum = 0.0, overallPeak = 0.0;
    long frames = 0, clipped = 0;
    // Uses the totals gathered since the last reset. The guard skips the call made before the
    // first order, and an order in which nothing was rendered. The sum covers both channels, hence
    // twice the frames; an rms of 0.5 prints as -6.0 dBFS.
    const auto report = [&](double at) {
        if (order >= 0 && frames > 0) {
            std::printf("order %2d until %7.3f s: peak %.3f, rms %.3f (%.1f dBFS)\n", order, at, peak,
                        std::sqrt(sum / (2.0 * frames)), 20.0 * std::log10(std::sqrt(sum / (2.0 * frames)) + 1e-12));
        }
    };
    for (;;) {
        // Asked before each chunk, so order changes are noticed to within 256 frames, about 6 ms.
        const int now = openmpt_module_get_current_order(mod);
        if (now != order) {
            // Must precede the reset below, which clears the totals being printed. The time is
            // where the old order ended.
            report(static_cast<double>(all.size() / 2) / kRate);
            order = now, peak = 0.0, sum = 0.0, frames = 0;
        }
        const std::size_t n = openmpt_module_read_interleaved_float_stereo(mod, kRate, 256, chunk.data());
        // Zero frames marks the end of the tune and is the only way out of the loop.
        if (n == 0) break;
        for (std::size_t i = 0; i < 2 * n; ++i) {
            const double v = chunk[i];
            peak = std::max(peak, std::fabs(v));
            overallPeak = std::max(overallPeak, std::fabs(v));
            if (std::fabs(v) >= 1.0) ++clipped;
            sum += v * v;
            all.push_back(chunk[i]);
        }
        frames += static_cast<long>(n);
    }
    // No later change of order closes the last section, so it is reported here.
    report(static_cast<double>(all.size() / 2) / kRate);
    std::printf("rendered %.3f s, peak %.3f, %ld samples at or above full scale\n",
                static_cast<double>(all.size() / 2) / kRate, overallPeak, clipped);
    openmpt_module_destroy(mod);
    std::string writeError;
    if (files.size() >= 2 && !writeWav(files[1].c_str(), all, writeError)) return cli::fail(kProgram, writeError);
    if (files.size() >= 3 && !content::writePng(files[2], pianoRoll(all), false, &writeError))
        return cli::fail(kProgram, writeError);
    return 0;
}
