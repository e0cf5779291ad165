// A lost connection to the display (the X server went away, the session
// ended): Xlib's own handler would end the process at once. The handler set
// here runs instead: what it does must be file work only (no drawing, no
// SDL call, no Xlib call); the process then ends with the status it
// answers (1 without a handler). A copy of the process (a fork) whose
// display goes ends with status 1 without running it.
#pragma once

typedef int (*HostDisplayLostFn)();

// Sets the handler on the Xlib that SDL's video uses (call once the window
// exists). False when the video does not run on an X server.
bool HostDisplay_SetLostHandler(HostDisplayLostFn pfnLost);
