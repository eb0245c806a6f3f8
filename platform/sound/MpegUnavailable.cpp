// MPEG streams in the Windows build: libmpg123 is not built for Windows, so
// no stream opens and the player reports the failure as for a file it cannot
// read. The show plays its tune as a module and never opens a stream.
#include "platform/Sound.h"

struct FSOUND_STREAM {};

FSOUND_STREAM* FSOUND_Stream_OpenMpeg(const char*, unsigned int) { return nullptr; }
int FSOUND_Stream_Play(int, FSOUND_STREAM*) { return -1; }
signed char FSOUND_Stream_Stop(FSOUND_STREAM*) { return 0; }
signed char FSOUND_Stream_Close(FSOUND_STREAM*) { return 0; }
int FSOUND_Stream_GetTime(FSOUND_STREAM*) { return 0; }
