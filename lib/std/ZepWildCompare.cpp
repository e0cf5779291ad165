/*
 * Matches text against a wildcard pattern, remembering the last '*' and backtracking to it with
 * one more text character absorbed whenever a later comparison fails.
 */
#include "lib/std/ZepWildCompare.h"

bool Zep_WildCompare(const char* pattern, const char* text) {
  if (!pattern || !text) return false;
  const char* p = pattern;
  const char* t = text;
  while (*t && *p != '*') {
    if (*p != '?' && *p != *t) return false;
    p++;
    t++;
  }
  const char* pStar = nullptr;
  const char* tNext = nullptr;
  while (*t) {
    if (*p == '*') {
      if (!*++p) return true;
      pStar = p;
      tNext = t + 1;
    } else if (*p && (*p == '?' || *p == *t)) {
      p++;
      t++;
    } else {
      if (!pStar) return false;
      p = pStar;
      // Retry from the star, which now swallows one more character.
      t = tNext++;
    }
  }
  while (*p == '*') p++;
  return !*p;
}
