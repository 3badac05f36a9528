#pragma once

struct SimOptions;

// Plays one side of a match over the network, hosting it or joining it, with
// the commander of the options' side, at the host's pace; prints the usual
// match line at the end. What stops it early (a refusal, the other player
// gone, out of sync, a broken rule) goes to standard error as the game would
// show it. Gives the exit status: 0 when both machines finished the match and
// agree on its end, 1 otherwise.
int playNetSeat(const SimOptions &options);

// Watches the match hosted at the options' address without playing it: takes
// the host's save and follows both sides' orders to the end, checking the
// host's hashes on the way; prints the usual match line at the end. What
// stops it early goes to standard error. Gives 0 when it followed the match
// to an end the host agrees on, 1 otherwise.
int watchNetMatch(const SimOptions &options);
