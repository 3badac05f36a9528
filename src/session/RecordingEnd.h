#pragma once

#include <cstdint>
#include <string>

// The last step of a recording, read from its end record before it is
// played, so that whoever watches it can tell how far it goes: -1 when the
// file does not end with an end record (a recording cut short) or cannot be
// read. Only the file's last line is read, however long the file.
int32_t recordedLastStep(const std::string &path);
