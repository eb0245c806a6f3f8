// The tune's place at a music time, as the overlay shows it, against the
// tune's own layout: the order that starts at each cue of the show, the
// pattern that order plays, and the row counted from the cue at the tempo
// the section plays.
#include "tools/content/tune/Song.h"
#include "tools/view/SongLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SongLayout, OrderPatternAndRowAtTheCuesAreTheTunesOwn) {
    SongLayout layout;
    ASSERT_TRUE(layout.load((std::string(VROK_RUN_DIR) + "/zavora.xm").c_str())) << "the tune is built into " << VROK_RUN_DIR;
    const xm::Module song = content::composeSong();
    int checked = 0;
    for (const content::Cue& cue : content::songCues()) {
        if (cue.order < 0 || cue.order >= static_cast<int>(song.order.size())) continue;
        const int pattern = song.order[static_cast<std::size_t>(cue.order)];
        // The first row of the order, a little after the cue (the tune keeps
        // its patterns within 70 ms of their cues), and rows further on
        // at 125 ms a row (speed 6, 120 BPM) where the pattern plays at that
        // tempo.
        const auto ms = static_cast<std::uint32_t>(cue.seconds * 1000.0 + 0.5);
        const SongPlace first = layout.at(ms + 100);
        EXPECT_EQ(first.order, cue.order) << "at the cue " << cue.seconds << " s";
        EXPECT_EQ(first.pattern, pattern) << "at the cue " << cue.seconds << " s";
        EXPECT_EQ(first.row, 0) << "at the cue " << cue.seconds << " s";
        if (ms < 87000 || ms >= 115000) {
            for (const int row : {1, 4, 15}) {
                if (row >= song.patterns[static_cast<std::size_t>(pattern)].rows) continue;
                const SongPlace later = layout.at(ms + 100 + static_cast<std::uint32_t>(row) * 125);
                EXPECT_EQ(later.order, cue.order) << cue.seconds << " s, row " << row;
                EXPECT_EQ(later.row, row) << cue.seconds << " s, row " << row;
            }
        }
        ++checked;
    }
    EXPECT_GE(checked, 8);
    // Before the first cue: the tune's first order, and the row 125 ms a row in.
    const SongPlace start = layout.at(0);
    EXPECT_EQ(start.order, 0);
    EXPECT_EQ(start.pattern, song.order[0]);
    EXPECT_EQ(start.row, 0);
    EXPECT_EQ(layout.at(1000 + 60).row, 8);
    EXPECT_EQ(layout.at(125).row, 1) << "a row from its very start";
    EXPECT_EQ(layout.at(124).row, 0);
}

TEST(SongLayout, NoTuneAnswersNothingAndADamagedOneKeepsWhatWasLoaded) {
    SongLayout layout;
    EXPECT_FALSE(layout.load("/nonexistent/zavora.xm"));
    EXPECT_EQ(layout.at(5000).order, -1);
    ASSERT_TRUE(layout.load((std::string(VROK_RUN_DIR) + "/zavora.xm").c_str()));
    const SongPlace before = layout.at(45000);
    EXPECT_FALSE(layout.load("/dev/null")) << "not a regular file";
    const SongPlace after = layout.at(45000);
    EXPECT_EQ(after.order, before.order);
    EXPECT_EQ(after.row, before.row);
}

}  // namespace
