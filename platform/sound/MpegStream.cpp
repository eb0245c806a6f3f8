// MPEG audio streams of the real sound back end, decoded by libmpg123 on
// SDL's audio thread straight to 16-bit stereo at the device rate (mono
// doubled, other rates resampled by libmpg123). The open mode is accepted
// and ignored: a stream is always decoded from its file, played once. The
// file is opened as a data file: without blocking, and only when regular.
#include "platform/DataFile.h"
#include "platform/Sound.h"
#include "platform/sound/AudioOut.h"

#include <mpg123.h>

#include <cstdio>

struct FSOUND_STREAM {
    DataFile file;  // read by the decoder, which leaves it open
    mpg123_handle* decoder = nullptr;
    sound::Playhead head;
};

namespace {

std::size_t renderStream(void* source, std::int16_t* out, std::size_t frames) {
    auto* stream = static_cast<FSOUND_STREAM*>(source);
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    const std::size_t wanted = frames * 2 * sizeof(std::int16_t);
    std::size_t total = 0;
    int idle = 0;  // reads in a row that gave nothing
    while (total < wanted && idle < 3) {
        std::size_t got = 0;
        const int result = mpg123_read(stream->decoder, bytes + total, wanted - total, &got);
        total += got;
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;  // done, or a broken stream
        idle = got == 0 ? idle + 1 : 0;
    }
    return total / (2 * sizeof(std::int16_t));
}

// A decoder that gives only 16-bit stereo at `rate`, quietly.
mpg123_handle* newDecoder(long rate) {
    static const bool ready = mpg123_init() == MPG123_OK;
    if (!ready) return nullptr;
    mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
    if (decoder == nullptr) return nullptr;
    const bool configured = mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0) == MPG123_OK &&
                            mpg123_format_none(decoder) == MPG123_OK &&
                            mpg123_format(decoder, rate, MPG123_STEREO, MPG123_ENC_SIGNED_16) == MPG123_OK;
    if (!configured) {
        mpg123_delete(decoder);
        return nullptr;
    }
    return decoder;
}

// Decodes `file` up to its first frame: false when it holds no MPEG audio
// that can come out in the asked format.
bool openDecoder(mpg123_handle* decoder, const DataFile& file) {
    if (mpg123_open_fd(decoder, file.descriptor()) != MPG123_OK) return false;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(decoder, &rate, &channels, &encoding) == MPG123_OK) return true;
    mpg123_close(decoder);
    return false;
}

}  // namespace

FSOUND_STREAM* FSOUND_Stream_OpenMpeg(const char* fileName, unsigned int) {
    auto* stream = new FSOUND_STREAM;
    stream->decoder = stream->file.open(fileName) ? newDecoder(sound::deviceRate()) : nullptr;
    if (stream->decoder == nullptr || !openDecoder(stream->decoder, stream->file)) {
        if (stream->decoder != nullptr) mpg123_delete(stream->decoder);
        delete stream;
        return nullptr;
    }
    return stream;
}

int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream) {
    if (stream == nullptr || !sound::deviceOpen()) return -1;
    sound::stopSource(stream);  // off the audio thread before it is rewound
    if (mpg123_seek(stream->decoder, 0, SEEK_SET) < 0) return -1;
    if (!sound::startSource(stream, renderStream, &stream->head)) return -1;
    return channel < 0 ? 0 : channel;
}

signed char FSOUND_Stream_Stop(FSOUND_STREAM* stream) {
    if (stream == nullptr) return 0;
    sound::stopSource(stream);
    return 1;
}

signed char FSOUND_Stream_Close(FSOUND_STREAM* stream) {
    if (stream == nullptr) return 0;
    sound::stopSource(stream);
    mpg123_close(stream->decoder);
    mpg123_delete(stream->decoder);
    delete stream;
    return 1;
}

int FSOUND_Stream_GetTime(FSOUND_STREAM* stream) {
    if (stream == nullptr) return 0;
    return static_cast<int>(sound::heardMs(stream->head));
}
