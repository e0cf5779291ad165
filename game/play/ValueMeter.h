// A filling meter drawn into the page as fixed tiles: the current amount
// against a total shown as one image of a set (image 0 empty, the last one
// full), climbing towards the right image at a set speed. When it is full it
// posts command 43036 with its type and, 200 ms later, starts again from
// empty with the surplus carried over. Nothing in the game makes one, and
// nothing receives command 43036: the meter stands ready, unused.
#pragma once

#include "platform/WinTypes.h"

class CImageSet;

#define VALUEMETER_TYPE_GEM 1
#define VALUEMETER_CMD_FULL 43036
#define VALUEMETER_RECORD_BYTES 52
#define VALUEMETER_WRAP_DELAY 200

class CValueMeter {
 public:
  // True when the type has an image set (type 1, "GAME_METERS_GEM").
  bool Init(int x, int y, int nTotal, int nType, float fSpeed);
  void Term() { Clear(); }
  // Every field but the floats to zero.
  void Clear();
  void SetTotal(int nTotal);
  void SetCurrent(int nCurrent);
  // Without a limit: the surplus carries into the next fill.
  void AddCurrent(int n);
  int GetTotal() const { return m_nTotal; }
  int GetCurrent() const { return m_nCurrent; }
  bool IsDirty() const { return m_bDirty; }
  void SetDirty() { m_bDirty = true; }
  void Reset();
  void Copy(const CValueMeter& other);
  // The empty meter (image 0); false without a set or while hidden.
  bool Erase();
  void Draw(bool bAnimated);
  // Once a frame: the wrap-around when due, the climb, the full command.
  void Update();
  // 13 words. Null in, null out; a record with a negative amount or image
  // is refused (null) and leaves the meter empty.
  BYTE* Save(BYTE* pOut) const;
  const BYTE* Load(const BYTE* pIn);

  int GetTargetImage() const { return m_nTarget; }
  int GetShownImage() const { return m_nShown; }
  DWORD GetFullTime() const { return m_dwFullTime; }
  bool IsHidden() const { return m_bHidden; }

 private:
  void LookUpSet();
  void DrawImage(int n);

  int m_nType = 0;
  int m_nTotal = 0;
  int m_nCurrent = 0;
  int m_nTarget = 0;
  int m_nShown = 0;
  int m_x = 0;
  int m_y = 0;
  CImageSet* m_pSet = nullptr;
  bool m_bDirty = false;
  bool m_bHidden = false;
  int m_nSpare = 0;
  DWORD m_dwFullTime = 0;
  float m_fSpeed = 0.0f;
  float m_fSpare = 0.0f;
  float m_fRemainder = 0.0f;
};
