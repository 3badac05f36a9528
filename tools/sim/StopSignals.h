#pragma once

// StopSignals lets Ctrl+C in a terminal (SIGINT), or a service manager's
// SIGTERM, end a network seat or watcher after the step under way, as the
// game's window does: the recording gets its closing hash and end record, the
// other machine hears this one leave, and the match line is printed. Without
// it the signal would end the process in the middle of whatever it wrote.
namespace StopSignals {
	// From now on SIGINT and SIGTERM only ask the run to stop.
	void catchThem();
	// The signal that asked, or 0 while none did.
	int asked();
	// "SIGINT", "SIGTERM".
	const char *name(int signal);
}
