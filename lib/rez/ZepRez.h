// The small resource interface through which our libraries read named
// resources, without depending on the archive manager itself.
#pragma once

#include "platform/WinTypes.h"

class CZepRez {
 public:
  virtual ~CZepRez() {}

  // Looks up the resource 'name'; 1 when found, 0 otherwise. All other
  // arguments are optional (null when not wanted):
  //  data:   in: null (a buffer of exactly the bytes read is allocated with
  //          new[], which the caller owns) or a caller's buffer (only with
  //          length); out: the resource's bytes from its start, not
  //          NUL-terminated.
  //  length: in: the most bytes wanted (negative, or not below the size:
  //          everything); out: the bytes placed in data, or the resource's
  //          size when no data was wanted.
  //  foundName, foundNameSize: in: null (the name is allocated with new[]
  //          and its buffer size returned) or a caller's buffer and its size;
  //          out: the name under which the resource was found.
  virtual int Get(const char* name, BYTE** data, int* length, char** foundName, int* foundNameSize) = 0;
};
