// What the fuzz targets over the game's formats stop on besides the
// sanitizers: a property of loading the input that does not hold.
#pragma once

#include <cstdlib>

inline void FuzzCheck(bool bHolds) {
  if (!bHolds) abort();
}
