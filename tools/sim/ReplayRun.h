#pragma once

#include <string>

// Plays a replay file without a window, as fast as it goes, and prints one
// line: "replay FILE: N hashes matched, step T, result R", or "replay FILE:
// differs at step T". Then writes the live pieces where it stopped to the
// dump file when one is named ("-": standard output), and the match's record
// to the stats file when one is named, both opened only once the replay has
// been played. Gives the exit status: 0 when everything matched;
// 1 when the match differs, the data set is not the recorded one or the
// output cannot be written; 2 for a file that cannot be read or is no
// replay, said on standard error as "FILE:LINE: reason".
int runReplay(const std::string &path, const std::string &dumpFile, const std::string &statsFile);
