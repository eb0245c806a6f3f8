/*
 * Runs a worker process as a loop over two pipes: start the renderer, reply once, then turn each
 * command into one drawn frame and one reply. Messages are raw structs, so both ends must have the
 * same layout, as a fork ensures. Start-up and file errors leave through failWith(), which replies
 * before exiting.
 */
#include "tools/render/FrameWorker.h"

#include "tools/render/FrameDrawer.h"
#include "tools/render/Png.h"
#include "tools/render/ShowRenderer.h"
#include "tools/render/Yuv420.h"

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool writeWhole(int fd, const void* data, std::size_t size) {
    // One write, retried only when a signal interrupted it before any byte went out; a short count
    // is a failure, since sending the rest separately would break the one-piece rule.
    ssize_t n = 0;
    do n = write(fd, data, size);
    while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(size);
}

bool readWhole(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    for (std::size_t got = 0; got < size;) {
        // A pipe may hand over a message in parts, so reading goes on until `size` bytes are in;
        // end of file, even midway, gives false.
        const ssize_t n = read(fd, bytes + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

void send(int fd, const WorkerReply& reply) {
    if (!sendMessage(fd, reply)) _exit(1);
}

[[noreturn]] void failWith(int replies, const std::string& reason) {
    WorkerReply reply;
    reply.kind = WorkerReply::failed;
    // The reply starts zeroed and its last byte is not written here, so a longer reason is cut but
    // stays terminated.
    std::strncpy(reply.reason, reason.c_str(), sizeof reply.reason - 1);
    send(replies, reply);
    _exit(1);
}

// The exporting process says when to stop (its commands end): the signals
// a terminal sends to both are its to answer. Should it die, so does this.
void followParent(int parent) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_IGN);
    std::signal(SIGPIPE, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before the prctl call sends no signal; by then this process has another
    // parent, and the id gives that away.
    if (getppid() != parent) _exit(1);
}

}  // namespace

bool sendMessage(int fd, const WorkerCommand& command) { return writeWhole(fd, &command, sizeof command); }
bool sendMessage(int fd, const WorkerReply& reply) { return writeWhole(fd, &reply, sizeof reply); }
bool receiveMessage(int fd, WorkerCommand& command) { return readWhole(fd, &command, sizeof command); }

bool receiveMessage(int fd, WorkerReply& reply) {
    if (!readWhole(fd, &reply, sizeof reply)) return false;
    reply.reason[sizeof reply.reason - 1] = '\0';
    return true;
}

void runFrameWorker(const WorkerJob& job, int commands, int replies) {
    followParent(job.parent);
    // The software GL's rasterizer threads, shared out among the workers
    // (unless the user set them).
    if (job.rasterThreads > 0 && std::getenv("LP_NUM_THREADS") == nullptr)
        setenv("LP_NUM_THREADS", std::to_string(job.rasterThreads).c_str(), 1);
    ShowRenderer show;
    std::string error;
    if (!show.start(job.width, job.height, job.supersample, error)) failWith(replies, error);
    FrameDrawer drawer(show, job.plan);
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(job.width) * job.height * 4);
    send(replies, WorkerReply{});

    WorkerCommand command;
    while (receiveMessage(commands, command)) {
        drawer.draw(command.frame);
        WorkerReply reply;
        reply.kind = WorkerReply::drawn;
        reply.frame = command.frame;
        show.readBgra(bgra.data());
        if (job.plan.kind == ExportPlan::Kind::video) {
            // Slots lie end to end: slot 2 starts 2 * slotBytes in. The reply follows the
            // conversion, so the picture is whole when the parent hears of it.
            bgraToYuv420(bgra.data(), job.width, job.height, job.slots + command.slot * job.slotBytes);
        } else if (job.plan.kind == ExportPlan::Kind::frames) {
            const std::string path = frameFilePath(job.plan.target, command.frame);
            if (!picture::writePng(path, bgraToRgb(bgra.data(), job.width, job.height), &error)) failWith(replies, error);
            struct stat info {};
            if (stat(path.c_str(), &info) == 0) reply.bytes = info.st_size;
        }
        send(replies, reply);
    }
    _exit(0);
}
