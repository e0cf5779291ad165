// Random numbers for the whole program. One shared generator with the
// srand/rand contract of the C library, but our own, so that a seed gives
// the same sequence on every machine and every build.
#pragma once

// The largest value Zep_rand returns.
#define ZEP_RAND_MAX 0x7FFF

// Seeds the shared generator (the initial state is the one of seed 1).
void Zep_srand(unsigned int seed);
// Next value of the shared generator, 0 .. ZEP_RAND_MAX.
int Zep_rand();

void Zep_Randomize(unsigned int seed);
int Zep_GetRandom();
// A value from 0 to n; for n = -1, -1 or 0.
int Zep_GetRandom(int n);
// A value from lo to hi inclusive.
int Zep_GetRandom(int lo, int hi);
// True with a chance of percent in 100.
bool Zep_IsRandomChance(int percent);
