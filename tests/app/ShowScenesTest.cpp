// The one list of the scenes: the order of building, each entry filling its
// own slot of the schedule.
#include "app/Schedule.h"
#include "app/ShowScenes.h"

#include <gtest/gtest.h>

#include <set>

TEST(ShowScenes, AreBuiltInTheShowsOrderEachIntoItsOwnSlot) {
    Scene** const order[kSceneCount] = {&titleScene, &orbitScene,     &tunnelScene, &nightScene,
                                        &candyScene, &greetingsScene, &logoScene};
    std::set<void (*)(Scene*&)> builders;
    for (int i = 0; i < kSceneCount; ++i) {
        EXPECT_EQ(showScenes()[i].slot, order[i]) << "entry " << i;
        EXPECT_NE(showScenes()[i].build, nullptr) << "entry " << i;
        EXPECT_NE(showScenes()[i].destroy, nullptr) << "entry " << i;
        builders.insert(showScenes()[i].build);
    }
    EXPECT_EQ(builders.size(), static_cast<std::size_t>(kSceneCount)) << "each entry builds a scene type of its own";
}
