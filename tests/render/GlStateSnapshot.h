// The GL state the show sets and reads, as text ("name value" lines), for
// comparing two contexts: every capability and setting its frames or its
// start-up touch, each texture unit's, the current vertex attributes and
// the matrices. Reading it leaves the state as it was.
#pragma once

#include <string>

std::string glStateSnapshot();
