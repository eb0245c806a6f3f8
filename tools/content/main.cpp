// vrok-content: makes the show's archive "ridazu.rar" and tune "zavora.xm".
#include "app/cli/CommandLine.h"
#include "app/cli/Numbers.h"
#include "tools/content/Build.h"
#include "tools/content/drawing/Png.h"
#include "tools/content/images/Images.h"
#include "tools/files/AtomicFile.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Handed to the cli helpers for help, version and error output. The limits 16 and 1024 and the
// default of 256 are typed out in this text, so they must be changed together with the constants
// below and the starting value of edge in main.
const cli::Program kProgram = {
    "vrok-content",
    "usage: vrok-content [--] OUTDIR                 write OUTDIR/ridazu.rar and OUTDIR/zavora.xm\n"
    "       vrok-content --preview [--] DIR [NAME...]  every image and mesh view as PNG into DIR,\n"
    "                                                or only the named members (\"scenes\": the scene frames)\n"
    "       vrok-content --icon [--] FILE.png [EDGE]  the program's icon, EDGE pixels square\n"
    "                                                (16 to 1024, 256 by default)\n"
    "       vrok-content --icon [--] FILE.svg        the program's icon as SVG\n"
    "       vrok-content --help | --version\n"
    "A file name that starts with '-' follows '--'.\n"};

constexpr int kLeastIconEdge = 16;
constexpr int kMostIconEdge = 1024;

// The size test has to come first: for a text shorter than the ending the unsigned subtraction
// would wrap round and compare would throw. Case counts, so "a.SVG" does not end with ".svg".
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The output folder, made when missing; false with the reason otherwise.
bool makeFolder(const char* path, std::string& error) {
    std::error_code failure;
    // The returned bool is also false when the folder already exists, so success is judged by the
    // error code alone.
    std::filesystem::create_directories(path, failure);
    if (failure) error = std::string("cannot create ") + path + ": " + failure.message();
    return !failure;
}

}  // namespace

int main(int argc, char** argv) {
    // A negative result means neither was asked for and the run goes on; anything else is already
    // the exit code.
    const int answered = cli::answerHelpOrVersion(kProgram, argc, argv);
    if (answered >= 0) return answered;
    enum class Mode { show, preview, icon } mode = Mode::show;
    std::vector<std::string> operands;
    // Set by the first "--"; from then on each word is an operand, even a second "--" or "--icon".
    bool operandsOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (!operandsOnly && word == "--") {
            operandsOnly = true;
        } else if (!operandsOnly && mode == Mode::show && operands.empty() &&
                   (word == "--preview" || word == "--icon")) {
            // Reached only before any operand and while no mode has been picked, so "DIR
            // --preview" does not switch modes.
            mode = word == "--icon" ? Mode::icon : Mode::preview;
        } else if (!operandsOnly && cli::isOptionWord(word)) {
            return cli::usageError(kProgram, cli::unexpectedWord(word));
        } else {
            operands.push_back(word);
        }
    }
    if (operands.empty() || operands[0].empty())
        return cli::usageError(kProgram, mode == Mode::show ? "expected OUTDIR" : "expected a file or folder to write");
    // Only the icon takes a second operand: its edge, for a PNG.
    const bool withEdge = mode == Mode::icon && !endsWith(operands[0], ".svg");
    // A PNG icon takes up to two operands, an SVG icon or the show just one: "--icon a.svg 64" is
    // refused, naming "64". Preview takes any number of names.
    if (mode != Mode::preview && operands.size() > (withEdge ? 2u : 1u))
        return cli::usageError(kProgram, cli::unexpectedWord(operands.back(), true));
    int edge = 256;
    if (withEdge && operands.size() == 2 && !cli::parseNumber(operands[1], kLeastIconEdge, kMostIconEdge, edge))
        return cli::usageError(kProgram, "bad icon edge (16 to 1024 pixels): " + operands[1]);
    // Points into operands[0], so operands must stay unchanged from here on.
    const char* target = operands[0].c_str();
    std::string error;
    bool ok = false;
    if (mode == Mode::preview) {
        // Empty when only the folder was given.
        const std::vector<std::string> only(operands.begin() + 1, operands.end());
        // When the folder cannot be made, && skips the writing and error keeps makeFolder's
        // reason.
        ok = makeFolder(target, error) && content::writePreviews(target, only, error);
    } else if (mode == Mode::icon && !withEdge) {
        const std::string svg = content::iconSvg();
        ok = writeFileAtomically(target, svg.data(), svg.size(), &error);
    } else if (mode == Mode::icon) {
        ok = content::writePng(target, content::makeIcon(edge), true, &error);
    } else {
        ok = makeFolder(target, error) && content::writeShowFiles(target, error);
    }
    return ok ? 0 : cli::fail(kProgram, error);
}
