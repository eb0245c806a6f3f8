// What a tool says when the show's start-up, run inside it, ends with one
// of the show's message boxes. The show itself shows only the box's short
// text; a tool run from a terminal adds what it can tell of the cause: the
// file and where it was looked for, or why the file that was found was
// refused. Every export mode and the viewer say it in the same words.
#pragma once

#include "app/StartupMessages.h"

#include <string>

// The one line for a start-up that ended with the box `boxText`, without
// the program's name: the box's text, then in brackets the cause, e.g.
// "Problem Initializing Music (zavora.xm not found; looked for in /here and
// /usr/share/vrok)" or "missing or damaged: ridazu.rar (/here/ridazu.rar:
// not a regular file)". A box this does not know is given as it stands.
std::string startupFailure(const std::string& boxText);
