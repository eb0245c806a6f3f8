#include "tools/render/VideoFile.h"

#include "app/cli/CommandLine.h"
#include "tools/files/AtomicFile.h"
#include "tools/render/SoundEncoder.h"
#include "tools/render/VideoCodecs.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

constexpr int kIoBufferBytes = 1 << 16;

// Where the bytes go, how many went, and why the last write failed (0: it
// did not).
struct Output {
    int fd = -1;
    int failure = 0;
    std::atomic<std::int64_t>* bytes = nullptr;
};

int writeToFd(void* opaque, std::uint8_t* data, int size) {
    auto* output = static_cast<Output*>(opaque);
    if (writeAll(output->fd, data, static_cast<std::size_t>(size))) {
        *output->bytes += size;
        return size;
    }
    output->failure = errno;
    return AVERROR(errno);
}

std::int64_t seekFd(void* opaque, std::int64_t offset, int whence) {
    const int fd = static_cast<Output*>(opaque)->fd;
    if (whence == AVSEEK_SIZE) {
        struct stat info {};
        return fstat(fd, &info) == 0 ? info.st_size : AVERROR(errno);
    }
    const off_t at = lseek(fd, offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
}

}  // namespace

struct VideoFile::State {
    Output output;
    std::string shown;  // the file's name in messages
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* video = nullptr;  // null when the pictures come coded
    std::unique_ptr<SoundEncoder> sound;  // null without sound
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVRational frameTime{1, 30};
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
    std::atomic<std::int64_t>* picturesOut = nullptr;  // video packets written
    std::int64_t pictures = 0;

    ~State() {
        sound.reset();  // its thread first
        av_packet_free(&packet);
        av_frame_free(&picture);
        avcodec_free_context(&video);
        if (format != nullptr) format->pb = nullptr;
        avformat_free_context(format);
        if (io != nullptr) av_freep(&io->buffer);
        avio_context_free(&io);
    }

    bool globalHeader() const { return (format->oformat->flags & AVFMT_GLOBALHEADER) != 0; }

    // Writes one packet of `stream`, its times in `timeBase`.
    bool write(AVPacket* coded, AVStream* stream, AVRational timeBase, std::string& error) {
        av_packet_rescale_ts(coded, timeBase, stream->time_base);
        coded->stream_index = stream->index;
        const int code = av_interleaved_write_frame(format, coded);
        if (code < 0) return writeFailed(code, error);
        if (stream == videoStream) ++*picturesOut;
        return true;
    }

    // Sends a frame (null: end of stream) and writes every packet it gives.
    bool encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error) {
        int code = avcodec_send_frame(codec, frame);
        while (code >= 0) {
            code = avcodec_receive_packet(codec, packet);
            if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) return true;
            if (code < 0) break;
            // Every picture lasts one frame, the last one too: without it the
            // file would end a frame early.
            if (codec == video && packet->duration == 0) packet->duration = 1;
            if (!write(packet, stream, codec->time_base, error)) return false;
        }
        error = "cannot encode video: " + describeAvError(code);
        return false;
    }

    // A failure of the file, not of an encoder: said as such, with its cause.
    bool writeFailed(int code, std::string& error) const {
        error = "cannot write " + shown + ": " +
                (output.failure != 0 ? std::strerror(output.failure) : describeAvError(code));
        return false;
    }

    AVStream* addStream(AVRational timeBase) {
        AVStream* stream = avformat_new_stream(format, nullptr);
        if (stream != nullptr) stream->time_base = timeBase;
        return stream;
    }

    bool openVideo(const VideoSettings& settings, std::string& error) {
        video = openVideoEncoder(settings.width, settings.height, settings.fps, settings.quality, globalHeader(),
                                 error);
        if (video == nullptr) return false;
        videoStream = addStream(frameTime);
        picture = av_frame_alloc();
        if (videoStream == nullptr || picture == nullptr) {
            error = "cannot encode video: no memory";
            return false;
        }
        avcodec_parameters_from_context(videoStream->codecpar, video);
        picture->format = AV_PIX_FMT_YUV420P;
        picture->width = settings.width;
        picture->height = settings.height;
        if (av_frame_get_buffer(picture, 0) < 0) {
            error = "cannot encode video: no memory for a picture";
            return false;
        }
        return true;
    }

    bool openAudio(const VideoSettings& settings, std::string& error) {
        if (!settings.sound) return true;
        sound = std::make_unique<SoundEncoder>();
        if (!sound->open(settings.sampleRate, globalHeader(), error)) return false;
        audioStream = addStream(sound->codec().time_base);
        if (audioStream == nullptr) {
            error = "cannot encode audio: no memory";
            return false;
        }
        avcodec_parameters_from_context(audioStream->codecpar, &sound->codec());
        return true;
    }

    // Writes one coded packet of sound.
    SoundEncoder::Write soundWriter() {
        return [this](AVPacket* coded, std::string& error) {
            return write(coded, audioStream, sound->codec().time_base, error);
        };
    }
};

VideoFile::VideoFile() = default;
VideoFile::~VideoFile() = default;

bool VideoFile::openFile(const AtomicFile& file, std::string& error) {
    // Failures come back as results and reach the user as one line; the
    // libraries' own chatter stays off stderr.
    av_log_set_level(AV_LOG_QUIET);
    state_ = std::make_unique<State>();
    State& s = *state_;
    s.output.fd = file.fd();
    s.output.bytes = &bytes_;
    s.picturesOut = &picturesOut_;
    s.shown = file.path();
    // The muxer opens the file again by this name to read it back while it
    // moves the index to the front.
    const std::string reopen = file.reopenPath();
    if (avformat_alloc_output_context2(&s.format, nullptr, "mp4", reopen.c_str()) < 0 || s.format == nullptr) {
        error = "cannot write MP4: FFmpeg has no MP4 muxer";
        return false;
    }
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    // Without a seek function the muxer knows that the output cannot seek.
    s.io = buffer == nullptr ? nullptr
                             : avio_alloc_context(buffer, kIoBufferBytes, 1, &s.output, nullptr, writeToFd,
                                                  file.direct() ? nullptr : seekFd);
    s.packet = av_packet_alloc();
    if (s.io == nullptr || s.packet == nullptr) {
        if (s.io == nullptr) av_free(buffer);
        error = "cannot write MP4: no memory";
        return false;
    }
    s.format->pb = s.io;
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;
    return true;
}

bool VideoFile::writeHeader(const AtomicFile& file, const VideoSettings& settings, std::string& error) {
    State& s = *state_;
    AVDictionary* options = nullptr;
    // A stream that cannot seek gets a fragment from each key frame on, the
    // index of each before it.
    av_dict_set(&options, "movflags", file.direct() ? "+frag_keyframe+empty_moov+default_base_moof" : "+faststart",
                0);
    // The title, and the program with its version as the file's encoder
    // (the muxer writes "encoding_tool" there even in a bit-exact file);
    // no date, so that the same show gives the same bytes.
    av_dict_set(&s.format->metadata, "title", "Vrok Demosystem", 0);
    av_dict_set(&s.format->metadata, "encoding_tool", (std::string("vrok-render ") + cli::version()).c_str(), 0);
    if (!settings.comment.empty()) av_dict_set(&s.format->metadata, "comment", settings.comment.c_str(), 0);
    const int code = avformat_write_header(s.format, &options);
    av_dict_free(&options);
    return code >= 0 || s.writeFailed(code, error);
}

bool VideoFile::open(const AtomicFile& file, const VideoSettings& settings, std::string& error) {
    if (!openFile(file, error)) return false;
    state_->frameTime = AVRational{1, settings.fps};
    return state_->openVideo(settings, error) && state_->openAudio(settings, error) &&
           writeHeader(file, settings, error);
}

bool VideoFile::openCopying(const AtomicFile& file, const VideoSettings& settings, const AVCodecParameters& pictures,
                            std::string& error) {
    if (!openFile(file, error)) return false;
    State& s = *state_;
    s.frameTime = AVRational{1, settings.fps};
    s.videoStream = s.addStream(s.frameTime);
    if (s.videoStream == nullptr || avcodec_parameters_copy(s.videoStream->codecpar, &pictures) < 0) {
        error = "cannot write MP4: no memory";
        return false;
    }
    s.videoStream->codecpar->codec_tag = 0;  // the muxer's own for H.264
    return s.openAudio(settings, error) && writeHeader(file, settings, error);
}

bool VideoFile::addPicture(const std::uint8_t* yuv420, std::string& error) {
    State& s = *state_;
    if (av_frame_make_writable(s.picture) < 0) {
        error = "cannot encode video: no memory for a picture";
        return false;
    }
    const int width = s.video->width, height = s.video->height;
    const int widths[3] = {width, width / 2, width / 2}, heights[3] = {height, height / 2, height / 2};
    for (int plane = 0; plane < 3; ++plane) {
        for (int y = 0; y < heights[plane]; ++y, yuv420 += widths[plane])
            std::memcpy(s.picture->data[plane] + static_cast<std::ptrdiff_t>(y) * s.picture->linesize[plane], yuv420,
                        static_cast<std::size_t>(widths[plane]));
    }
    s.picture->pts = s.pictures++;
    return s.encode(s.video, s.videoStream, s.picture, error);
}

bool VideoFile::addCodedPicture(const CodedPicture& picture, std::string& error) {
    State& s = *state_;
    av_packet_unref(s.packet);
    s.packet->data = const_cast<std::uint8_t*>(picture.data);
    s.packet->size = picture.size;
    s.packet->pts = picture.pts;
    s.packet->dts = picture.dts;
    s.packet->duration = 1;
    s.packet->flags = picture.key ? AV_PKT_FLAG_KEY : 0;
    // The muxer copies a packet that is not its own before it keeps it.
    const bool written = s.write(s.packet, s.videoStream, s.frameTime, error);
    s.packet->data = nullptr;
    s.packet->size = 0;
    return written;
}

void VideoFile::startSound(SoundEncoder::Source source, int most) { state_->sound->start(std::move(source), most); }

bool VideoFile::addSoundBefore(std::int64_t samples, std::string& error) {
    State& s = *state_;
    return s.sound->takeBefore(samples, s.soundWriter(), error);
}

bool VideoFile::finish(std::string& error) {
    State& s = *state_;
    if (s.sound != nullptr && !s.sound->takeRest(s.soundWriter(), error)) return false;
    if (s.video != nullptr && !s.encode(s.video, s.videoStream, nullptr, error)) return false;
    const int code = av_write_trailer(s.format);
    avio_flush(s.io);
    if (code < 0 || s.io->error < 0) return s.writeFailed(code < 0 ? code : s.io->error, error);
    return true;
}
