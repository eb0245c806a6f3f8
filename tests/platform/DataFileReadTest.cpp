// The whole-file read of a data file at the edge of its bound: a file of
// exactly the limit is read whole, one byte more is refused unread.
#include "platform/DataFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(DataFileRead, AFileOfExactlyItsLimitIsReadAndOneByteMoreIsNot) {
    const std::string path = ::testing::TempDir() + "vrok-data-file-" + std::to_string(getpid());
    constexpr std::uint64_t kLimit = 4096;
    const struct {
        std::uint64_t size;
        bool read;
    } cases[] = {{0, true}, {kLimit - 1, true}, {kLimit, true}, {kLimit + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(c.size, 'x');
        std::vector<unsigned char> bytes{'s', 't', 'a', 'l', 'e'};
        std::string problem;
        EXPECT_EQ(readDataFile(path.c_str(), kLimit, bytes, &problem), c.read) << problem;
        EXPECT_EQ(bytes.size(), c.read ? c.size : 0u);
        if (!c.read) {
            EXPECT_EQ(problem, "larger than 4096 bytes");
        }
    }
    std::filesystem::remove(path);
}

}  // namespace
