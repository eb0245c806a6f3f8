#include "tools/render/VideoFile.h"

#include "tools/cli/CommandLine.h"
#include "tools/files/AtomicFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

constexpr int kIoBufferBytes = 1 << 16;
constexpr std::int64_t kAudioBitRate = 192000;

std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// What each quality asks of x264. One thread, or slices of each picture on
// threads of their own: both give the same bytes on every run. x264's frame
// threads (pictures side by side) were seen to give other bytes from run to
// run.
struct EncoderSettings {
    const char* preset;
    int sliceThreads;  // 0: one thread
};

constexpr EncoderSettings kEncoderSettings[] = {
    // The fastest preset: on two cores with a software GL the encoder must
    // fit in what rendering leaves idle (docs/PERFORMANCE.md).
    {"ultrafast", 0},  // draft
    {"veryfast", 2},   // good
    {"medium", 2},     // best
};

const EncoderSettings& encoderSettings(VideoQuality quality) {
    return kEncoderSettings[static_cast<int>(quality)];
}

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

// One B G R A pixel as a little-endian word: B in the low byte.
inline std::uint32_t word(const std::uint8_t* pixel) {
    std::uint32_t w;
    std::memcpy(&w, pixel, sizeof w);
    return w;
}

inline std::uint8_t luma(std::uint32_t p) {
    const int b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
    return static_cast<std::uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
}

// BT.601 limited range, as players expect of standard-definition video; each
// chroma sample from the mean of its 2 x 2 pixels. Reads B G R A bottom row
// first and writes the planes top row first. Width and height are even.
void bgraToI420(const std::uint8_t* bgra, int width, int height, std::uint8_t* const planes[], const int strides[]) {
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(width) * 4;
    for (int y = 0; y < height; y += 2) {
        const std::uint8_t* upper = bgra + (height - 1 - y) * stride;
        const std::uint8_t* lower = upper - stride;
        std::uint8_t* lumaUpper = planes[0] + static_cast<std::ptrdiff_t>(y) * strides[0];
        std::uint8_t* lumaLower = lumaUpper + strides[0];
        std::uint8_t* u = planes[1] + static_cast<std::ptrdiff_t>(y / 2) * strides[1];
        std::uint8_t* v = planes[2] + static_cast<std::ptrdiff_t>(y / 2) * strides[2];
        for (int x = 0; x < width; ++x) {
            lumaUpper[x] = luma(word(upper + x * 4));
            lumaLower[x] = luma(word(lower + x * 4));
        }
        for (int x = 0; x < width / 2; ++x) {
            const std::uint32_t a = word(upper + x * 8), b = word(upper + x * 8 + 4);
            const std::uint32_t c = word(lower + x * 8), d = word(lower + x * 8 + 4);
            // Each channel's sum of four fits in 10 bits of its own lane.
            const std::uint32_t evenLanes = (a & 0xFF00FF) + (b & 0xFF00FF) + (c & 0xFF00FF) + (d & 0xFF00FF);
            const std::uint32_t oddLanes =
                ((a >> 8) & 0xFF) + ((b >> 8) & 0xFF) + ((c >> 8) & 0xFF) + ((d >> 8) & 0xFF);
            const int blue = ((evenLanes & 0x3FF) + 2) >> 2;
            const int red = (((evenLanes >> 16) & 0x3FF) + 2) >> 2;
            const int green = (static_cast<int>(oddLanes) + 2) >> 2;
            u[x] = static_cast<std::uint8_t>(((-38 * red - 74 * green + 112 * blue + 128) >> 8) + 128);
            v[x] = static_cast<std::uint8_t>(((112 * red - 94 * green - 18 * blue + 128) >> 8) + 128);
        }
    }
}

}  // namespace

struct VideoFile::State {
    Output output;
    std::string shown;  // the file's name in messages
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    std::atomic<std::int64_t>* picturesOut = nullptr;  // video packets written
    std::int64_t pictures = 0;
    std::int64_t samples = 0;  // sample frames handed to the audio encoder
    int soundFill = 0;         // sample frames waiting in `sound`
    bool headerWritten = false;

    ~State() {
        av_packet_free(&packet);
        av_frame_free(&sound);
        av_frame_free(&picture);
        avcodec_free_context(&audio);
        avcodec_free_context(&video);
        if (format != nullptr) format->pb = nullptr;
        avformat_free_context(format);
        if (io != nullptr) av_freep(&io->buffer);
        avio_context_free(&io);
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
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            code = av_interleaved_write_frame(format, packet);
            if (code < 0) return writeFailed(code, error);
            if (codec == video) ++*picturesOut;
        }
        error = std::string("cannot encode ") + (codec == video ? "video" : "audio") + ": " + describe(code);
        return false;
    }

    // A failure of the file, not of an encoder: said as such, with its cause.
    bool writeFailed(int code, std::string& error) const {
        error = "cannot write " + shown + ": " + (output.failure != 0 ? std::strerror(output.failure) : describe(code));
        return false;
    }

    bool openVideo(const VideoSettings& settings, std::string& error) {
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (codec == nullptr) {
            error = "cannot encode video: this FFmpeg has no libx264";
            return false;
        }
        video = avcodec_alloc_context3(codec);
        video->width = settings.width;
        video->height = settings.height;
        video->time_base = AVRational{1, settings.fps};
        video->framerate = AVRational{settings.fps, 1};
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        video->gop_size = 2 * settings.fps;  // a key frame every two seconds, for seeking
        // Rendering on another thread overlaps the encoder in every quality.
        const EncoderSettings& encoder = encoderSettings(settings.quality);
        video->thread_count = 1;
        if (encoder.sliceThreads > 0) {
            video->thread_count = encoder.sliceThreads;
            video->thread_type = FF_THREAD_SLICE;
        }
        video->flags |= AV_CODEC_FLAG_BITEXACT;
        video->colorspace = AVCOL_SPC_SMPTE170M;
        video->color_primaries = AVCOL_PRI_SMPTE170M;
        video->color_trc = AVCOL_TRC_SMPTE170M;
        video->color_range = AVCOL_RANGE_MPEG;
        if (format->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        av_opt_set(video->priv_data, "preset", encoder.preset, 0);
        av_opt_set(video->priv_data, "crf", "18", 0);
        const int code = avcodec_open2(video, codec, nullptr);
        if (code < 0) {
            error = "cannot encode video: " + describe(code);
            return false;
        }
        videoStream = avformat_new_stream(format, nullptr);
        videoStream->time_base = video->time_base;
        avcodec_parameters_from_context(videoStream->codecpar, video);

        picture = av_frame_alloc();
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
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (codec == nullptr) {
            error = "cannot encode audio: this FFmpeg has no AAC encoder";
            return false;
        }
        audio = avcodec_alloc_context3(codec);
        audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        audio->sample_rate = settings.sampleRate;
        audio->bit_rate = kAudioBitRate;
        audio->time_base = AVRational{1, settings.sampleRate};
        audio->flags |= AV_CODEC_FLAG_BITEXACT;
        const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        av_channel_layout_copy(&audio->ch_layout, &stereo);
        if (format->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        av_opt_set(audio->priv_data, "aac_coder", "fast", 0);
        const int code = avcodec_open2(audio, codec, nullptr);
        if (code < 0) {
            error = "cannot encode audio: " + describe(code);
            return false;
        }
        audioStream = avformat_new_stream(format, nullptr);
        audioStream->time_base = audio->time_base;
        avcodec_parameters_from_context(audioStream->codecpar, audio);

        sound = av_frame_alloc();
        sound->format = AV_SAMPLE_FMT_FLTP;
        sound->sample_rate = settings.sampleRate;
        sound->nb_samples = audio->frame_size;
        av_channel_layout_copy(&sound->ch_layout, &stereo);
        if (av_frame_get_buffer(sound, 0) < 0) {
            error = "cannot encode audio: no memory for a frame";
            return false;
        }
        return true;
    }

    // Encodes the waiting samples, a short last frame included.
    bool flushSound(std::string& error) {
        if (soundFill == 0) return true;
        sound->nb_samples = soundFill;
        sound->pts = samples;
        samples += soundFill;
        soundFill = 0;
        return encode(audio, audioStream, sound, error);
    }
};

VideoFile::VideoFile() = default;
VideoFile::~VideoFile() = default;

bool VideoFile::open(const AtomicFile& file, const VideoSettings& settings, std::string& error) {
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
    s.io = avio_alloc_context(buffer, kIoBufferBytes, 1, &s.output, nullptr, writeToFd,
                              file.direct() ? nullptr : seekFd);
    if (s.io == nullptr) {
        av_free(buffer);
        error = "cannot write MP4: no memory";
        return false;
    }
    s.format->pb = s.io;
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;
    if (!s.openVideo(settings, error) || !s.openAudio(settings, error)) return false;
    s.packet = av_packet_alloc();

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
    const int code = avformat_write_header(s.format, &options);
    av_dict_free(&options);
    if (code < 0) return s.writeFailed(code, error);
    s.headerWritten = true;
    return true;
}

bool VideoFile::addPicture(const std::uint8_t* bgra, std::string& error) {
    State& s = *state_;
    if (av_frame_make_writable(s.picture) < 0) {
        error = "cannot encode video: no memory for a picture";
        return false;
    }
    bgraToI420(bgra, s.video->width, s.video->height, s.picture->data, s.picture->linesize);
    s.picture->pts = s.pictures++;
    return s.encode(s.video, s.videoStream, s.picture, error);
}

bool VideoFile::addSound(const float* left, const float* right, int count, std::string& error) {
    State& s = *state_;
    while (count > 0) {
        if (s.soundFill == 0 && av_frame_make_writable(s.sound) < 0) {
            error = "cannot encode audio: no memory for a frame";
            return false;
        }
        s.sound->nb_samples = s.audio->frame_size;
        const int n = std::min(count, s.audio->frame_size - s.soundFill);
        std::memcpy(reinterpret_cast<float*>(s.sound->data[0]) + s.soundFill, left, sizeof(float) * n);
        std::memcpy(reinterpret_cast<float*>(s.sound->data[1]) + s.soundFill, right, sizeof(float) * n);
        s.soundFill += n;
        left += n;
        right += n;
        count -= n;
        if (s.soundFill == s.audio->frame_size && !s.flushSound(error)) return false;
    }
    return true;
}

bool VideoFile::finish(std::string& error) {
    State& s = *state_;
    if (!s.flushSound(error) || !s.encode(s.video, s.videoStream, nullptr, error) ||
        !s.encode(s.audio, s.audioStream, nullptr, error))
        return false;
    const int code = av_write_trailer(s.format);
    avio_flush(s.io);
    if (code < 0 || s.io->error < 0) return s.writeFailed(code < 0 ? code : s.io->error, error);
    return true;
}
