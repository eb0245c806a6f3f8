// Where a song stands, frame by frame of the output, while it plays at a
// fraction of its tempo and loops between two points. Pure arithmetic, no
// library calls: the audio thread asks it how far to render before the loop
// wraps and tells it where it wrapped and where each row began; the main
// thread asks it where the song stood at the output frame being heard.
//
// Song positions are counted in quarter frames of the output rate, so that
// every speed of 1/4, 1/2, 1 and 2 (1, 2, 4 and 8 quarters a frame) moves
// the song by a whole number of them each output frame.
//
// The sound does not keep that pace exactly: a tick is a whole number of
// output frames at every speed, so at 2x a tick of 735 frames at the song's
// own tempo lasts 368 rather than 367.5, and the rows come later and later.
// So the clock follows the sound row by row: the audio thread tells it the
// frame at which each row began, and between two of them the position moves
// at the speed's pace but never past the next row's start, where it waits
// for the sound if the sound is slower. It never goes back.
#pragma once

#include <cstdint>

namespace sound {

class SongClock {
public:
    // No row start ahead: the position runs on at the speed's pace.
    static constexpr std::uint64_t kNoRow = ~std::uint64_t{0};

    // The song starts at output frame 0 from `songQuarters`, moving
    // `quartersPerFrame` (1 to 8) each frame up to `nextRow`. With `loop`,
    // it goes on from `inQuarters` as soon as it reaches `outQuarters`
    // (inQuarters < outQuarters).
    void start(std::uint64_t songQuarters, int quartersPerFrame, bool loop, std::uint64_t inQuarters,
               std::uint64_t outQuarters, std::uint64_t nextRow = kNoRow) {
        count_ = 0;
        perFrame_ = quartersPerFrame < 1 ? 1 : quartersPerFrame;
        loop_ = loop && inQuarters < outQuarters;
        in_ = inQuarters;
        out_ = outQuarters;
        add(0, songQuarters, nextRow);
    }

    // Output frames that can be rendered from `frame` on, at most `wanted`,
    // before the loop must wrap: 0 means wrap now.
    std::uint64_t framesBeforeWrap(std::uint64_t frame, std::uint64_t wanted) const {
        if (!loop_) return wanted;
        const std::uint64_t at = songAt(frame);
        if (at >= out_) return 0;
        const std::uint64_t toOut = (out_ - at + perFrame_ - 1) / perFrame_;
        return toOut < wanted ? toOut : wanted;
    }

    // The song goes on from the loop's in point at output frame `frame`,
    // up to `nextRow`.
    void wrapAt(std::uint64_t frame, std::uint64_t nextRow = kNoRow) { add(frame, in_, nextRow); }

    // The sound began the row that starts at `rowQuarters` at output frame
    // `frame` (the row the position was held short of, or a later one): the
    // song stands there then, and moves on up to `nextRow` (kNoRow: on).
    void rowAt(std::uint64_t frame, std::uint64_t rowQuarters, std::uint64_t nextRow) {
        const std::uint64_t now = songAt(frame);
        add(frame, rowQuarters > now ? rowQuarters : now, nextRow);
    }

    // The song's position at output frame `frame` (at or after the oldest
    // stretch kept; older frames answer as that stretch's first).
    std::uint64_t songAt(std::uint64_t frame) const {
        const int kept = count_ < kKept ? count_ : kKept;
        for (int back = 0; back < kept; ++back) {
            const Stretch& s = stretches_[(count_ - 1 - back) % kKept];
            if (s.fromFrame <= frame || back == kept - 1) {
                const std::uint64_t moved =
                    (frame > s.fromFrame ? frame - s.fromFrame : 0) * static_cast<std::uint64_t>(perFrame_);
                return s.until >= s.song && moved > s.until - s.song ? s.until : s.song + moved;
            }
        }
        return 0;
    }

    bool looping() const { return loop_; }
    int quartersPerFrame() const { return perFrame_; }

    // Song quarters at `ms` and ms at song quarters, for a rate in Hz.
    static std::uint64_t quartersAt(std::uint32_t ms, int rate) {
        return static_cast<std::uint64_t>(ms) * static_cast<std::uint64_t>(rate) * 4 / 1000;
    }
    static std::uint32_t msAt(std::uint64_t quarters, int rate) {
        return static_cast<std::uint32_t>(quarters * 1000 / (4 * static_cast<std::uint64_t>(rate)));
    }

private:
    // A stretch of output played straight on from one song position, up
    // to a row's start at most. More are kept than a device buffer can hold
    // wraps of the shortest loop or rows at the fastest tempo and speed.
    struct Stretch {
        std::uint64_t fromFrame;
        std::uint64_t song;
        std::uint64_t until;
    };
    static constexpr int kKept = 64;

    void add(std::uint64_t frame, std::uint64_t song, std::uint64_t until) {
        stretches_[count_ % kKept] = {frame, song, until};
        ++count_;
        if (count_ >= 2 * kKept) count_ -= kKept;  // the index stays small; the slots keep their order
    }

    Stretch stretches_[kKept] = {};
    int count_ = 0;
    int perFrame_ = 4;
    bool loop_ = false;
    std::uint64_t in_ = 0;
    std::uint64_t out_ = 0;
};

}  // namespace sound
