/*
 * Runs the inspector on the arguments after the program name, returning its result as exit status.
 */
#include "tools/assets/Inspector.h"

#include <iostream>

int main(int argc, char** argv) {
    inspector::Args args(argv + 1, argv + argc);
    return inspector::run(args, std::cout, std::cerr);
}
