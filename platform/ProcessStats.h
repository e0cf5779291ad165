// What the operating system counts for this process: how long it has been
// running, the page faults it took and its resident memory. The game writes
// them to its log at the milestones of start-up, so that start-up time and
// memory can be read off any run.
#pragma once

struct CProcessStats {
  // Milliseconds since the process started (to the kernel's 10 ms tick).
  long nAgeMs;
  // Processor time used, user and system, in milliseconds.
  long nCpuMs;
  // Page faults served without reading the disk, and with it.
  long nMinorFaults;
  long nMajorFaults;
  // Resident memory now and at its highest, in kB.
  long nResidentKb;
  long nPeakResidentKb;
};

// Fills every field it can read; a field it cannot read is -1. Answers
// false when none could be read.
bool ReadProcessStats(CProcessStats* pStats);
