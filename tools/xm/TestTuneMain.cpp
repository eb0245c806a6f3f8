// vrok-xm-test-tune OUT.xm: writes the short test module.
#include "tools/xm/TestTune.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vrok-xm-test-tune OUT.xm\n");
        return 2;
    }
    std::string error;
    if (!xm::writeModuleFile(argv[1], xm::makeTestTune(), &error)) {
        std::fprintf(stderr, "vrok-xm-test-tune: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
