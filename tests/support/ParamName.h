// Readable names for the cases of a parameterised test, the same in every
// build (gtest takes letters, digits and '_' only).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// `text` with every run of other characters made one '_', none at either
// end: "p0.bin" gives "p0_bin". Text without a letter or digit gives "none".
inline std::string paramName(const std::string& text) {
    std::string name;
    bool gap = false;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80) {
            if (gap && !name.empty()) name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name.empty() ? "none" : name;
}

// The generator for a row type with a `name` field that names its case.
struct NamedRow {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return paramName(info.param.name);
    }
};
