/*
 * Pulls sound from a source on its own thread, cuts it into frames of the coder's size and queues
 * the coded packets for the thread that writes the file. Call open, then start, then takeBefore as
 * the file grows and takeRest at the end. The mutex guards the queue and the stop_, over_ and
 * failure_ fields, and one condition variable signals changes in both directions. The queue is
 * bounded, so a slow writer holds the coder back, and an empty one makes the writer wait.
 */
#include "tools/render/SoundEncoder.h"

#include "tools/render/VideoCodecs.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// How far the thread codes ahead: some six seconds at 44100 Hz.
constexpr std::size_t kMostCoded = 256;

}  // namespace

// The thread uses codec_ and coded_, so it is joined before either is freed. Setting stop_ also
// wakes a thread waiting on a full queue, which nobody would empty any more.
SoundEncoder::~SoundEncoder() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    for (AVPacket* packet : coded_) av_packet_free(&packet);
    avcodec_free_context(&codec_);
}

bool SoundEncoder::open(int sampleRate, bool globalHeader, std::string& error) {
    codec_ = openAudioEncoder(sampleRate, globalHeader, error);
    return codec_ != nullptr;
}

// Needs a successful open first, since the thread reads codec_ from the start.
void SoundEncoder::start(Source source, int most) {
    thread_ = std::thread([this, source = std::move(source), most] { run(source, most); });
}

// Waits while too many packets wait to be taken.
bool SoundEncoder::send(AVFrame* frame, std::string& error) {
    // One frame may yield no packet or several, so packets are received until the coder has no
    // more to give.
    int result = avcodec_send_frame(codec_, frame);
    while (result >= 0) {
        AVPacket* packet = av_packet_alloc();
        result = packet == nullptr ? AVERROR(ENOMEM) : avcodec_receive_packet(codec_, packet);
        if (result < 0) {
            av_packet_free(&packet);
            break;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || coded_.size() < kMostCoded; });
        // Returns false with `error` left empty: being stopped is not a failure.
        if (stop_) {
            av_packet_free(&packet);
            return false;
        }
        coded_.push_back(packet);
        changed_.notify_all();
    }
    // EAGAIN means the coder wants another frame, EOF that it is drained after the null frame.
    // Both are the normal end of the loop.
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
    error = "cannot encode audio: " + describeAvError(result);
    return false;
}

// The source's sound in frames of the coder's size, the last one short.
void SoundEncoder::run(const Source& source, int most) {
    std::vector<float> left(static_cast<std::size_t>(most)), right(left.size());
    AVFrame* frame = av_frame_alloc();
    std::string error = frame == nullptr ? "cannot encode audio: no memory for a frame" : "";
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    std::int64_t samples = 0;  // sample frames sent
    int fill = 0;              // sample frames in `frame`
    bool going = error.empty();
    while (going) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) break;
        }
        const int got = source(left.data(), right.data(), most);
        for (int at = 0; at < got && going;) {
            if (fill == 0) {
                frame->format = AV_SAMPLE_FMT_FLTP;
                frame->sample_rate = codec_->sample_rate;
                frame->nb_samples = codec_->frame_size;
                av_channel_layout_copy(&frame->ch_layout, &stereo);
                if (av_frame_get_buffer(frame, 0) < 0) {
                    error = "cannot encode audio: no memory for a frame";
                    going = false;
                    break;
                }
            }
            // The source's portions need not match the coder's frames. With a frame_size of 1024
            // and 735 samples a call, the second call gives 289 to finish the first frame and 446
            // to begin the next.
            const int n = std::min(got - at, codec_->frame_size - fill);
            std::memcpy(reinterpret_cast<float*>(frame->data[0]) + fill, left.data() + at, sizeof(float) * n);
            std::memcpy(reinterpret_cast<float*>(frame->data[1]) + fill, right.data() + at, sizeof(float) * n);
            fill += n;
            at += n;
            if (fill == codec_->frame_size) {
                frame->pts = samples;
                samples += fill;
                fill = 0;
                going = send(frame, error);
                // Drops this buffer, which the coder may still hold, and clears the fields; that
                // is why each frame is set up afresh when fill is 0.
                av_frame_unref(frame);
            }
        }
        if (got == 0 && going) {
            // A short last frame, then the coder's own end.
            if (fill > 0) {
                frame->nb_samples = fill;
                frame->pts = samples;
                going = send(frame, error);
            }
            // The result can be ignored, as a failure leaves its reason in `error`, which is
            // published below.
            if (going) send(nullptr, error);
            break;
        }
    }
    av_frame_free(&frame);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        failure_ = error;
        over_ = true;
    }
    changed_.notify_all();
}

bool SoundEncoder::takeBefore(std::int64_t samples, const Write& write, std::string& error) {
    for (;;) {
        AVPacket* packet = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return over_ || !coded_.empty(); });
            // Empty here implies over_. Packets coded before a failure are thus handed out first,
            // and the failure is reported after them.
            if (coded_.empty()) {
                if (!failure_.empty()) error = failure_;
                return failure_.empty();
            }
            // The packet stays queued for a later call with a higher limit.
            if (coded_.front()->pts >= samples) return true;
            packet = coded_.front();
            coded_.pop_front();
        }
        // Wakes a coder waiting for room. The lock is already released, so coding goes on during
        // the write.
        changed_.notify_all();
        const bool written = write(packet, error);
        av_packet_free(&packet);
        if (!written) return false;
    }
}

bool SoundEncoder::takeRest(const Write& write, std::string& error) {
    return takeBefore(INT64_MAX, write, error);
}
