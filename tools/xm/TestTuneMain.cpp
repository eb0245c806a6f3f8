// vrok-xm-test-tune OUT.xm: writes the short test module.
#include "app/cli/CommandLine.h"
#include "tools/xm/TestTune.h"

#include <string>
#include <vector>

namespace {

const cli::Program kProgram = {
    "vrok-xm-test-tune",
    "usage: vrok-xm-test-tune [--] OUT.xm\n"
    "       vrok-xm-test-tune --help | --version\n"
    "Writes the short test module to OUT.xm. A file name that starts with '-'\n"
    "follows '--'.\n"};

}  // namespace

int main(int argc, char** argv) {
    const int answered = cli::answerHelpOrVersion(kProgram, argc, argv);
    // A negative result means neither option was given, so the run goes on.
    if (answered >= 0) return answered;
    std::vector<std::string> operands;
    std::string error;
    if (!cli::readOperands(argc, argv, operands, error)) return cli::usageError(kProgram, error);
    // An empty name is refused like a missing one, before anything is written.
    if (operands.empty() || operands[0].empty()) return cli::usageError(kProgram, "expected OUT.xm");
    if (operands.size() > 1) return cli::usageError(kProgram, cli::unexpectedWord(operands[1], true));
    const std::string& out = operands[0];
    // The default shape plays 2 * 16 * 6 * 2.5 / 125 = 3.84 seconds. A fault in the module and a
    // failed write both end here, with the reason in error.
    if (!xm::writeModuleFile(out, xm::makeTestTune(), &error)) return cli::fail(kProgram, error);
    return 0;
}
