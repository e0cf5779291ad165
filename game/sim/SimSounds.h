// Playing the town's and the bar's sounds by name on the engine's sound
// manager (g_pTrov). A missing engine, sound device or sound plays nothing.
#pragma once

class CSound;

// The named sound as a new voice at the master volume, centre pan; the sound
// manager's answer (0 when nothing played).
int SimSounds_PlaySound(const char* sName);
// One of n variants: the name followed by a random number 1..n ("%s%i").
int SimSounds_PlayRandomBaseSound(const char* sName, int nVariants);
// The loaded sound of that name, or null.
CSound* SimSounds_GetSound(const char* sName);
