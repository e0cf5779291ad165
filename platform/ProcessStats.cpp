/*
 * Fills CProcessStats from /proc/self/stat, /proc/self/status, getrusage and the boot clock. Each
 * source is read on its own, so one that fails leaves only its fields at -1.
 */
#include "platform/ProcessStats.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The start time of the process (field 22 of /proc/self/stat) in clock
// ticks since boot; -1 when unreadable.
long long ProcessStartTicks() {
  FILE* pFile = fopen("/proc/self/stat", "r");
  if (!pFile) return -1;
  char sLine[1024];
  // One byte is kept for the terminator set below. A stat line over 1023 bytes is cut, so field 22
  // may be lost, giving -1.
  const size_t nRead = fread(sLine, 1, sizeof(sLine) - 1, pFile);
  fclose(pFile);
  sLine[nRead] = 0;
  // The command name in parentheses may hold spaces: fields count from the
  // last ')'.
  const char* p = strrchr(sLine, ')');
  if (!p) return -1;
  p++;
  // Right after ')' comes field 3. Each pass skips blanks, then one field.
  for (int nField = 3; nField <= 22; nField++) {
    while (*p == ' ') p++;
    if (!*p) return -1;
    if (nField == 22) return strtoll(p, nullptr, 10);
    while (*p && *p != ' ') p++;
  }
  return -1;
}

long StatusKb(const char* sKey) {
  FILE* pFile = fopen("/proc/self/status", "r");
  if (!pFile) return -1;
  char sLine[256];
  const size_t nKey = strlen(sKey);
  long nKb = -1;
  while (fgets(sLine, sizeof(sLine), pFile)) {
    // Requiring ':' right after the key keeps it from matching a longer key that starts the same
    // way.
    if (strncmp(sLine, sKey, nKey) == 0 && sLine[nKey] == ':') {
      nKb = strtol(sLine + nKey + 1, nullptr, 10);
      break;
    }
  }
  fclose(pFile);
  return nKb;
}

}  // namespace

bool ReadProcessStats(CProcessStats* pStats) {
  if (!pStats) return false;
  *pStats = {-1, -1, -1, -1, -1, -1};
  bool bAny = false;
  const long long nStart = ProcessStartTicks();
  const long nHz = sysconf(_SC_CLK_TCK);
  timespec now;
  if (nStart >= 0 && nHz > 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
    const long long nNowMs = (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
    // Ticks become milliseconds since boot, multiplied first to keep the fraction: 5000 ticks at
    // 100 Hz is 50000 ms.
    pStats->nAgeMs = long(nNowMs - nStart * 1000 / nHz);
    bAny = true;
  }
  rusage usage;
  if (getrusage(RUSAGE_SELF, &usage) == 0) {
    pStats->nCpuMs = long((usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
                          (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000);
    pStats->nMinorFaults = usage.ru_minflt;
    pStats->nMajorFaults = usage.ru_majflt;
    bAny = true;
  }
  pStats->nResidentKb = StatusKb("VmRSS");
  pStats->nPeakResidentKb = StatusKb("VmHWM");
  // A readable VmRSS alone counts as success.
  return bAny || pStats->nResidentKb >= 0;
}
