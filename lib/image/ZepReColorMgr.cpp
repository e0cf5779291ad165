/*
 * Turns the "recolor" entries of an info store into named recolour chains and owns every step it
 * makes. Init passes twice over the entries: first it builds one step per rangemap_linear,
 * rangemap_raw or rgbselect entry, then it builds each "multi" entry as a chain of copies of steps
 * already listed. Each step is made through CreateReColor or CloneDirectSurfReColor, so
 * m_lstUserReColors holds and deletes it, while the named elements in m_lstReColors only point at
 * steps. GetReColor answers null until Init has run.
 */
#include "lib/image/ZepReColorMgr.h"

#include <cstring>
#include <new>
#include <strings.h>

#include "lib/info/ZepInfo.h"
#include "lib/std/ZepMath.h"
#include "lib/std/ZepStringUtils.h"

CZepReColorMgr g_ZepReColorMgr;

namespace {

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

bool SameText(const char* a, const char* b) { return ZepCompareStringIgnoreLeadingAndTrailingBlanks(a, b, true) == 0; }

// Three integers of a value, each clamped; missing words count as 0.
void ParseThree(const char* text, int low, int high, int out[3]) {
  // One cursor is shared by the three reads so each picks up after the last word, e.g. "10 20 300"
  // with range 0..255 gives 10, 20, 255.
  int cursor = 0;
  for (int c = 0; c < 3; c++) out[c] = Clamp(text ? ZepParseInt(text, cursor) : 0, low, high);
}

const int s_anChannel[3] = {RECOLOR_RED, RECOLOR_GREEN, RECOLOR_BLUE};
const char* const s_asChannelKey[3] = {"red", "green", "blue"};

// Bounds are not put in order here; with fromlow above fromhigh, FillRaw writes nothing for that
// channel.
void SetBounds(CDirectSurfReColorRangeMap* step, const CZepInfoElem* elem) {
  int anLow[3], anHigh[3];
  ParseThree(elem->GetVal("fromlow", nullptr), 0, 255, anLow);
  ParseThree(elem->GetVal("fromhigh", nullptr), 0, 255, anHigh);
  for (int c = 0; c < 3; c++) {
    step->m_Map.m_abyLow[s_anChannel[c]] = (BYTE)anLow[c];
    step->m_Map.m_abyHigh[s_anChannel[c]] = (BYTE)anHigh[c];
  }
}

// Each channel's map from its low to its high bound takes the words of its
// key in order; entries outside the bounds keep the identity.
void FillRaw(CDirectSurfReColorRangeMap* step, const CZepInfoElem* elem) {
  for (int c = 0; c < 3; c++) {
    const int ch = s_anChannel[c];
    const char* text = elem->GetVal(s_asChannelKey[c], nullptr);
    // Words go to the entries from low to high in turn, e.g. bounds 10..12 and red "5 6 7" give
    // map[10]=5, map[11]=6, map[12]=7; with the key absent, every entry in the bounds becomes 0.
    int cursor = 0;
    for (int i = step->m_Map.m_abyLow[ch]; i <= step->m_Map.m_abyHigh[ch]; i++)
      step->m_Map.m_abyMap[ch][i] = (BYTE)Clamp(text ? ZepParseInt(text, cursor) : 0, 0, 255);
  }
}

void FillRGBSelect(CDirectSurfReColorRGBSelect* step, const CZepInfoElem* elem) {
  int anWeight[3], anColour[3], anAdd[3];
  ParseThree(elem->GetVal("select", nullptr), 0, 63, anWeight);
  ParseThree(elem->GetVal("color", nullptr), 0, 255, anColour);
  ParseThree(elem->GetVal("add", nullptr), -255, 255, anAdd);
  for (int c = 0; c < 3; c++) {
    step->m_abyWeight[s_anChannel[c]] = (BYTE)anWeight[c];
    step->m_abyTarget[s_anChannel[c]] = (BYTE)anColour[c];
    step->m_anAdd[s_anChannel[c]] = (SHORT)anAdd[c];
  }
  // Without a divisor key the weights' sum is used, e.g. select "10 20 30" gives 60; a given
  // divisor of 0 or less becomes 1, and one above 65535 becomes 65535.
  int nDivisor;
  if (const char* text = elem->GetVal("divisor", nullptr)) {
    int cursor = 0;
    nDivisor = ZepParseInt(text, cursor);
  } else {
    nDivisor = anWeight[0] + anWeight[1] + anWeight[2];
  }
  // Weights 0 0 0 without a divisor would divide by zero: use 1.
  step->m_wDivisor = (WORD)Clamp(nDivisor, 1, 65535);
}

}  // namespace

// ---------------------------------------------------------------------------
// Named recolours and created steps

CZepReColorElem::CZepReColorElem() : m_sName(nullptr), m_pReColor(nullptr) {}

CZepReColorElem::~CZepReColorElem() { delete[] m_sName; }

// The old name is always dropped first; a null name leaves none and still reports success, while a
// failed allocation returns 0 with no name.
int CZepReColorElem::SetName(const char* name) {
  delete[] m_sName;
  m_sName = nullptr;
  if (!name) return 1;
  size_t n = strlen(name);
  m_sName = new (std::nothrow) char[n + 1];
  if (!m_sName) return 0;
  memcpy(m_sName, name, n + 1);
  return 1;
}

// Walks to the tail on every call, so appending is linear in chain length; the step must not sit
// in another chain, since its link is overwritten.
void CZepReColorElem::AddReColor(CDirectSurfReColor* step) {
  if (!step) return;
  step->m_pNext = nullptr;
  if (!m_pReColor) {
    m_pReColor = step;
    return;
  }
  CDirectSurfReColor* last = m_pReColor;
  while (last->m_pNext) last = last->m_pNext;
  last->m_pNext = step;
}

CZepReColorElem* CZepReColorList::FindByName(const char* name) const {
  if (!name) return nullptr;
  for (CZepReColorElem* e = GetFirst(); e; e = e->Next())
    if (e->GetName() && SameText(e->GetName(), name)) return e;
  return nullptr;
}

CZepUserReColorElem* CZepUserReColorList::FindByReColor(const CDirectSurfReColor* step) const {
  if (!step) return nullptr;
  for (CZepUserReColorElem* e = GetFirst(); e; e = e->Next())
    if (e->GetReColor() == step) return e;
  return nullptr;
}

// ---------------------------------------------------------------------------
// The manager

CZepReColorMgr::CZepReColorMgr() : m_bInitialised(0) {}

CZepReColorMgr::~CZepReColorMgr() {
  if (m_bInitialised) Term();
}

CZepReColorElem* CZepReColorMgr::NewNamed(const char* name) {
  CZepReColorElem* e = new (std::nothrow) CZepReColorElem;
  if (e && !e->SetName(name)) {
    delete e;
    e = nullptr;
  }
  return e;
}

// Marked initialised before the store is checked, so a null store or a missing section still
// counts, and a later Init returns 0 until Term. A failed step creation stops the whole build yet
// still returns 1, keeping whatever was built.
int CZepReColorMgr::Init(CZepInfo* info) {
  if (m_bInitialised) return 0;
  m_bInitialised = 1;
  CZepInfoType* type = info ? info->GetType("recolor") : nullptr;
  if (!type) return 1;

  // Single recolours first.
  for (CZepInfoElem* elem = type->GetFirstElem(); elem; elem = elem->Next()) {
    const char* name = elem->GetVal("name", nullptr);
    const char* kind = elem->GetVal("type", nullptr);
    if (!name || !kind) continue;
    CDirectSurfReColor* step = nullptr;
    const bool bLinear = SameText(kind, "rangemap_linear");
    if (bLinear || SameText(kind, "rangemap_raw")) {
      step = CreateReColor(RECOLOR_TYPE_RANGEMAP);
      if (!step) return 1;
      CDirectSurfReColorRangeMap* map = static_cast<CDirectSurfReColorRangeMap*>(step);
      // Bounds come first because both fills write only the entries between them.
      SetBounds(map, elem);
      if (bLinear) {
        int cursor = 0;
        const char* text = elem->GetVal("tolow", nullptr);
        COLORREF low = text ? ZepParseRGB(text, cursor) : 0;
        cursor = 0;
        text = elem->GetVal("tohigh", nullptr);
        COLORREF high = text ? ZepParseRGB(text, cursor) : 0;
        ComputeReColorRangeMapFromLowHighRGB(step, low, high);
      } else {
        FillRaw(map, elem);
      }
    } else if (SameText(kind, "rgbselect")) {
      step = CreateReColor(RECOLOR_TYPE_RGBSELECT);
      if (!step) return 1;
      FillRGBSelect(static_cast<CDirectSurfReColorRGBSelect*>(step), elem);
    } else {
      continue;
    }
    // If the named element can't be made, the step stays in the created-steps list and is freed by
    // Term.
    if (CZepReColorElem* e = NewNamed(name)) {
      e->AddReColor(step);
      m_lstReColors.InsertFirst(e);
    }
  }

  // Then the chains, each taking copies of the first steps it names.
  for (CZepInfoElem* elem = type->GetFirstElem(); elem; elem = elem->Next()) {
    const char* name = elem->GetVal("name", nullptr);
    const char* kind = elem->GetVal("type", nullptr);
    if (!name || !kind || !SameText(kind, "multi")) continue;
    CZepReColorElem* chain = NewNamed(name);
    if (!chain) continue;
    for (CZepInfoElemParam* p = elem->GetFirstParam(); p; p = p->Next()) {
      const char* key = p->GetName();
      const char* value = p->GetVal(nullptr);
      // Only keys longer than "recolor" that start with it, ignoring case, count, e.g. "recolor1"
      // but not "recolor"; their order sets the chain's order.
      if (!key || !value || strlen(key) <= 7 || strncasecmp(key, "recolor", 7) != 0) continue;
      // The lookup sees the singles and any multi already added, but a copy takes only the first
      // step of whatever it finds.
      CZepReColorElem* member = m_lstReColors.FindByName(value);
      if (!member) continue;
      // A copy is used because AddReColor clears the step's link and would cut the named step out
      // of its own chain.
      if (CDirectSurfReColor* copy = CloneDirectSurfReColor(member->GetReColor())) chain->AddReColor(copy);
    }
    // A chain that found none of its members is deleted rather than listed.
    if (chain->GetReColor())
      m_lstReColors.InsertFirst(chain);
    else
      delete chain;
  }
  return 1;
}

// Named elements go first since they only point at steps; deleting each created-steps element then
// deletes its step. Returns 1 even when not initialised.
int CZepReColorMgr::Term() {
  if (!m_bInitialised) return 1;
  while (CZepBaseListElem* e = m_lstReColors.GetFirst()) {
    m_lstReColors.Delete(e);
    delete e;
  }
  while (CZepBaseListElem* e = m_lstUserReColors.GetFirst()) {
    m_lstUserReColors.Delete(e);
    delete e;
  }
  m_bInitialised = 0;
  return 1;
}

CDirectSurfReColor* CZepReColorMgr::GetReColor(const char* name) const {
  if (!m_bInitialised) return nullptr;
  CZepReColorElem* e = m_lstReColors.FindByName(name);
  return e ? e->GetReColor() : nullptr;
}

CDirectSurfReColor* CZepReColorMgr::Adopt(CDirectSurfReColor* step) {
  if (!step) return nullptr;
  CZepUserReColorElem* e = new (std::nothrow) CZepUserReColorElem(step);
  if (!e) {
    CDirectSurfReColor::Delete(step);
    return nullptr;
  }
  m_lstUserReColors.InsertFirst(e);
  return step;
}

CDirectSurfReColor* CZepReColorMgr::CreateReColor(int type) {
  if (type == RECOLOR_TYPE_RANGEMAP) return Adopt(new (std::nothrow) CDirectSurfReColorRangeMap);
  if (type == RECOLOR_TYPE_RGBSELECT) return Adopt(new (std::nothrow) CDirectSurfReColorRGBSelect);
  return nullptr;
}

CDirectSurfReColor* CZepReColorMgr::CloneDirectSurfReColor(const CDirectSurfReColor* step) {
  if (!step) return nullptr;
  CDirectSurfReColor* copy = nullptr;
  if (step->m_nType == RECOLOR_TYPE_RANGEMAP)
    copy = new (std::nothrow) CDirectSurfReColorRangeMap(*static_cast<const CDirectSurfReColorRangeMap*>(step));
  else if (step->m_nType == RECOLOR_TYPE_RGBSELECT)
    copy = new (std::nothrow) CDirectSurfReColorRGBSelect(*static_cast<const CDirectSurfReColorRGBSelect*>(step));
  if (!copy) return nullptr;
  copy->m_pNext = nullptr;
  return Adopt(copy);
}

// Only steps found in the created-steps list are deleted; a named chain that still points at the
// step keeps that pointer, so the step must first leave every chain.
void CZepReColorMgr::FreeReColor(CDirectSurfReColor* step) {
  CZepUserReColorElem* e = m_lstUserReColors.FindByReColor(step);
  if (!e) return;
  m_lstUserReColors.Delete(e);
  delete e;
}

void CZepReColorMgr::ComputeReColorRangeMapFromLowHighRGB(CDirectSurfReColor* map, COLORREF lowColour,
                                                          COLORREF highColour) {
  if (!map || map->m_nType != RECOLOR_TYPE_RANGEMAP) return;
  CDirectSurfReColorComplexRangeMapColor& m = static_cast<CDirectSurfReColorRangeMap*>(map)->m_Map;
  for (int c = 0; c < 3; c++) {
    const int ch = s_anChannel[c];
    // Byte c of each colour is channel c, e.g. 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
    Internal_ComputeReColorRangeMapFromLowHighRGB_OneColor(m.m_abyLow[ch], m.m_abyHigh[ch], m.m_abyMap[ch],
                                                           (int)((lowColour >> (8 * c)) & 0xFF),
                                                           (int)((highColour >> (8 * c)) & 0xFF));
  }
}

void CZepReColorMgr::Internal_ComputeReColorRangeMapFromLowHighRGB_OneColor(int low, int high, BYTE* map, int toLow,
                                                                            int toHigh) {
  if (!map) return;
  // Reversed bounds are swapped and both are clamped, so only entries between them change; the
  // target ends are clamped but not reordered, so a toLow above toHigh is passed as it is.
  int from = Clamp(low < high ? low : high, 0, 255);
  int to = Clamp(low < high ? high : low, 0, 255);
  toLow = Clamp(toLow, 0, 255);
  toHigh = Clamp(toHigh, 0, 255);
  for (int i = from; i <= to; i++) map[i] = (BYTE)CZepMath::ScaleToRangeInt(from, to, toLow, toHigh, i);
}
