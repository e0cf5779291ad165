// The bottom bar's place in the play screen: g_Bar as the play state's bar
// part, and the play state's GUI manager, cursor and goal check as the
// bar's view of the play screen.
#pragma once

// Puts the bar into g_PlayParts and g_pBarPlayLinks; Bar_UnregisterPlayPart
// takes both out again (tests).
void Bar_RegisterPlayPart();
void Bar_UnregisterPlayPart();
