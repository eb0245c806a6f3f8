#include "tools/inspector/Inspector.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
    // A file that outgrows its limit fails its write like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    inspector::Args args(argv + 1, argv + argc);
    return inspector::run(args, std::cout, std::cerr);
}
