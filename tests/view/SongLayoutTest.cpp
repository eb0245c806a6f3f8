// The tune's place at a music time, as the overlay shows it, against the
// tune's own layout: at every cue of the show the readout is the order that
// starts there, at row 0, to the millisecond; order:row lands where that
// row starts and reads back as that row, and the ms before a pattern's
// first row is its predecessor's last row. The row and pattern steps over
// a table of rows.
#include "app/MusicPlayer.h"
#include "tools/content/tune/Song.h"
#include "tools/view/SongLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const std::string kTune = std::string(VROK_RUN_DIR) + "/zavora.xm";

TEST(SongLayout, AtEveryCueTheReadoutIsTheOrderThatStartsThereAtRowZero) {
    SongLayout layout;
    ASSERT_TRUE(layout.load(kTune.c_str(), kMixRate)) << "the tune is built into " << VROK_RUN_DIR;
    const xm::Module song = content::composeSong();
    int checked = 0;
    for (const content::Cue& cue : content::songCues()) {
        if (cue.order < 0 || cue.order >= static_cast<int>(song.order.size())) continue;
        const auto ms = static_cast<std::uint32_t>(cue.seconds * 1000.0 + 0.5);
        const SongPlace place = layout.at(ms);
        EXPECT_EQ(place.order, cue.order) << "at the cue " << ms << " ms";
        EXPECT_EQ(place.pattern, song.order[static_cast<std::size_t>(cue.order)]) << "at the cue " << ms << " ms";
        EXPECT_EQ(place.row, 0) << "at the cue " << ms << " ms";
        ++checked;
    }
    EXPECT_GE(checked, 9);
    // At another rate the rows start elsewhere: the candy's order came 47 ms late at 48000 Hz.
    SongLayout other;
    ASSERT_TRUE(other.load(kTune.c_str(), 48000));
    EXPECT_NE(other.at(63000).order, 10);
    EXPECT_EQ(layout.at(63000).order, 10);
}

TEST(SongLayout, EveryOrderLandsOnItsFirstRowAndTheMsBeforeItIsTheLastRowBefore) {
    SongLayout layout;
    ASSERT_TRUE(layout.load(kTune.c_str(), kMixRate));
    const SongRows& rows = layout.rows();
    const xm::Module song = content::composeSong();
    std::size_t expectedRows = 0;
    for (std::size_t order = 0; order < song.order.size(); ++order) {
        const int pattern = song.order[order];
        const int patternRows = song.patterns[static_cast<std::size_t>(pattern)].rows;
        expectedRows += static_cast<std::size_t>(patternRows);
        const int first = rows.find(static_cast<int>(order), 0);
        ASSERT_GE(first, 0) << "order " << order;
        // order:row to time and back.
        const std::uint32_t land = rows.landing(static_cast<std::size_t>(first));
        EXPECT_GE(land, rows[static_cast<std::size_t>(first)].startMs) << "at or after the row's start";
        EXPECT_LT(static_cast<double>(land) - 1.0, rows[static_cast<std::size_t>(first)].startMs) << "the first such ms";
        const SongPlace back = layout.at(land);
        EXPECT_EQ(back.order, static_cast<int>(order));
        EXPECT_EQ(back.pattern, pattern);
        EXPECT_EQ(back.row, 0);
        // The pattern's end: its last row lands and reads back too.
        const int last = rows.find(static_cast<int>(order), patternRows - 1);
        ASSERT_GE(last, 0) << "order " << order;
        EXPECT_EQ(layout.at(rows.landing(static_cast<std::size_t>(last))).row, patternRows - 1);
        EXPECT_EQ(last - first, patternRows - 1) << "every row of order " << order << " plays, once";
        // The ms before the one the order starts in is the order before it, at its last row.
        if (order > 0) {
            const auto startsIn = static_cast<std::uint32_t>(std::floor(rows[static_cast<std::size_t>(first)].startMs));
            const SongPlace before = layout.at(startsIn - 1);
            const int previousPattern = song.order[order - 1];
            EXPECT_EQ(before.order, static_cast<int>(order) - 1) << "order " << order;
            EXPECT_EQ(before.row, song.patterns[static_cast<std::size_t>(previousPattern)].rows - 1) << "order " << order;
            EXPECT_EQ(layout.at(startsIn).order, static_cast<int>(order)) << "heard within the ms it starts in";
        }
    }
    EXPECT_EQ(rows.size(), expectedRows);
    EXPECT_EQ(rows.find(3, 56), -1) << "order 3 has 56 rows";
    EXPECT_EQ(rows.find(99, 0), -1);
}

TEST(SongLayout, NoTuneAnswersNothingAndADamagedOneKeepsWhatWasLoaded) {
    SongLayout layout;
    EXPECT_FALSE(layout.load("/nonexistent/zavora.xm", kMixRate));
    EXPECT_EQ(layout.at(5000).order, -1);
    ASSERT_TRUE(layout.load(kTune.c_str(), kMixRate));
    const SongPlace before = layout.at(45000);
    EXPECT_FALSE(layout.load("/dev/null", kMixRate)) << "not a regular file";
    const SongPlace after = layout.at(45000);
    EXPECT_EQ(after.order, before.order);
    EXPECT_EQ(after.row, before.row);
}

// Two orders of three and two rows, the second starting within a ms.
SongRows smallTune() {
    return SongRows({{0, 4, 0, 0.0},
                     {0, 4, 1, 125.0},
                     {0, 4, 2, 250.0},
                     {1, 2, 0, 374.7},
                     {1, 2, 1, 499.6},
                     {2, 4, 0, 624.5}});
}

TEST(SongRows, TheRowHeardAndWhereTheRowAndPatternKeysLand) {
    const SongRows rows = smallTune();
    const struct {
        std::uint32_t t;
        int order, row;                    // the readout at t
        std::uint32_t nextRow, previousRow;
        std::uint32_t nextPattern, previousPattern;
    } cases[] = {
        {0, 0, 0, 125, 0, 375, 0},        // at the start: nothing before
        {124, 0, 0, 125, 124, 375, 124},  // still row 0
        {125, 0, 1, 250, 0, 375, 125},    // a row from its very start
        {374, 1, 0, 500, 250, 625, 0},    // the row starting 0.7 ms into 374 is heard there
        {375, 1, 0, 500, 250, 625, 0},    // its landing: the first whole ms after its start
        {560, 1, 1, 625, 375, 625, 0},
        {624, 2, 0, 624, 500, 624, 375},  // the last row: nothing after it within 700 ms
        {650, 2, 0, 650, 500, 650, 375},
    };
    for (const auto& c : cases) {
        const SongPlace place = rows.at(c.t);
        EXPECT_EQ(place.order, c.order) << c.t;
        EXPECT_EQ(place.row, c.row) << c.t;
        EXPECT_EQ(rows.stepRow(c.t, true, 700), c.nextRow) << c.t;
        EXPECT_EQ(rows.stepRow(c.t, false, 700), c.previousRow) << c.t;
        EXPECT_EQ(rows.stepPattern(c.t, true, 700), c.nextPattern) << c.t;
        EXPECT_EQ(rows.stepPattern(c.t, false, 700), c.previousPattern) << c.t;
    }
    // Rows past the last frame are not landed on.
    EXPECT_EQ(rows.stepRow(560, true, 600), 560u);
    EXPECT_EQ(rows.stepPattern(100, true, 374), 100u);
    EXPECT_EQ(rows.find(1, 1), 4);
    EXPECT_EQ(rows.landing(3), 375u);
    EXPECT_EQ(SongRows().at(100).order, -1);
    EXPECT_EQ(SongRows().stepRow(100, true, 700), 100u);
}

}  // namespace
