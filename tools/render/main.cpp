// vrok-render: frames of the show without a screen or a person. The show's
// own start-up runs on the headless back end with the silent sound back end,
// whose clock this program sets; each frame gets exactly one pass of the
// main loop. Stills go to PNG files; an export goes to a video with the tune
// rendered offline, to a numbered PNG sequence, or nowhere (to measure).
#include "assets/Archive.h"
#include "assets/AssetLoad.h"
#include "assets/ShowFilePaths.h"
#include "platform/Allocator.h"
#include "platform/GL.h"
#include "app/cli/CommandLine.h"
#include "tools/files/AtomicFile.h"
#include "tools/render/Export.h"
#include "tools/render/Join.h"
#include "tools/render/Png.h"
#include "tools/render/RenderOptions.h"
#include "tools/render/ShowRenderer.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

const cli::Program kProgram = {"vrok-render", kRenderUsage};

int fail(const std::string& reason) { return cli::fail(kProgram, reason); }

// The folders this run made, deepest first: on a failure those left empty
// are removed again, so that a refused run leaves nothing behind.
std::vector<fs::path> madeFolders;

void removeEmptyFoldersMade() {
    std::error_code ignored;
    for (const fs::path& folder : madeFolders)
        if (fs::is_empty(folder, ignored)) fs::remove(folder, ignored);
}

bool makeFolder(const std::string& folder, std::string& error) {
    std::vector<fs::path> missing;
    std::error_code code;
    for (fs::path p = folder; !p.empty() && !fs::exists(fs::symlink_status(p, code)); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    fs::create_directories(folder, code);
    for (const fs::path& p : missing)
        if (fs::is_directory(fs::symlink_status(p, code))) madeFolders.push_back(p);
    if (!fs::is_directory(folder)) {
        error = "cannot make output directory " + folder + ": " +
                (code ? code.message() : std::string("something other than a folder stands there"));
        return false;
    }
    return true;
}

// Paths given relative to where the command runs stay so after --dir; so
// does the default still, frame.png.
bool resolvePaths(RenderOptions& options, std::string& error) {
    std::error_code code;
    if (options.times.size() == 1 && options.out.empty()) options.out = "frame.png";
    for (std::string* path : {&options.out, &options.archive, &options.rendererFile, &options.video, &options.frames,
                              &options.join})
        if (!path->empty()) *path = fs::absolute(*path, code).string();
    for (std::string& piece : options.pieces) piece = fs::absolute(piece, code).string();
    if (options.times.size() > 1) {
        options.out = options.out.empty() ? fs::current_path(code).string() : options.out;
        if (!makeFolder(options.out, error)) return false;
    }
    if (!options.frames.empty() && !makeFolder(options.frames, error)) return false;
    if (!options.dir.empty()) {
        fs::current_path(options.dir, code);
        if (code) {
            error = "cannot enter " + options.dir + ": " + code.message();
            return false;
        }
    }
    return true;
}

ExportPlan planOf(const RenderOptions& options) {
    ExportPlan plan;
    plan.kind = !options.video.empty()    ? ExportPlan::Kind::video
                : !options.frames.empty() ? ExportPlan::Kind::frames
                                          : ExportPlan::Kind::null;
    plan.target = !options.video.empty() ? options.video : options.frames;
    plan.force = options.force;
    plan.quality = options.quality;
    plan.sampleRate = options.audioRate;
    plan.fps = options.fps;
    plan.from = options.from;
    plan.to = options.to;
    plan.segment = options.segment;
    return plan;
}

// Every file this run may write is none of the files it reads (the show's
// archive and its tune, where the show finds them, and a join's pieces),
// whatever the paths say.
bool outputsAreNoInputs(const RenderOptions& options, std::string& error) {
    std::error_code code;
    std::vector<std::string> inputs = {
        options.archive.empty() ? fs::absolute(showFile(kArchiveName), code).string() : options.archive,
        fs::absolute(showFile(kTuneName), code).string()};
    inputs.insert(inputs.end(), options.pieces.begin(), options.pieces.end());
    std::vector<std::string> outputs = {options.rendererFile, options.video, options.join};
    for (const std::uint32_t t : options.times) outputs.push_back(framePath(options, t));
    if (!options.frames.empty())
        for (std::int64_t n = 0; n < frameCount(planOf(options)); ++n) outputs.push_back(frameFilePath(options.frames, n));
    for (const std::string& output : outputs)
        if (!output.empty() && !outputIsNoInput(output, inputs, error)) return false;
    return true;
}

bool writeRendererFile(const std::string& path, std::string& error) {
    const std::string text = std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
                             "\nversion: " + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + "\n";
    return writeFileAtomically(path, text.data(), text.size(), &error);
}

int renderStills(const RenderOptions& options) {
    ShowRenderer show;
    std::string error;
    if (!show.start(options.width, options.height, options.supersample, error))
        return error.empty() ? 1 : fail(error);
    if (!options.rendererFile.empty() && !writeRendererFile(options.rendererFile, error)) return fail(error);
    for (const std::uint32_t t : options.times) {
        show.pass(t);
        if (!picture::writePng(framePath(options, t), show.readRgb(), &error)) return fail(error);
    }
    return 0;
}

int renderExport(const RenderOptions& options) {
    return exportShow(planOf(options), options.width, options.height, options.supersample,
                      options.jobs > 0 ? options.jobs : usableCores());
}

}  // namespace

int main(int argc, char** argv) {
    holdFreedMemory();
    // A file that outgrows its limit fails its write like a full disk, and
    // is reported and removed, instead of the process being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    const int answered = cli::answerHelpOrVersion(kProgram, argc, argv);
    if (answered >= 0) return answered;
    RenderOptions options;
    std::string error;
    if (!parseRenderOptions(argc, argv, options, error)) return cli::usageError(kProgram, error);
    if (options.help) return cli::printUsage(kProgram);
    if (!resolvePaths(options, error) || !outputsAreNoInputs(options, error)) {
        removeEmptyFoldersMade();
        return fail(error);
    }
    if (!options.archive.empty()) setAssetArchive(options.archive.c_str());
    const int status = isJoin(options)     ? joinPieces(options.join, options.pieces, options.audioRate)
                       : isExport(options) ? renderExport(options)
                                           : renderStills(options);
    if (status != 0) removeEmptyFoldersMade();
    return status;
}
