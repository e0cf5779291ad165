// The random events' place in the play screen: g_EventMgr as the play
// state's event part, and the play screen's answers to the events (the
// goals, the mail manager's letters).
#pragma once

// Installs both where none is installed yet; Events_UnregisterPlayPart
// takes out what this installed (tests).
void Events_RegisterPlayPart();
void Events_UnregisterPlayPart();
