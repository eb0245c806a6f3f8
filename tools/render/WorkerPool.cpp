#include "tools/render/WorkerPool.h"

#include "tools/render/FrameSchedule.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <csignal>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

constexpr int kPollMs = 100;
// How long workers that were told to stop may take to finish their frame.
constexpr auto kStopGrace = std::chrono::seconds(3);

void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// A command to a worker that may have gone: its end of the pipe closed makes
// the write fail, and raises no SIGPIPE here (that signal still ends the
// process as it always did when the video's own pipe closes).
bool sendQuietly(int fd, const WorkerCommand& command) {
    sigset_t pipeSignal, before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    const bool sent = sendMessage(fd, command);
    if (!sent && errno == EPIPE) {
        const timespec now{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return sent;
}

}  // namespace

// What the encoder's thread and this one share, under `mutex`.
struct WorkerPool::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::int32_t> filled;  // per frame: its slot once drawn, else -1
    std::vector<std::int32_t> free;    // slots nobody holds
    std::int64_t taken = 0;            // frames the encoder has taken
    bool abandoned = false;
    bool failed = false;
    std::string error;
    int wake[2] = {-1, -1};  // the encoder's thread tells the loop that it took a frame
};

WorkerPool::~WorkerPool() {
    endWorkers(false);
    if (slots_ != nullptr) munmap(slots_, slotsBytes_);
}

bool WorkerPool::start(const WorkerJob& job, int workers, std::int64_t window, std::int64_t chunk,
                       std::string& error) {
    job_ = job;
    job_.parent = static_cast<int>(getpid());
    window_ = window;
    chunk_ = chunk;
    if (job_.slotBytes > 0) {
        slotsBytes_ = job_.slotBytes * static_cast<std::size_t>(window_);
        void* memory = mmap(nullptr, slotsBytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) {
            error = std::string("cannot share memory with the workers: ") + std::strerror(errno);
            slotsBytes_ = 0;
            return false;
        }
        slots_ = static_cast<std::uint8_t*>(memory);
        job_.slots = slots_;
    }
    // What stdio holds is written once, not once more by every worker.
    std::fflush(nullptr);
    std::vector<int> ours;
    for (int w = 0; w < workers; ++w)
        if (!forkWorker(ours, error)) return false;
    return true;
}

bool WorkerPool::forkWorker(std::vector<int>& ours, std::string& error) {
    int commands[2] = {-1, -1}, replies[2] = {-1, -1};
    if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(replies, O_CLOEXEC) != 0) {
        error = std::string("cannot start a worker: ") + std::strerror(errno);
        for (int* end : {&commands[0], &commands[1], &replies[0], &replies[1]}) closeFd(*end);
        return false;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // The other workers' pipes stay theirs: each sees its own end only.
        for (const int fd : ours) close(fd);
        close(commands[1]);
        close(replies[0]);
        runFrameWorker(job_, commands[0], replies[1]);
    }
    close(commands[0]);
    close(replies[1]);
    if (pid < 0) {
        error = std::string("cannot start a worker: ") + std::strerror(errno);
        close(commands[1]);
        close(replies[0]);
        return false;
    }
    Worker worker;
    worker.pid = pid;
    worker.commands = commands[1];
    worker.replies = replies[0];
    workers_.push_back(worker);
    ours.push_back(commands[1]);
    ours.push_back(replies[0]);
    return true;
}

std::string WorkerPool::endedWhy(Worker& worker) {
    int status = 0;
    const pid_t ended = waitpid(worker.pid, &status, 0);
    worker.pid = -1;
    if (ended < 0) return "a worker has gone";
    if (WIFSIGNALED(status)) return std::string("a worker was ended by ") + strsignal(WTERMSIG(status));
    return "a worker ended with status " + std::to_string(WEXITSTATUS(status));
}

void WorkerPool::countLastFrames(Worker& worker) {
    pollfd ready{worker.replies, POLLIN, 0};
    WorkerReply reply;
    while (worker.replies >= 0 && poll(&ready, 1, 0) == 1 && (ready.revents & POLLIN) != 0 &&
           receiveMessage(worker.replies, reply)) {
        if (reply.kind == WorkerReply::drawn && slots_ == nullptr) {
            ++done_;
            bytes_ += reply.bytes;
        }
    }
}

void WorkerPool::endWorkers(bool orderly) {
    // Told to stop (their commands end), workers finish the frame they
    // draw, which still counts; those that take too long, or when there is
    // no time, are killed.
    for (Worker& worker : workers_) closeFd(worker.commands);
    const auto deadline = std::chrono::steady_clock::now() + (orderly ? kStopGrace : std::chrono::seconds(0));
    for (Worker& worker : workers_) {
        if (worker.pid < 0) continue;
        int status = 0;
        while (waitpid(worker.pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(worker.pid, SIGKILL);
                waitpid(worker.pid, &status, 0);
                break;
            }
            if (orderly) countLastFrames(worker);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (orderly) countLastFrames(worker);
        worker.pid = -1;
    }
    for (Worker& worker : workers_) closeFd(worker.replies);
}

// The encoder's thread: the pictures in order, as they come, until `take`
// refuses one (`shared.failed`) or the run is abandoned.
void WorkerPool::takeInOrder(Shared& shared, const Take& take, std::int64_t total) {
    for (std::int64_t frame = 0; frame < total; ++frame) {
        std::int32_t slot = -1;
        {
            std::unique_lock<std::mutex> lock(shared.mutex);
            shared.changed.wait(lock, [&] { return shared.abandoned || shared.filled[frame] >= 0; });
            if (shared.abandoned) return;
            slot = shared.filled[frame];
        }
        std::string why;
        const bool ok = take(frame, slots_ + static_cast<std::size_t>(slot) * job_.slotBytes, why);
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            if (ok) {
                shared.free.push_back(slot);
                shared.taken = frame + 1;
            } else {
                shared.failed = true;
                shared.error = why;
            }
        }
        const char byte = 0;
        (void)!write(shared.wake[1], &byte, 1);
        if (!ok) return;
    }
}

// Hands out what may be drawn now, the earliest frame first (under the lock).
void WorkerPool::handOut(FrameSchedule& schedule, Shared& shared) {
    std::vector<int> idle;
    for (std::size_t w = 0; w < workers_.size(); ++w)
        if (workers_[w].ready && !workers_[w].busy) idle.push_back(static_cast<int>(w));
    for (int w; (w = schedule.pick(idle)) >= 0;) {
        Worker& worker = workers_[static_cast<std::size_t>(w)];
        WorkerCommand command;
        command.frame = schedule.take(w);
        if (slots_ != nullptr) {
            command.slot = shared.free.back();
            shared.free.pop_back();
        }
        idle.erase(std::find(idle.begin(), idle.end(), w));
        // A worker that has gone shows at its replies' end.
        if (!sendQuietly(worker.commands, command)) continue;
        worker.busy = true;
        worker.frame = command.frame;
        worker.slot = command.slot;
    }
}

// What the workers whose replies `watched` shows ready have said; false
// with the reason when one failed or has gone.
bool WorkerPool::readReplies(const std::vector<pollfd>& watched, Shared& shared, std::string& error) {
    for (std::size_t w = 0; w < workers_.size(); ++w) {
        if ((watched[w + 1].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
        Worker& worker = workers_[w];
        WorkerReply reply;
        if (!receiveMessage(worker.replies, reply)) {
            error = endedWhy(worker);
            return false;
        }
        if (reply.kind == WorkerReply::failed) {
            error = reply.reason;
            return false;
        }
        if (reply.kind == WorkerReply::ready) {
            worker.ready = true;
            continue;
        }
        worker.busy = false;
        bytes_ += reply.bytes;
        if (slots_ == nullptr) {
            ++done_;
            continue;
        }
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.filled[static_cast<std::size_t>(worker.frame)] = worker.slot;
        shared.changed.notify_all();
    }
    return true;
}

WorkerPool::Outcome WorkerPool::run(const Take& take, const Report& report, const volatile std::sig_atomic_t& stop,
                                    std::string& error) {
    const std::int64_t total = frameCount(job_.plan);
    const bool inOrder = slots_ != nullptr;
    FrameSchedule schedule(total, static_cast<int>(workers_.size()), chunk_, inOrder ? window_ : 0);
    Shared shared;
    if (pipe2(shared.wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot run the workers: ") + std::strerror(errno);
        return Outcome::failed;
    }
    shared.filled.assign(static_cast<std::size_t>(inOrder ? total : 0), -1);
    for (std::int32_t s = 0; inOrder && s < window_; ++s) shared.free.push_back(s);
    std::thread encoder;
    if (inOrder) encoder = std::thread([&] { takeInOrder(shared, take, total); });

    Outcome outcome = Outcome::done;
    std::vector<pollfd> watched;
    for (std::int64_t seenTaken = 0;;) {
        {
            std::lock_guard<std::mutex> lock(shared.mutex);
            if (shared.failed) {
                error = shared.error;
                outcome = Outcome::failed;
                break;
            }
            for (; seenTaken < shared.taken; ++seenTaken) schedule.consumed();
            if (inOrder) done_ = shared.taken;
            handOut(schedule, shared);
        }
        report(done_, bytes_);
        if (done_ == total) break;
        if (stop != 0) {
            outcome = Outcome::stopped;
            break;
        }
        watched.assign(1, {shared.wake[0], POLLIN, 0});
        for (const Worker& worker : workers_) watched.push_back({worker.replies, POLLIN, 0});
        if (poll(watched.data(), watched.size(), kPollMs) < 0 && errno != EINTR) {
            error = std::string("cannot wait for the workers: ") + std::strerror(errno);
            outcome = Outcome::failed;
            break;
        }
        char drained[64];
        while (read(shared.wake[0], drained, sizeof drained) > 0) {
        }
        if (!readReplies(watched, shared, error)) {
            outcome = Outcome::failed;
            break;
        }
    }
    {
        std::lock_guard<std::mutex> lock(shared.mutex);
        shared.abandoned = true;
    }
    shared.changed.notify_all();
    if (encoder.joinable()) encoder.join();
    closeFd(shared.wake[0]);
    closeFd(shared.wake[1]);
    endWorkers(true);
    return outcome;
}
