// A file path in the test temporary folder that no other test, and no other
// run of the same test in parallel, uses: the name carries the running
// test's name and the process id.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

inline std::string tempPath(const std::string& name) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string owner = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "none";
    return ::testing::TempDir() + owner + "." + std::to_string(getpid()) + "." + name;
}
