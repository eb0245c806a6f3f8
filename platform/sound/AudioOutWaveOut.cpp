// The audio device on Windows: the system's waveOut, fed a few blocks ahead
// by a thread of ours. What has been heard is the device's own count of the
// frames it has played, so the clock needs no estimate of the latency.
#include "platform/sound/AudioOut.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After <windows.h>, and before anything that takes back its `far`.
#include <mmsystem.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace sound {
namespace {

constexpr int kBlocks = 4;

// The fields after `lock` are shared with the feeding thread and change only
// with `lock` held.
struct Device {
    HWAVEOUT out = nullptr;
    HANDLE blockDone = nullptr;  // set by waveOut whenever a block has played
    HANDLE thread = nullptr;
    int rate = 44100;
    int bufferMs = 200;
    std::uint64_t blockFrames = 0;
    CRITICAL_SECTION lock;
    bool stopping = false;
    bool playing = false;
    std::vector<std::int16_t> memory;
    WAVEHDR blocks[kBlocks] = {};
    bool queued[kBlocks] = {};
    int next = 0;  // the block to fill next: blocks play in turn
    void* source = nullptr;
    RenderFn render = nullptr;
    Playhead* head = nullptr;
    std::uint64_t rendered = 0;
};

Device device;

// With the lock held: renders the source into the blocks the device has
// given back, in the order they play, and queues them again.
void feed() {
    if (!device.playing) return;
    for (int n = 0; n < kBlocks; ++n) {
        const int i = device.next;
        WAVEHDR& block = device.blocks[i];
        if (device.queued[i] && (block.dwFlags & WHDR_DONE) == 0) return;
        auto* out = reinterpret_cast<std::int16_t*>(block.lpData);
        const std::size_t frames = device.blockFrames;
        std::size_t written = device.render ? device.render(device.source, out, frames) : 0;
        if (written > frames) written = frames;
        device.rendered += written;
        std::memset(out + 2 * written, 0, (frames - written) * 2 * sizeof(std::int16_t));
        if (device.head) device.head->handedFrames += frames;
        block.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
        device.queued[i] = waveOutWrite(device.out, &block, sizeof block) == MMSYSERR_NOERROR;
        device.next = (i + 1) % kBlocks;
    }
}

DWORD WINAPI feeding(void*) {
    for (;;) {
        WaitForSingleObject(device.blockDone, 50);
        EnterCriticalSection(&device.lock);
        const bool stop = device.stopping;
        if (!stop) feed();
        LeaveCriticalSection(&device.lock);
        if (stop) return 0;
    }
}

// With the lock held: the device drops what it holds and its count of
// played frames starts again from 0.
void silence() {
    device.playing = false;
    waveOutReset(device.out);
    for (bool& queued : device.queued) queued = false;
    device.next = 0;
}

std::uint64_t playedFrames() {
    MMTIME position{};
    position.wType = TIME_SAMPLES;
    if (waveOutGetPosition(device.out, &position, sizeof position) != MMSYSERR_NOERROR) return 0;
    if (position.wType == TIME_SAMPLES) return position.u.sample;
    if (position.wType == TIME_BYTES) return position.u.cb / (2 * sizeof(std::int16_t));
    return 0;
}

}  // namespace

bool setBufferLength(int bufferMs) {
    if (device.out != nullptr || bufferMs <= 0) return false;
    device.bufferMs = bufferMs;
    return true;
}

bool openDevice(int mixRate) {
    if (device.out != nullptr) return true;
    if (mixRate < 8000 || mixRate > 192000) return false;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = static_cast<DWORD>(mixRate);
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2 * sizeof(std::int16_t);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    HANDLE blockDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    if (blockDone == nullptr) return false;
    HWAVEOUT out = nullptr;
    if (waveOutOpen(&out, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(blockDone), 0, CALLBACK_EVENT) !=
        MMSYSERR_NOERROR) {
        CloseHandle(blockDone);
        return false;
    }
    device.out = out;
    device.blockDone = blockDone;
    device.rate = mixRate;
    device.blockFrames = static_cast<std::uint64_t>(deviceBufferFrames(mixRate, device.bufferMs));
    device.memory.assign(static_cast<std::size_t>(device.blockFrames) * 2 * kBlocks, 0);
    for (int i = 0; i < kBlocks; ++i) {
        WAVEHDR& block = device.blocks[i];
        block = WAVEHDR{};
        block.lpData = reinterpret_cast<LPSTR>(device.memory.data() + i * device.blockFrames * 2);
        block.dwBufferLength = static_cast<DWORD>(device.blockFrames * 2 * sizeof(std::int16_t));
        waveOutPrepareHeader(out, &block, sizeof block);
        device.queued[i] = false;
    }
    InitializeCriticalSection(&device.lock);
    device.stopping = false;
    device.thread = CreateThread(nullptr, 0, feeding, nullptr, 0, nullptr);
    if (device.thread == nullptr) {
        closeDevice();
        return false;
    }
    // The show never closes the output: stop the feeding thread at exit,
    // before the libraries it renders with are torn down.
    static const bool closesAtExit = std::atexit(closeDevice) == 0;
    (void)closesAtExit;
    return true;
}

void closeDevice() {
    if (device.out == nullptr) return;
    if (device.thread != nullptr) {
        EnterCriticalSection(&device.lock);
        device.stopping = true;
        LeaveCriticalSection(&device.lock);
        SetEvent(device.blockDone);
        WaitForSingleObject(device.thread, INFINITE);
        CloseHandle(device.thread);
        device.thread = nullptr;
    }
    silence();
    for (WAVEHDR& block : device.blocks) waveOutUnprepareHeader(device.out, &block, sizeof block);
    waveOutClose(device.out);
    CloseHandle(device.blockDone);
    DeleteCriticalSection(&device.lock);
    device.out = nullptr;
    device.blockDone = nullptr;
    device.source = nullptr;
    device.render = nullptr;
    device.head = nullptr;
}

bool deviceOpen() { return device.out != nullptr; }

int deviceRate() { return device.rate; }

std::uint64_t deviceBlockFrames() { return device.out != nullptr ? device.blockFrames : 0; }

bool startSource(void* source, RenderFn render, Playhead* head, std::uint64_t startFrames) {
    if (device.out == nullptr || source == nullptr) return false;
    EnterCriticalSection(&device.lock);
    silence();
    device.source = source;
    device.render = render;
    device.head = head;
    device.rendered = 0;
    if (head) *head = playheadFrom(startFrames, device.rate);
    device.playing = true;
    feed();
    LeaveCriticalSection(&device.lock);
    return true;
}

void stopSource(const void* source) {
    if (device.out == nullptr || source == nullptr || device.source != source) return;
    EnterCriticalSection(&device.lock);
    silence();
    device.source = nullptr;
    device.render = nullptr;
    device.head = nullptr;
    LeaveCriticalSection(&device.lock);
}

std::uint32_t heardMs(Playhead& head) {
    if (device.out == nullptr) return head.heardMs;
    EnterCriticalSection(&device.lock);
    const bool current = device.head == &head && device.playing;
    const std::uint64_t handed = head.handedFrames;
    const std::uint64_t played = current ? playedFrames() : 0;
    LeaveCriticalSection(&device.lock);
    if (!current || handed == 0) return head.heardMs;
    return noteHeard(head, played < handed ? played : handed, device.rate);
}

std::uint64_t renderedFrames() {
    if (device.out == nullptr) return device.rendered;
    EnterCriticalSection(&device.lock);
    const std::uint64_t frames = device.rendered;
    LeaveCriticalSection(&device.lock);
    return frames;
}

}  // namespace sound
