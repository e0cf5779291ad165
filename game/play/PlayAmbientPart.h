// The play screen's ambient track: g_AmbientMgr (game/hints) as the play
// part g_PlayParts.pAmbient.
#pragma once

// Puts the ambient track into g_PlayParts where none is installed, and takes
// it out again.
void Ambient_InstallPlayPart();
void Ambient_UninstallPlayPart();
