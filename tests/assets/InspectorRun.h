// The inspector run in the test's own process, as its command line would
// run it: the exit status and what it wrote on each stream.
#pragma once

#include "tools/inspector/Inspector.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace assettest {

struct Result {
    int status;
    std::string out;
    std::string err;
};

inline Result run(const inspector::Args& args) {
    std::ostringstream out, err;
    const int status = inspector::run(args, out, err);
    return {status, out.str(), err.str()};
}

inline int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace assettest
