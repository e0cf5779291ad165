/*
 * One shared linear congruential generator drives every helper here, so the seed fixes the whole
 * sequence.
 */
#include "lib/std/ZepRand.h"

#include <cstdint>

namespace {
// The classic portable linear congruential generator: fixed 32-bit
// arithmetic, 15 bits out per call.
uint32_t s_nRandState = 1;
}  // namespace

void Zep_srand(unsigned int seed) { s_nRandState = seed; }

int Zep_rand() {
  // uint32_t wraps the state modulo 2^32, and bits 16 to 30 form the 15-bit result.
  s_nRandState = s_nRandState * 1103515245u + 12345u;
  return (int)((s_nRandState >> 16) & ZEP_RAND_MAX);
}

void Zep_Randomize(unsigned int seed) { Zep_srand(seed); }

int Zep_GetRandom() { return Zep_rand(); }

int Zep_GetRandom(int n) {
  // The divisor is widened so that n = INT_MAX does not overflow.
  int64_t nDiv = (int64_t)n + 1;
  if (nDiv == 0) return Zep_rand() % 2 - 1;
  return (int)(Zep_rand() % nDiv);
}

int Zep_GetRandom(int lo, int hi) {
  int64_t nDiv = (int64_t)hi - lo + 1;
  if (nDiv == 0) return (Zep_rand() & 1) ? lo : hi;
  return (int)(lo + Zep_rand() % nDiv);
}

bool Zep_IsRandomChance(int percent) { return Zep_rand() % 100 < percent; }
