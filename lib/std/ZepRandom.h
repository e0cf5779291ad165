// Random values from a range, optionally without repetition: each value is
// handed out once before any repeats.
#pragma once

class CZepRandom {
 public:
  enum { MAX_VALUES = 4096 };

  CZepRandom();

  // Refused (0) when the range holds more than MAX_VALUES values.
  int Init(int lo, int hi);
  bool IsInitialized() const { return m_nNumValues > 0; }

  // A value from lo to hi, repeats allowed.
  int GetRandomValue() const;
  // A value not handed out since the last reset; when all are used, fallback,
  // or (with reset) a fresh round.
  int GetUniqueValue(int fallback, bool reset);
  void ResetUnique();

 private:
  int m_nValues[MAX_VALUES];
  bool m_bUsed[MAX_VALUES];
  int m_nLo;
  int m_nHi;
  int m_nNumValues;
};
