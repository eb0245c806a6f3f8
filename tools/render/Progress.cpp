/*
 * Formats progress figures and keeps one status line on stderr that is redrawn in place. update()
 * draws it only on a terminal and at most once per kRedraw, finish() replaces it with a summary,
 * and abort() closes it; shown_ records whether such a line is standing.
 */
#include "tools/render/Progress.h"

#include <unistd.h>
#include <cstdio>

namespace {

constexpr auto kRedraw = std::chrono::milliseconds(250);

}  // namespace

std::string sizeText(std::int64_t bytes) {
    char text[32];
    // Kilobytes are rounded to the nearest: 1499 bytes give 1 kB, 1500 give 2 kB.
    if (bytes < 1000000)
        std::snprintf(text, sizeof text, "%lld kB", static_cast<long long>((bytes + 500) / 1000));
    else if (bytes < 1000000000)
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    else
        std::snprintf(text, sizeof text, "%.2f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

std::string sizeSoFar(std::int64_t bytes, std::int64_t bytesFrames, std::int64_t total) {
    if (bytes < 0) return "";
    std::string text = ", " + sizeText(bytes) + " written";
    // Until the encoder gives its first frames there is nothing to go by.
    if (bytesFrames > 0)
        text += ", about " +
                sizeText(static_cast<std::int64_t>(static_cast<double>(bytes) / bytesFrames * total)) + " in all";
    return text;
}

long secondsLeft(std::int64_t done, std::int64_t total, double elapsedSeconds) {
    if (done <= 0 || elapsedSeconds <= 0 || done >= total) return 0;
    // 30 of 90 frames in 10 s is 3 a second, so the other 60 need 20 s; adding 0.5 rounds to the
    // nearest second.
    const double perSecond = static_cast<double>(done) / elapsedSeconds;
    return static_cast<long>(static_cast<double>(total - done) / perSecond + 0.5);
}

std::string framesText(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " frame" : " frames");
}

Progress::Progress(std::int64_t total, int fps)
    : total_(total),
      fps_(fps),
      terminal_(isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()),
      lastDrawn_(start_) {}

double Progress::elapsedSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double Progress::realTimeMultiple(std::int64_t done) const {
    const double elapsed = elapsedSeconds();
    // 120 frames at 60 fps last 2 s; made in 4 s, that is 0.50x.
    return elapsed > 0 ? static_cast<double>(done) / fps_ / elapsed : 0.0;
}

void Progress::update(std::int64_t done, std::int64_t bytes, std::int64_t bytesFrames) {
    const auto now = std::chrono::steady_clock::now();
    // lastDrawn_ starts at the start time, so a job shorter than kRedraw draws no status line.
    if (!terminal_ || now - lastDrawn_ < kRedraw) return;
    lastDrawn_ = now;
    const long left = secondsLeft(done, total_, elapsedSeconds());
    // The closing escape clears what a longer earlier line left behind.
    std::fprintf(stderr, "\rvrok-render: frame %lld of %lld, %.2fx real time, %ld:%02ld left%s\033[K",
                 static_cast<long long>(done), static_cast<long long>(total_), realTimeMultiple(done), left / 60,
                 left % 60, sizeSoFar(bytes, bytesFrames, total_).c_str());
    std::fflush(stderr);
    shown_ = true;
}

void Progress::finish(std::int64_t done, const std::string& where, std::int64_t bytes) {
    const std::string size = bytes < 0 ? "" : ", " + sizeText(bytes);
    std::fprintf(stderr, "%svrok-render: %s in %.1f s, %.2fx real time%s: %s%s\n", terminal_ ? "\r" : "",
                 framesText(done).c_str(), elapsedSeconds(), realTimeMultiple(done), size.c_str(), where.c_str(),
                 terminal_ ? "\033[K" : "");
    shown_ = false;
}

void Progress::abort() {
    if (shown_) std::fputc('\n', stderr);
    shown_ = false;
}
