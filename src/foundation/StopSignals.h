#pragma once

// StopSignals lets Ctrl+C in a terminal (SIGINT), or a session or service
// manager's SIGTERM, end a run at a moment of its own choosing: the game's
// window after its pass, as the close button does, and velmor-sim's network
// seat or watcher after the step under way. The recording then gets its
// closing hash and end record, the log its last entries, and the other
// machine hears this one leave. Without it the signal would end the process
// in the middle of whatever it wrote.
namespace StopSignals {
	// From now on SIGINT and SIGTERM only ask the run to stop.
	void catchThem();
	// The signal that asked, or 0 while none did: set only by the handler,
	// read by the run once a turn.
	int asked();
	// "SIGINT", "SIGTERM".
	const char *name(int signal);
}
