// A bounded hand-over of frame buffers between two threads: the renderer
// takes an empty buffer, fills it and passes it on; the consumer takes the
// filled one, uses it and gives it back. The buffers are made once; the
// queue never allocates while frames flow.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

struct Frame {
    std::vector<std::uint8_t> pixels;
    std::int64_t index = 0;  // frame number from the start of the export
    std::uint32_t t = 0;     // music time in ms
};

class FrameQueue {
public:
    FrameQueue(int buffers, std::size_t bytes) : frames_(static_cast<std::size_t>(buffers)) {
        for (Frame& frame : frames_) {
            frame.pixels.resize(bytes);
            empty_.push_back(&frame);
        }
    }

    // The next empty buffer, or null once the queue is closed.
    Frame* takeEmpty() { return take(empty_); }
    void passFilled(Frame* frame) { give(filled_, frame); }
    // The next filled buffer in order, or null once the queue is closed and
    // (unless abandoned) drained.
    Frame* takeFilled() { return take(filled_); }
    void giveBack(Frame* frame) { give(empty_, frame); }

    // No more frames will come; the consumer still gets those passed.
    void close() { stop(false); }
    // Both sides stop at once; frames not yet taken are dropped.
    void abandon() { stop(true); }

private:
    Frame* take(std::deque<Frame*>& from) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return abandoned_ || !from.empty() || closed_; });
        if (abandoned_ || from.empty()) return nullptr;
        Frame* frame = from.front();
        from.pop_front();
        return frame;
    }

    void give(std::deque<Frame*>& to, Frame* frame) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            to.push_back(frame);
        }
        changed_.notify_all();
    }

    void stop(bool abandon) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closed_ = true;
            abandoned_ = abandoned_ || abandon;
        }
        changed_.notify_all();
    }

    std::vector<Frame> frames_;
    std::deque<Frame*> empty_;
    std::deque<Frame*> filled_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool closed_ = false;
    bool abandoned_ = false;
};
