// Pieces of an export (--segment, Segment.h) put together into one MP4
// (--join): the pictures of each piece as they were coded, one piece after
// the other, and the sound of their whole stretch rendered once, exactly as
// an export of that stretch renders it. So the joined file's sound is an
// export's, sample for sample, and its pictures are as close to the show's
// own as an export's are; the same pieces give the same bytes every time.
// The pieces, given in order, must follow each other without a gap or an
// overlap, each starting on a frame of the whole (a whole number of frames
// after the first one's start), all made with the same size, rate and
// quality.
#pragma once

#include <string>
#include <vector>

// Writes `out` from `pieces` with the sound at `sampleRate`, from the show's
// tune in the working directory. Returns the exit code; a failure is one
// line on stderr and leaves no file under `out`.
int joinPieces(const std::string& out, const std::vector<std::string>& pieces, int sampleRate);
