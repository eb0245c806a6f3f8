/*
 * Tests the tokenizer that cuts a mesh text into pieces and the two conversions that turn a piece
 * into an integer or a float. The tokenizer tests compare whole token lists, or step through
 * next() to see where it stops. The conversions report no failure: a token that does not begin
 * with a number gives 0.
 */
#include "assets/MeshText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Calls next() until it returns something other than ok. That final result goes to last, if given,
// and tells the plain end from a token that was too long.
std::vector<std::string> tokensOf(const std::string& text, MeshTokenizer::Result* last = nullptr) {
    MeshTokenizer tokenizer(text.data(), text.size());
    std::vector<std::string> tokens;
    MeshTokenizer::Result result;
    while ((result = tokenizer.next()) == MeshTokenizer::Result::ok) tokens.emplace_back(tokenizer.token());
    if (last != nullptr) *last = result;
    return tokens;
}

struct TokenRow {
    std::string text;
    std::vector<std::string> tokens;
};

TEST(MeshTokenizer, CutsAtEachSeparatorWithoutMerging) {
    // Two separators in a row enclose an empty token, but one at the very end adds none. In the
    // row with a NUL byte the first token is compared as a C string, so only "a" of it is seen.
    const TokenRow rows[] = {
        {"", {}},
        {"a", {"a"}},
        {"a b", {"a", "b"}},
        {"a  b", {"a", "", "b"}},
        {"a\tb\nc", {"a", "b", "c"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rxb", {"a", "b"}},  // a carriage return takes whatever follows it
        {"a \nb", {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r", {"a"}},
        {"a\n", {"a"}},
        {" a", {"", "a"}},
        {std::string("a\0b c", 5), {std::string("a\0b", 3).c_str(), "c"}},
        {std::string(27, 'x') + " y", {std::string(27, 'x'), "y"}},
    };
    for (const TokenRow& row : rows) EXPECT_EQ(tokensOf(row.text), row.tokens) << "text: " << row.text;
}

TEST(MeshTokenizer, RefusesTokensOfMoreThan27Characters) {
    MeshTokenizer::Result last;
    // 28 characters is one past the limit, and the token before it is still delivered.
    EXPECT_EQ(tokensOf("a " + std::string(28, 'x'), &last), std::vector<std::string>{"a"});
    EXPECT_EQ(last, MeshTokenizer::Result::tooLong);
    tokensOf(std::string(27, 'x'), &last);
    EXPECT_EQ(last, MeshTokenizer::Result::end);
}

TEST(MeshTokenizer, NeverReadsPastTheLength) {
    const char text[] = "ab cd";
    // The array goes on with a "d", so a second token of "cd" would reveal a read beyond the given
    // length.
    MeshTokenizer tokenizer(text, 4);  // "ab c"
    ASSERT_EQ(tokenizer.next(), MeshTokenizer::Result::ok);
    ASSERT_EQ(tokenizer.next(), MeshTokenizer::Result::ok);
    EXPECT_STREQ(tokenizer.token(), "c");
    EXPECT_EQ(tokenizer.next(), MeshTokenizer::Result::end);
    EXPECT_EQ(tokenizer.position(), 4u);
}

TEST(MeshNumbers, IntegersFromTheLongestSignedDigitPrefix) {
    // 4294967299 is 2^32 + 3, which leaves 3.
    const std::pair<const char*, std::int32_t> rows[] = {
        {"", 0},    {"0", 0},    {"42", 42},      {"-7", -7}, {"+3", 3},  {"12abc", 12},
        {"abc", 0}, {"-", 0},    {"--1", 0},      {"3.9", 3}, {"-1", -1}, {"4294967299", 3},  // wraps to 32 bits
        {" 5", 0},  {"0x10", 0}, {"65536", 65536}};
    for (const auto& [token, value] : rows) EXPECT_EQ(meshTokenInt(token), value) << token;
}

TEST(MeshNumbers, FloatsFromTheLongestDecimalPrefix) {
    // An exponent without digits is not part of the number, so "1e" is 1, and "0x1p3" stops after
    // its 0.
    const std::pair<const char*, float> rows[] = {
        {"", 0.0f},      {"1", 1.0f},     {"-1.5", -1.5f}, {"+0.25", 0.25f}, {".5", 0.5f},  {"2.", 2.0f},
        {"1e2", 100.0f}, {"1E-2", 0.01f}, {"1e", 1.0f},    {"3.5abc", 3.5f}, {"abc", 0.0f}, {"inf", 0.0f},
        {"nan", 0.0f},   {"-", 0.0f},     {"0x1p3", 0.0f}, {"1,5", 1.0f},    {"0.1", 0.1f}, {"1e-999", 0.0f}};
    for (const auto& [token, value] : rows) EXPECT_EQ(meshTokenFloat(token), value) << token;
    EXPECT_TRUE(std::isinf(meshTokenFloat("1e999")));
}

}  // namespace
