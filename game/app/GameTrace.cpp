/*
 * Zep_Trace formats a trace into a 1024-byte line, cut to fit, and passes it to the one sink
 * Zep_SetTraceSink installs; without a sink nothing is formatted.
 */
#include "game/app/GameTrace.h"

#include <cstdarg>
#include <cstdio>

namespace {
ZepTraceSinkFn s_pTraceSink = nullptr;
}

void Zep_Trace(const char* format, ...) {
  if (!format || !s_pTraceSink) return;
  char line[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  s_pTraceSink(line);
}

ZepTraceSinkFn Zep_SetTraceSink(ZepTraceSinkFn pSink) {
  ZepTraceSinkFn pOld = s_pTraceSink;
  s_pTraceSink = pSink;
  return pOld;
}
