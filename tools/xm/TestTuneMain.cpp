// vrok-xm-test-tune OUT.xm: writes the short test module.
#include "tools/xm/TestTune.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vrok-xm-test-tune OUT.xm\n");
        return 2;
    }
    if (!xm::writeModuleFile(argv[1], xm::makeTestTune())) {
        std::fprintf(stderr, "vrok-xm-test-tune: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
