#include "tools/render/VideoCodecs.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::int64_t kAudioBitRate = 192000;

// x264's preset for each quality. Frame threads give the same bytes on
// every run, as one thread does; slices of each picture on threads of their
// own would too, but two of them (what good and best had) left an export on
// many cores waiting for its encoder (docs/PERFORMANCE.md).
constexpr const char* kPresets[] = {
    "ultrafast",  // draft: on two cores with a software GL the encoder must fit
                  // in what rendering leaves idle (docs/PERFORMANCE.md)
    "veryfast",   // good
    "medium",     // best
};

AVCodecContext* failed(AVCodecContext*& codec, std::string& error, const std::string& why) {
    avcodec_free_context(&codec);
    error = why;
    return nullptr;
}

}  // namespace

int encoderThreads(int width, int height) {
    const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
    const std::int64_t eighth = 1920 * 1080 / 8;
    return static_cast<int>(std::clamp<std::int64_t>((pixels + eighth - 1) / eighth, 1, kMostEncoderThreads));
}

std::string describeAvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

AVCodecContext* openVideoEncoder(int width, int height, int fps, VideoQuality quality, bool globalHeader,
                                 std::string& error) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (codec == nullptr) {
        error = "cannot encode video: this FFmpeg has no libx264";
        return nullptr;
    }
    AVCodecContext* video = avcodec_alloc_context3(codec);
    if (video == nullptr) return failed(video, error, "cannot encode video: no memory");
    video->width = width;
    video->height = height;
    video->time_base = AVRational{1, fps};
    video->framerate = AVRational{fps, 1};
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    video->gop_size = 2 * fps;  // a key frame every two seconds, for seeking
    video->thread_count = encoderThreads(width, height);
    video->thread_type = FF_THREAD_FRAME;
    video->flags |= AV_CODEC_FLAG_BITEXACT;
    video->colorspace = AVCOL_SPC_SMPTE170M;
    video->color_primaries = AVCOL_PRI_SMPTE170M;
    video->color_trc = AVCOL_TRC_SMPTE170M;
    video->color_range = AVCOL_RANGE_MPEG;
    if (globalHeader) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(video->priv_data, "preset", kPresets[static_cast<int>(quality)], 0);
    av_opt_set(video->priv_data, "crf", "18", 0);
    const int code = avcodec_open2(video, codec, nullptr);
    if (code < 0) return failed(video, error, "cannot encode video: " + describeAvError(code));
    return video;
}

AVCodecContext* openAudioEncoder(int sampleRate, bool globalHeader, std::string& error) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (codec == nullptr) {
        error = "cannot encode audio: this FFmpeg has no AAC encoder";
        return nullptr;
    }
    AVCodecContext* audio = avcodec_alloc_context3(codec);
    if (audio == nullptr) return failed(audio, error, "cannot encode audio: no memory");
    audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
    audio->sample_rate = sampleRate;
    audio->bit_rate = kAudioBitRate;
    audio->time_base = AVRational{1, sampleRate};
    audio->flags |= AV_CODEC_FLAG_BITEXACT;
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&audio->ch_layout, &stereo);
    if (globalHeader) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(audio->priv_data, "aac_coder", "fast", 0);
    const int code = avcodec_open2(audio, codec, nullptr);
    if (code < 0) return failed(audio, error, "cannot encode audio: " + describeAvError(code));
    return audio;
}
