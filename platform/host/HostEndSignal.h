// The program told to end by the system (SIGTERM, SIGINT, SIGHUP: a
// session's end, a shutdown, a terminal's interrupt, the terminal that
// started it closed). SDL turns such a signal into its quit
// event, which the game answers like a close; but the close may meet a box
// (a town that could not be saved asks whether to leave), and a signal that
// was spent on the quit event would then be forgotten while the box waits.
// Once such a signal arrived the end stands for good: no box waits for an
// answer any more (see HostMessageBox.h), and the program goes on to end.
#pragma once

// Takes the signals over once SDL's events run: the handler marks the end
// and hands the signal on to the handler that was there (SDL's), so the
// quit event still comes. Nothing changes for a signal the program leaves
// to the system's default (it ends the program at once) or ignores. A
// hang-up, which SDL leaves to the default, is taken too once TERM is
// (unless it is ignored, as under nohup): it ends the program as TERM does
// (SDL's handler hears a TERM).
void HostEndSignal_Install();
// True once such a signal arrived (for good, until Clear).
bool HostEndSignal_Arrived();
// Marks the end; safe in a signal handler (the box's own handler calls it).
void HostEndSignal_Mark();
// Forgets the end (tests that send the signal).
void HostEndSignal_Clear();
