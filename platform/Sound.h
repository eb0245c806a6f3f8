// Our own stand-in for the sound library the show plays its tune through:
// the calls MusicPlayer makes, with the library's names. Exactly one back end
// is linked into a program, chosen in CMake:
//   platform/sound/OpenmptSound.cpp  XM modules with libopenmpt; out through
//                                    one output of AudioOut.h: SDL2 audio
//                                    (AudioOut.cpp, with MPEG streams through
//                                    libmpg123) on Linux, waveOut
//                                    (AudioOutWaveOut.cpp) on Windows, Web
//                                    Audio (AudioOutWebAudio.cpp) in a browser
//   platform/sound/ClockSound.cpp    silent; the song time is whatever the
//                                    frame renderer sets (setSoundClock)
//   tests: a recording double that returns what the test sets.
// All calls come from the program's one thread; the real back end mixes on
// the output's own thread (SDL's audio thread, waveOut's feeding thread) and
// guards what it shares with it; in a browser everything runs on the one
// thread.
#pragma once

#include <cstdint>

struct FMUSIC_MODULE;
struct FSOUND_STREAM;

// The library version the program was built against; FSOUND_GetVersion()
// reports the one it runs with. Each back end defines both.
extern const float FSOUND_VERSION;

float FSOUND_GetVersion();
signed char FSOUND_SetOutput(int outputType);
signed char FSOUND_SetBufferSize(int lengthMs);
signed char FSOUND_SetDriver(int driver);
signed char FSOUND_Init(int mixRate, int maxSoftwareChannels, unsigned int flags);
void FSOUND_Close();

FMUSIC_MODULE* FMUSIC_LoadSong(const char* fileName);
signed char FMUSIC_PlaySong(FMUSIC_MODULE* module);
signed char FMUSIC_StopSong(FMUSIC_MODULE* module);
signed char FMUSIC_FreeSong(FMUSIC_MODULE* module);
// Milliseconds of the song that have been heard since it started.
int FMUSIC_GetTime(FMUSIC_MODULE* module);

FSOUND_STREAM* FSOUND_Stream_OpenMpeg(const char* fileName, unsigned int mode);
// Result: the channel playing the stream, or -1 on failure.
int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream);
signed char FSOUND_Stream_Stop(FSOUND_STREAM* stream);
signed char FSOUND_Stream_Close(FSOUND_STREAM* stream);
int FSOUND_Stream_GetTime(FSOUND_STREAM* stream);

constexpr int FSOUND_OUTPUT_DSOUND = 2;
constexpr int FSOUND_FREE = -1;
