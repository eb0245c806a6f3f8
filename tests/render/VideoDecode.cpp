/*
 * Decodes a whole video file into memory and measures how close two pictures are. decodeVideo
 * opens one decoder each for the best video and audio streams, then sends every packet of those
 * streams to its decoder; take collects what comes out, pictures as RGB and sound as the samples
 * of the first channel. Once the file ends, both decoders are drained.
 */
#include "tests/render/VideoDecode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <memory>

namespace {

struct Decoder {
    AVCodecContext* context = nullptr;
    int stream = -1;
    ~Decoder() { avcodec_free_context(&context); }
};

// On failure a context may already be allocated; the Decoder owns it and frees it when it goes out
// of scope.
bool openDecoder(AVFormatContext* format, AVMediaType type, Decoder& decoder) {
    const AVCodec* codec = nullptr;
    decoder.stream = av_find_best_stream(format, type, -1, -1, &codec, 0);
    if (decoder.stream < 0 || codec == nullptr) return false;
    decoder.context = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder.context, format->streams[decoder.stream]->codecpar);
    return avcodec_open2(decoder.context, codec, nullptr) >= 0;
}

picture::Image toRgb(const AVFrame* frame) {
    picture::Image image;
    image.width = frame->width;
    image.height = frame->height;
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    SwsContext* scaler =
        sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
                       frame->height, AV_PIX_FMT_RGB24, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    std::uint8_t* rows[1] = {image.rgb.data()};
    // Rows are packed without padding, three bytes a pixel, to match the size of the image's
    // buffer.
    const int strides[1] = {image.width * 3};
    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, rows, strides);
    sws_freeContext(scaler);
    return image;
}

void take(AVCodecContext* context, AVFrame* frame, DecodedVideo& out, bool video) {
    // One packet may yield no frame or several, so this reads until the decoder has none ready.
    while (avcodec_receive_frame(context, frame) == 0) {
        if (video) {
            out.pictures.push_back(toRgb(frame));
        } else {
            // Planar float keeps each channel in its own plane, so data[0] holds the first channel
            // alone. decodeVideo turns away other sample formats before this cast is reached.
            const float* samples = reinterpret_cast<const float*>(frame->data[0]);
            out.left.insert(out.left.end(), samples, samples + frame->nb_samples);
        }
        av_frame_unref(frame);
    }
}

}  // namespace

bool decodeVideo(const std::string& path, DecodedVideo& out, std::string& error) {
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(format, nullptr) < 0) {
        // A failed open leaves the pointer null and this does nothing; after a failed probe it
        // closes the input.
        avformat_close_input(&format);
        error = "cannot open " + path;
        return false;
    }
    Decoder video, audio;
    if (!openDecoder(format, AVMEDIA_TYPE_VIDEO, video) || !openDecoder(format, AVMEDIA_TYPE_AUDIO, audio) ||
        audio.context->sample_fmt != AV_SAMPLE_FMT_FLTP) {
        avformat_close_input(&format);
        error = "no H.264 video and float AAC audio in " + path;
        return false;
    }
    out = DecodedVideo{};
    out.videoCodec = video.context->codec->name;
    out.audioCodec = audio.context->codec->name;
    out.pixelFormat = av_get_pix_fmt_name(video.context->pix_fmt);
    out.sampleRate = audio.context->sample_rate;
    out.channels = audio.context->ch_layout.nb_channels;
    out.fps = av_q2d(format->streams[video.stream]->avg_frame_rate);

    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    while (av_read_frame(format, packet) >= 0) {
        Decoder& decoder = packet->stream_index == video.stream ? video : audio;
        if (packet->stream_index == video.stream || packet->stream_index == audio.stream) {
            avcodec_send_packet(decoder.context, packet);
            take(decoder.context, frame, out, &decoder == &video);
        }
        av_packet_unref(packet);
    }
    // A null packet tells a decoder that the input has ended. Without it, frames still held back
    // for reordering would be lost from the end.
    for (Decoder* decoder : {&video, &audio}) {
        avcodec_send_packet(decoder->context, nullptr);
        take(decoder->context, frame, out, decoder == &video);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&format);
    out.videoSeconds = out.fps > 0 ? out.pictures.size() / out.fps : 0;
    return true;
}

double psnr(const picture::Image& a, const picture::Image& b) {
    // Pictures of different sizes score 0, the value for no likeness.
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) return 0;
    double squares = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
        const double d = static_cast<double>(a.rgb[i]) - b.rgb[i];
        squares += d * d;
    }
    // Equal pictures would divide by zero below, so they get a fixed 99. For scale, every byte off
    // by 1 gives a mean square of 1 and about 48.1 dB.
    if (squares == 0) return 99;
    const double mse = squares / static_cast<double>(a.rgb.size());
    return 10 * std::log10(255.0 * 255.0 / mse);
}
