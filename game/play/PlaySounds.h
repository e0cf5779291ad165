// The music and the sound cues as the play screen's sound part.
#pragma once

// Installs the part where none is installed yet; Uninstall takes out what
// Install put in (tests).
void PlaySounds_Install();
void PlaySounds_Uninstall();
