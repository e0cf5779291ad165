// The recolour manager: builds named recolours from the section "recolor"
// of the information store ("recolor.zif") and owns every recolour step it
// creates. A named recolour refers to a chain of steps; the list of created
// steps is their only owner.
#pragma once

#include "engine/ddraw/DirectSurfReColor.h"
#include "lib/std/ZepBaseList.h"
#include "platform/WinTypes.h"

class CZepInfo;

// A named recolour: its name and the first step of its chain. It refers to
// its steps; it does not own them.
class CZepReColorElem : public CZepBaseListElem {
 public:
  CZepReColorElem();
  ~CZepReColorElem() override;
  CZepReColorElem(const CZepReColorElem&) = delete;
  CZepReColorElem& operator=(const CZepReColorElem&) = delete;

  // Keeps a copy of the name; 0 when out of memory.
  int SetName(const char* name);
  const char* GetName() const { return m_sName; }
  CDirectSurfReColor* GetReColor() const { return m_pReColor; }
  CZepReColorElem* Next() const { return static_cast<CZepReColorElem*>(CZepBaseListElem::Next()); }
  // Clears the step's link and appends it at the end of the chain.
  void AddReColor(CDirectSurfReColor* step);

 private:
  char* m_sName;
  CDirectSurfReColor* m_pReColor;
};

class CZepReColorList : public CZepBaseList {
 public:
  CZepReColorElem* GetFirst() const { return static_cast<CZepReColorElem*>(CZepBaseList::GetFirst()); }
  // The first named recolour whose name equals name ignoring case (and
  // surrounding blanks); null for a null name or none.
  CZepReColorElem* FindByName(const char* name) const;
};

// One step the manager created; deleting the element deletes the step.
class CZepUserReColorElem : public CZepBaseListElem {
 public:
  explicit CZepUserReColorElem(CDirectSurfReColor* step) : m_pReColor(step) {}
  ~CZepUserReColorElem() override { CDirectSurfReColor::Delete(m_pReColor); }
  CZepUserReColorElem(const CZepUserReColorElem&) = delete;
  CZepUserReColorElem& operator=(const CZepUserReColorElem&) = delete;

  CDirectSurfReColor* GetReColor() const { return m_pReColor; }
  CZepUserReColorElem* Next() const { return static_cast<CZepUserReColorElem*>(CZepBaseListElem::Next()); }

 private:
  CDirectSurfReColor* m_pReColor;
};

class CZepUserReColorList : public CZepBaseList {
 public:
  CZepUserReColorElem* GetFirst() const { return static_cast<CZepUserReColorElem*>(CZepBaseList::GetFirst()); }
  // The element holding exactly step; null for a null step or none.
  CZepUserReColorElem* FindByReColor(const CDirectSurfReColor* step) const;
};

class CZepReColorMgr {
 public:
  CZepReColorMgr();
  ~CZepReColorMgr();
  CZepReColorMgr(const CZepReColorMgr&) = delete;
  CZepReColorMgr& operator=(const CZepReColorMgr&) = delete;

  // Builds the named recolours from the store. 0 when already initialised,
  // else 1 (a missing store or section builds nothing).
  int Init(CZepInfo* info);
  // Destroys every named recolour, then every created step. Non-zero.
  int Term();
  BOOL IsValid() const { return m_bInitialised != 0; }

  // The first step of the named recolour (ignoring case); null when not
  // initialised or not found.
  CDirectSurfReColor* GetReColor(const char* name) const;

  // A new step of type 1 (bounds 0..255, identity maps) or 3 (weights,
  // colour and adds 0, divisor 1), recorded among the created steps; null
  // for another type or when memory runs out.
  CDirectSurfReColor* CreateReColor(int type);
  // A copy of a step of type 1 or 3 with a null link, recorded among the
  // created steps; null for a null step, another type or no memory.
  CDirectSurfReColor* CloneDirectSurfReColor(const CDirectSurfReColor* step);
  // Deletes a step this manager created; anything else is left alone.
  void FreeReColor(CDirectSurfReColor* step);

  // Fills the three maps of a range map between its bounds: each channel
  // runs from the low colour's byte to the high colour's byte (red bits
  // 0-7, green 8-15, blue 16-23). Nothing for a null map or another type.
  static void ComputeReColorRangeMapFromLowHighRGB(CDirectSurfReColor* map, COLORREF lowColour,
                                                   COLORREF highColour);
  static void Internal_ComputeReColorRangeMapFromLowHighRGB_OneColor(int low, int high, BYTE* map, int toLow,
                                                                     int toHigh);

  const CZepReColorList& GetReColorList() const { return m_lstReColors; }
  const CZepUserReColorList& GetUserReColorList() const { return m_lstUserReColors; }

 private:
  // A new, unlisted named recolour with an empty chain; null when out of memory.
  static CZepReColorElem* NewNamed(const char* name);
  // Records a new step among the created steps; deletes it and answers
  // null when that fails.
  CDirectSurfReColor* Adopt(CDirectSurfReColor* step);

  CZepReColorList m_lstReColors;
  CZepUserReColorList m_lstUserReColors;
  BYTE m_bInitialised;
};

extern CZepReColorMgr g_ZepReColorMgr;
