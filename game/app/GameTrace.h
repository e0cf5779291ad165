// Developer traces: formatted and dropped. A test may install a sink that
// receives every formatted trace line.
#pragma once

void Zep_Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

typedef void (*ZepTraceSinkFn)(const char* line);
// Installs (or with null removes) the sink; answers the previous one.
ZepTraceSinkFn Zep_SetTraceSink(ZepTraceSinkFn pSink);
