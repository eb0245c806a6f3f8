#include "platform/sound/AudioOut.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace sound {
namespace {

// The one device. `source`, `render` and `head` are shared with the audio
// thread and change only with the device locked; the rest is the main
// thread's.
struct Device {
    SDL_AudioDeviceID id = 0;
    int rate = 44100;
    int bufferMs = 200;
    std::uint64_t bufferFrames = 0;
    void* source = nullptr;
    RenderFn render = nullptr;
    Playhead* head = nullptr;
    std::uint64_t rendered = 0;  // by the source started last
};

Device device;

void setSource(void* source, RenderFn render, Playhead* head, std::uint64_t startFrames = 0) {
    SDL_LockAudioDevice(device.id);
    device.source = source;
    device.render = render;
    device.head = head;
    if (head) *head = playheadFrom(startFrames, device.rate);
    if (source) device.rendered = 0;
    SDL_UnlockAudioDevice(device.id);
}

// SDL's audio thread, with the device locked.
void SDLCALL fill(void*, Uint8* stream, int length) {
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const std::size_t frames = static_cast<std::size_t>(length) / (2 * sizeof(std::int16_t));
    std::size_t written = device.render ? device.render(device.source, out, frames) : 0;
    if (written > frames) written = frames;
    device.rendered += written;
    std::memset(out + 2 * written, 0, (frames - written) * 2 * sizeof(std::int16_t));
    if (device.head) {
        device.head->handedFrames += frames;
        device.head->handedAt = SDL_GetPerformanceCounter();
    }
}

}  // namespace

bool setBufferLength(int bufferMs) {
    if (device.id != 0 || bufferMs <= 0) return false;
    device.bufferMs = bufferMs;
    return true;
}

bool openDevice(int mixRate) {
    if (device.id != 0) return true;
    if (mixRate < 8000 || mixRate > 192000) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = mixRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(deviceBufferFrames(mixRate, device.bufferMs));
    want.callback = fill;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    device.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device.id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device.rate = mixRate;
    device.bufferFrames = have.samples;
    // The show never closes the output: stop the audio thread at exit,
    // before the libraries it renders with are torn down.
    static const bool closesAtExit = std::atexit(closeDevice) == 0;
    (void)closesAtExit;
    return true;
}

void closeDevice() {
    if (device.id == 0) return;
    SDL_CloseAudioDevice(device.id);  // joins the audio thread
    device.id = 0;
    device.source = nullptr;
    device.render = nullptr;
    device.head = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool deviceOpen() { return device.id != 0; }

int deviceRate() { return device.rate; }

std::uint64_t deviceBlockFrames() { return device.id != 0 ? device.bufferFrames : 0; }

bool startSource(void* source, RenderFn render, Playhead* head, std::uint64_t startFrames) {
    if (device.id == 0 || source == nullptr) return false;
    setSource(source, render, head, startFrames);
    SDL_PauseAudioDevice(device.id, 0);
    return true;
}

void stopSource(const void* source) {
    if (device.id == 0 || source == nullptr || device.source != source) return;
    setSource(nullptr, nullptr, nullptr);
    SDL_PauseAudioDevice(device.id, 1);
}

namespace {

// Frames of `head`'s source heard so far, from the device's hand-overs and
// the time since the last one; false before the first block.
bool heardSoFar(Playhead& head, std::uint64_t& frames) {
    if (device.id == 0) return false;
    SDL_LockAudioDevice(device.id);
    const std::uint64_t handed = head.handedFrames;
    const std::uint64_t handedAt = head.handedAt;
    SDL_UnlockAudioDevice(device.id);
    if (handed == 0) return false;
    const std::uint64_t ticks = SDL_GetPerformanceCounter() - handedAt;
    const std::uint64_t perSecond = SDL_GetPerformanceFrequency();
    const auto rate = static_cast<std::uint64_t>(device.rate);
    const std::uint64_t elapsed = ticks / perSecond * rate + ticks % perSecond * rate / perSecond;
    frames = heardFrames(handed, device.bufferFrames, elapsed);
    return true;
}

}  // namespace

std::uint32_t heardMs(Playhead& head) {
    std::uint64_t frames = 0;
    return heardSoFar(head, frames) ? noteHeard(head, frames, device.rate) : head.heardMs;
}

std::uint64_t heardOutputFrames(Playhead& head) {
    std::uint64_t frames = 0;
    heardSoFar(head, frames);
    return frames;
}

void lockDevice() {
    if (device.id != 0) SDL_LockAudioDevice(device.id);
}

void unlockDevice() {
    if (device.id != 0) SDL_UnlockAudioDevice(device.id);
}

std::uint64_t renderedFrames() {
    if (device.id == 0) return device.rendered;
    SDL_LockAudioDevice(device.id);
    const std::uint64_t frames = device.rendered;
    SDL_UnlockAudioDevice(device.id);
    return frames;
}

}  // namespace sound
