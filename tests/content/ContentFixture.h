// The content built once per test run and shared by the content tests.
#pragma once

#include "tools/content/Build.h"

#include <string>
#include <vector>

struct BuiltContent {
    std::vector<content::Member> members;
    std::vector<std::uint8_t> tune;
    std::string error;
};

const BuiltContent& builtContent();
// The member's bytes, or null.
const std::vector<std::uint8_t>* memberData(const std::string& name);
