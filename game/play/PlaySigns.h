// The sign manager as the play screen's sign part, and the play screen's
// answers to the signs (its GUI, the bar, the click of the frame, the level
// clocks, the music).
#pragma once

// Installs both where none is installed yet; Uninstall takes out what
// Install put in (tests).
void PlaySigns_Install();
void PlaySigns_Uninstall();
