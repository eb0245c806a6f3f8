// The audio device of the sound back end in the browser: Web Audio, through
// the page's audio context (made in the click that started the show, as
// browsers require). The page's script node asks for blocks of 16-bit
// stereo frames on the main thread; each is rendered here by the playing
// source and handed over with the context time at which it will sound.
// The song time is the frame being heard: the output's own timestamp,
// which includes the output latency, placed in the block playing then. An
// output that never started refuses to play: the tune then cannot start,
// and the show runs on its silent clock.
//
// For a still frame there is no device at all: the silent clock stands in
// for it, and the song time is whatever it is set to.
//
// Everything here runs on the browser's main thread, the program's one
// thread, so nothing is locked.
#include "platform/sound/AudioOut.h"
#include "platform/web/WebBackend.h"

#include <emscripten.h>

#include <cstring>
#include <vector>

namespace sound {
namespace {

struct Device {
    bool open = false;
    int rate = 44100;
    int bufferMs = 200;
    std::uint64_t blockFrames = 0;
    void* source = nullptr;
    RenderFn render = nullptr;
    Playhead* head = nullptr;
    std::uint64_t rendered = 0;  // by the source started last
    std::vector<std::int16_t> block;
};

Device device;

struct Silent {
    bool on = false;
    std::uint32_t ms = 0;
};

Silent silent;

// Opens the page's device for `rate` and `frames` a block; the rate the
// context really runs at, or 0 when there is no audio.
EM_JS(int, pageAudioOpen, (int rate, int frames), {
    return Module.vrokAudio ? Module.vrokAudio.open(rate, frames) : 0;
});
// Whether the device does as asked: an output that never started refuses
// to play.
EM_JS(int, pageAudioPlay, (int playing), {
    return Module.vrokAudio && Module.vrokAudio.play(!!playing) ? 1 : 0;
});
EM_JS(void, pageAudioClose, (), {
    if (Module.vrokAudio) Module.vrokAudio.close();
});
// Frames heard of those handed since the last play(true).
EM_JS(double, pageAudioHeardFrames, (), {
    return Module.vrokAudio ? Module.vrokAudio.heardFrames() : 0;
});

void setSource(void* source, RenderFn render, Playhead* head, std::uint64_t startFrames = 0) {
    device.source = source;
    device.render = render;
    device.head = head;
    if (head) *head = playheadFrom(startFrames, device.rate);
    if (source) device.rendered = 0;
}

}  // namespace

bool setBufferLength(int bufferMs) {
    if (device.open || bufferMs <= 0) return false;
    device.bufferMs = bufferMs;
    return true;
}

bool openDevice(int mixRate) {
    if (device.open) return true;
    if (mixRate < 8000 || mixRate > 192000) return false;
    // The page's script node takes blocks of a power of two from 256 to
    // 16384 frames; it asks for the next while the one before plays, so
    // a block that spans a few slow frames of the picture keeps the sound
    // whole.
    const int frames = silent.on ? 0 : 4 * deviceBufferFrames(mixRate, device.bufferMs);
    if (!silent.on) {
        const int rate = pageAudioOpen(mixRate, frames);
        if (rate <= 0) return false;
        mixRate = rate;
    }
    device.open = true;
    device.rate = mixRate;
    device.blockFrames = static_cast<std::uint64_t>(frames);
    device.block.assign(static_cast<std::size_t>(frames) * 2, 0);
    return true;
}

void closeDevice() {
    if (!device.open) return;
    if (!silent.on) pageAudioClose();
    device = Device{};
}

bool deviceOpen() { return device.open; }

int deviceRate() { return device.rate; }

std::uint64_t deviceBlockFrames() { return device.open ? device.blockFrames : 0; }

bool startSource(void* source, RenderFn render, Playhead* head, std::uint64_t startFrames) {
    if (!device.open || source == nullptr) return false;
    setSource(source, render, head, startFrames);
    if (!silent.on && pageAudioPlay(1) == 0) {
        setSource(nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

void stopSource(const void* source) {
    if (!device.open || source == nullptr || device.source != source) return;
    setSource(nullptr, nullptr, nullptr);
    if (!silent.on) pageAudioPlay(0);
}

std::uint32_t heardMs(Playhead& head) {
    if (silent.on) return silent.ms;
    if (!device.open || head.handedFrames == 0) return head.heardMs;
    auto heard = static_cast<std::uint64_t>(pageAudioHeardFrames());
    if (heard > head.handedFrames) heard = head.handedFrames;
    return noteHeard(head, heard, device.rate);
}

std::uint64_t renderedFrames() { return device.rendered; }

}  // namespace sound

namespace webbackend {

void useSilentClock(std::uint32_t ms) {
    sound::silent.on = true;
    sound::silent.ms = ms;
}

bool silentClock() { return sound::silent.on; }

}  // namespace webbackend

// Called by the page's script node: renders `frames` frames of the playing
// source (silence after its end, or when nothing plays) and returns where
// they are, as interleaved 16-bit stereo.
extern "C" EMSCRIPTEN_KEEPALIVE const std::int16_t* vrokAudioRender(int frames) {
    using sound::device;
    if (frames <= 0) return nullptr;
    const auto count = static_cast<std::size_t>(frames);
    if (device.block.size() < count * 2) device.block.assign(count * 2, 0);
    std::int16_t* out = device.block.data();
    std::size_t written = device.render ? device.render(device.source, out, count) : 0;
    if (written > count) written = count;
    device.rendered += written;
    std::memset(out + 2 * written, 0, (count - written) * 2 * sizeof(std::int16_t));
    if (device.head) device.head->handedFrames += count;
    return out;
}
