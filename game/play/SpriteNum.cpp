/*
 * Implements numbers drawn as rows of digit sprites. Each kind's CreateNew goes through
 * MakeNumber, which builds the object and calls its Init. Init stores the value and calls InitRow,
 * which registers the named logics if needed, takes the digit set, adds a fixed row of hidden
 * children and hands the number to the dynamic manager. Every frame the parent logic calls Update,
 * which gets the text from the kind's FormatValue through FormatText and places one child per
 * character. Save and Load write and read a fixed record of flags, value word, fill, extra pixels
 * and set name.
 */
#include "game/play/SpriteNum.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/LogicMgr.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/GameUtils.h"
#include "game/sim/SimRecord.h"

namespace {

// Image indices inside a digit set; the digits themselves take images 0 to 9.
const int kDefaultSuffixImage = 10;
const int kDefaultCommaImage = 11;
const int kDefaultPrefixImage = 12;
const int kDefaultColonImage = 13;
// Room for the set name in the record; Save copies at most 127 characters, so a saved name always
// ends in a zero.
const int kNameBytes = 128;

// The parent's logic: lays the row out and runs the children's logics.
int SpriteNumParentLogic(CDynamic* pObj) {
  // The cast holds because InitRow attaches this logic only as the parent logic of a
  // CSpriteNumBase.
  CSpriteNumBase* pNum = static_cast<CSpriteNumBase*>(pObj);
  CLogic* pLogic = pNum->GetLogic();
  // On the logic's first run the number is flagged started and the logic state is set to 15.
  if (pLogic && pLogic->GetState() == LOGIC_STATE_NEW) {
    pNum->SetFlag(SPRITENUM_FLAG_STARTED);
    pLogic->SetState(15);
  }
  // The row is laid out before the children's logics run.
  pNum->Update();
  pNum->UpdateSpriteLogics();
  return 1;
}

// Digit children do nothing themselves; the parent places them.
int SpriteNumDigitLogic(CDynamic*) { return 1; }

// A logic is added only when none of that name exists, so all numbers of a kind share one
// registration; the result is false only when the add fails.
bool EnsureLogic(CLogicMgr* pMgr, const char* sName, LOGICFUNC pFunc) {
  if (pMgr->GetLogic(sName)) return true;
  return pMgr->AddLogic(pFunc, sName, 0) != nullptr;
}

// A new number of kind T, initialised; null (and nothing left) when its
// Init failed. The one-shot engine is used once either way.
template <class T, class V>
T* MakeNumber(CTrov*& pOneShot, DWORD dwID, V value, const char* sSet, int x, int y, int z, int nZeroFill, int nExtra,
              int nFlags) {
  T* pNum = new T(&g_Trov);
  const bool bOk = pNum->Init(dwID, value, sSet, x, y, z, nZeroFill, nExtra, nFlags);
  // Cleared whatever Init returned, so the next CreateNew of this kind uses the number's own
  // engine unless SetOneShotTrovUse is called again.
  pOneShot = nullptr;
  if (bOk) return pNum;
  delete pNum;
  return nullptr;
}

// A whole number as text: grouped in threes, right-justified to the
// zero-fill width (padding drawn as zeros), or plain.
void FormatWhole(char* sText, size_t nSize, int64_t nValue, bool bCommas, int nZeroFill) {
  char sTemp[64];
  // Comma grouping ignores the zero-fill width. Padding uses spaces capped at 40 wide, so it fits
  // the 64-byte buffer; for example, 42 with width 5 gives "   42", which Update draws as 00042.
  if (bCommas)
    Utils_FormatNumberStringWithCommas64(sTemp, nValue);
  else if (nZeroFill > 0)
    snprintf(sTemp, sizeof(sTemp), "%*" PRId64, nZeroFill > 40 ? 40 : nZeroFill, nValue);
  else
    snprintf(sTemp, sizeof(sTemp), "%" PRId64, nValue);
  // The result is cut to nSize.
  snprintf(sText, nSize, "%s", sTemp);
}

}  // namespace

// --- the shared row ---------------------------------------------------------

CSpriteNumBase::CSpriteNumBase(CTrov* pTrov, int nChildren, int nSeparatorImage, char cSeparator)
    : CMultiSprite(pTrov, 0, 0),
      m_nZeroFill(0),
      m_nExtraPixels(0),
      m_nNumFlags(0),
      m_nLastX(0),
      m_nLastY(0),
      m_nSeparatorImage(nSeparatorImage),
      m_nSuffixImage(kDefaultSuffixImage),
      m_nPrefixImage(kDefaultPrefixImage),
      m_nChildren(nChildren),
      m_nDefaultSeparator(nSeparatorImage),
      m_cSeparator(cSeparator) {}

CSpriteNumBase::~CSpriteNumBase() { CSpriteNumBase::Term(); }

// The layout settings are reset after the engine's Term; the value is kept.
void CSpriteNumBase::Term() {
  CMultiSprite::Term();
  Clear();
}

void CSpriteNumBase::RestoreDefaults() {
  m_nSeparatorImage = m_nDefaultSeparator;
  m_nSuffixImage = kDefaultSuffixImage;
  m_nPrefixImage = kDefaultPrefixImage;
}

void CSpriteNumBase::Clear() {
  m_nZeroFill = 0;
  m_nExtraPixels = 0;
  m_nNumFlags = 0;
  RestoreDefaults();
}

void CSpriteNumBase::SetLastCoord() {
  m_nLastX = GetX();
  m_nLastY = GetY();
}

bool CSpriteNumBase::InitRow(DWORD dwID, const char* sSet, int x, int y, int z, int nZeroFill, int nExtra,
                             int nFlags, const char* sParentLogic, const char* sDigitLogic, CTrov* pOneShot) {
  // A null set name fails before anything is changed.
  if (!sSet) return false;
  m_nZeroFill = nZeroFill;
  m_nExtraPixels = nExtra;
  m_nNumFlags = nFlags;
  // A one-shot engine, when given, replaces m_pTrov from here on. If any of its managers is
  // missing, the call fails and m_pTrov stays as it was.
  CTrov* pTrov = pOneShot ? pOneShot : m_pTrov;
  if (!pTrov || !pTrov->GetLogicMgr() || !pTrov->GetImageMgr() || !pTrov->GetDynamicMgr()) return false;
  m_pTrov = pTrov;
  CLogicMgr* pLogics = pTrov->GetLogicMgr();
  // The logics join the engine the first time a number needs them (and
  // again after the engine was started anew).
  if (!EnsureLogic(pLogics, sParentLogic, SpriteNumParentLogic) ||
      !EnsureLogic(pLogics, sDigitLogic, SpriteNumDigitLogic))
    return false;
  CImageSet* pSet = pTrov->GetImageMgr()->GetImageSet(sSet);
  if (!pSet) return false;
  CLogic* pParent = pLogics->GetLogic(sParentLogic);
  CLogic* pDigit = pLogics->GetLogic(sDigitLogic);
  if (!pParent || !pDigit || !CMultiSprite::Init(x, y, z, pParent)) return false;
  // The parent shows the set's first image; Update gives the children their images.
  SetImage(pSet, pSet->GetFirstImageIndex());
  SetID(dwID);
  // Each child is created hidden and carries the shared digit id. The row shows at most
  // m_nChildren characters, and longer text is cut in Update.
  for (int i = 0; i < m_nChildren; i++) {
    CSprite* pChild = AddSprite(SPRITENUM_DIGIT_ID, x, y, z, pDigit, 0);
    if (!pChild) return false;
    pChild->SetDrawFlag(VISUAL_HIDDEN);
  }
  // The first layout happens before the number is handed to the dynamic manager.
  Update();
  pTrov->GetDynamicMgr()->AddDynamic(this);
  return true;
}

bool CSpriteNumBase::SetDigitSet(const char* sSet, int nExtra) {
  CImageMgr* pImages = m_pTrov ? m_pTrov->GetImageMgr() : nullptr;
  CImageSet* pSet = sSet && pImages ? pImages->GetImageSet(sSet) : nullptr;
  if (!pSet) return false;
  // The same set keeps its current image index; a new set starts at its first image.
  if (pSet != GetImageSet()) SetImage(pSet, pSet->GetFirstImageIndex());
  m_nExtraPixels = nExtra;
  return true;
}

void CSpriteNumBase::SetAlphaValues(bool bOn, int nAlpha) {
  for (CSprite* p = GetFirstSprite(); p; p = GetNextSprite()) {
    if (bOn) {
      p->SetDrawFlag(VISUAL_ALPHA);
      // Clamped to 0..255, so 300 gives 255 and -5 gives 0.
      p->SetAlphaValue(BYTE(nAlpha < 0 ? 0 : nAlpha > 255 ? 255 : nAlpha));
    } else {
      p->ClearDrawFlag(VISUAL_ALPHA);
    }
  }
}

CImage* CSpriteNumBase::GetCharImage(char c) {
  CImageSet* pSet = GetImageSet();
  if (!pSet) return nullptr;
  // A space is padding and is drawn as the digit 0; any unknown character falls back to image 0.
  if (c == ' ') c = '0';
  if (c >= '0' && c <= '9') return pSet->GetImage(c - '0');
  if (c == m_cSeparator) return pSet->GetImage(m_nSeparatorImage);
  if (c == 'S') return pSet->GetImage(m_nSuffixImage);
  if (c == 'P') return pSet->GetImage(m_nPrefixImage);
  return pSet->GetImage(0);
}

int CSpriteNumBase::CalcImageWidthForChar(char c) {
  CImageSet* pSet = GetImageSet();
  // Without image 0 the set counts as unusable and every width is 0.
  if (!pSet || !pSet->GetImage(0)) return 0;
  CImage* pImage = GetCharImage(c);
  // The extra pixels are added to each character, even one with no image.
  return (pImage ? pImage->GetWidth() : 0) + m_nExtraPixels;
}

int CSpriteNumBase::CalcImageWidthForString(const char* sText) {
  if (!sText) return 0;
  int nWidth = 0;
  for (const char* p = sText; *p; p++) nWidth += CalcImageWidthForChar(*p);
  return nWidth;
}

void CSpriteNumBase::FormatText(char (&sText)[64]) {
  char sValue[48];
  FormatValue(sValue, sizeof(sValue));
  // The letters P and S only mark where the prefix and suffix images go; Update maps them to those
  // images.
  snprintf(sText, sizeof(sText), "%s%s%s", IsFlagSet(SPRITENUM_FLAG_PREFIX) ? "P" : "", sValue,
           IsFlagSet(SPRITENUM_FLAG_SUFFIX) ? "S" : "");
}

void CSpriteNumBase::Update() {
  // Every child is hidden first, so characters left over from a longer earlier text disappear.
  for (CSprite* p = GetFirstSprite(); p; p = GetNextSprite()) p->SetDrawFlag(VISUAL_HIDDEN);
  char sText[64];
  FormatText(sText);
  const int nLen = (int)strlen(sText);
  if (nLen == 0) return;
  const int nTotal = CalcImageWidthForString(sText);
  int x = GetX();
  // x is the anchor of the first character. With three characters 10 wide (30 in all): centred
  // gives X-10, X, X+10, so the middle sits at X; right-aligned gives X-20, X-10, X, so the last
  // character sits at X.
  if (IsFlagSet(SPRITENUM_FLAG_CENTRED))
    x = x - nTotal / 2 + CalcImageWidthForChar(sText[0]) / 2;
  else if (IsFlagSet(SPRITENUM_FLAG_RIGHT))
    x = x - nTotal + CalcImageWidthForChar(sText[nLen - 1]);
  const bool bZero = IsValueZero();
  const bool bKeepZeros = IsFlagSet(SPRITENUM_FLAG_ZEROFILL);
  bool bSeenNonZero = false;
  CImageSet* pSet = GetImageSet();
  int i = 0;
  // Stops at the end of the text or of the children, whichever comes first.
  for (CSprite* p = GetFirstSprite(); p && i < nLen; p = GetNextSprite(), i++) {
    char c = sText[i];
    p->SetX(x);
    p->SetY(GetY());
    // The step is half of this width plus half of the next, rounded down for each, so odd widths
    // lose a pixel.
    if (i + 1 < nLen) x += CalcImageWidthForChar(c) / 2 + CalcImageWidthForChar(sText[i + 1]) / 2;
    if (HasClipRect()) p->SetClipRect(GetClipRect().left, GetClipRect().top, GetClipRect().right,
                                      GetClipRect().bottom);
    if (c == ' ') c = '0';
    if (pSet) {
      // Any other character uses c - '0' as its image index.
      int nImage = c - '0';
      if (c == m_cSeparator)
        nImage = m_nSeparatorImage;
      else if (c == 'S')
        nImage = m_nSuffixImage;
      else if (c == 'P')
        nImage = m_nPrefixImage;
      p->SetImage(pSet, nImage);
    }
    p->ClearDrawFlag(VISUAL_HIDDEN);
    if (c != '0') bSeenNonZero = true;
    // Leading '0's stay hidden until any other character appears (a digit, separator or prefix).
    // They are shown when ZEROFILL is set, and also when the value is zero, so zero shows as 0.
    if (!bSeenNonZero && !bKeepZeros && !bZero) p->SetDrawFlag(VISUAL_HIDDEN);
    // HIDDEN still lays the row out but shows none of it.
    if (IsFlagSet(SPRITENUM_FLAG_HIDDEN)) p->SetDrawFlag(VISUAL_HIDDEN);
  }
}

unsigned char* CSpriteNumBase::Save(unsigned char* p) {
  if (!p) return nullptr;
  p = SimRecord_PutInt(p, m_nNumFlags);
  // Only 32 bits of the value are written; CSpriteNum64 writes its low half.
  p = SimRecord_PutInt(p, int32_t(GetValueWord()));
  p = SimRecord_PutInt(p, m_nZeroFill);
  p = SimRecord_PutInt(p, m_nExtraPixels);
  memset(p, 0, kNameBytes);
  if (CImageSet* pSet = GetImageSet())
    if (const char* sName = pSet->GetName()) strncpy(reinterpret_cast<char*>(p), sName, kNameBytes - 1);
  return p + kNameBytes;
}

// Fields are read in Save's order. The set is looked up by name in the current engine; an empty or
// unknown name leaves the number with no set and no image, while the image index is kept.
const unsigned char* CSpriteNumBase::Load(const unsigned char* p) {
  if (!p) return nullptr;
  int32_t nFlags = 0, nZeroFill = 0, nExtra = 0;
  DWORD dwValue = 0;
  p = SimRecord_GetInt(p, nFlags);
  p = SimRecord_GetDword(p, dwValue);
  p = SimRecord_GetInt(p, nZeroFill);
  p = SimRecord_GetInt(p, nExtra);
  m_nNumFlags = nFlags;
  SetValueWord(dwValue);
  m_nZeroFill = nZeroFill;
  m_nExtraPixels = nExtra;
  // The name need not be terminated in a damaged record.
  char sName[kNameBytes + 1];
  memcpy(sName, p, kNameBytes);
  sName[kNameBytes] = 0;
  CImageSet* pSet = nullptr;
  if (sName[0] && m_pTrov && m_pTrov->IsValid() && m_pTrov->GetImageMgr())
    pSet = m_pTrov->GetImageMgr()->GetImageSet(sName);
  m_pImageSet = pSet;
  m_pImage = pSet ? pSet->GetImage(m_nImage) : nullptr;
  return p + kNameBytes;
}

// --- CSpriteNum --------------------------------------------------------------

CTrov* CSpriteNum::s_pOneShotTrovUse = nullptr;

// The row has 18 characters and uses ',' as its separator.
CSpriteNum::CSpriteNum(CTrov* pTrov) : CSpriteNumBase(pTrov, 18, kDefaultCommaImage, ','), m_nValue(0) {}

CSpriteNum::~CSpriteNum() {}

CSpriteNum* CSpriteNum::CreateNew(DWORD dwID, int nValue, const char* sSet, int x, int y, int z, int nZeroFill,
                                  int nExtra, int nFlags) {
  return MakeNumber<CSpriteNum>(s_pOneShotTrovUse, dwID, nValue, sSet, x, y, z, nZeroFill, nExtra, nFlags);
}

bool CSpriteNum::Init(DWORD dwID, int nValue, const char* sSet, int x, int y, int z, int nZeroFill, int nExtra,
                      int nFlags) {
  m_nValue = nValue;
  return InitRow(dwID, sSet, x, y, z, nZeroFill, nExtra, nFlags, "SpriteNumParentLogic", "SpriteNumDigitLogic",
                 s_pOneShotTrovUse);
}

// The sums wrap as 32-bit numbers do, without overflowing in C++.
int CSpriteNum::AddNumber(int n) { return m_nValue = int(uint32_t(m_nValue) + uint32_t(n)); }
int CSpriteNum::SubNumber(int n) { return m_nValue = int(uint32_t(m_nValue) - uint32_t(n)); }

void CSpriteNum::FormatValue(char* sText, size_t nSize) {
  // The magnitude, taken in 64 bits so that the smallest int has one too.
  const int64_t nAbs = m_nValue < 0 ? -int64_t(m_nValue) : int64_t(m_nValue);
  // The zero-fill width counts only when the ZEROFILL flag is set.
  FormatWhole(sText, nSize, nAbs, IsFlagSet(SPRITENUM_FLAG_COMMAS),
              IsFlagSet(SPRITENUM_FLAG_ZEROFILL) ? m_nZeroFill : 0);
}

// Removes whatever dynamic has that id, number or not; false when there is none or no engine.
bool CSpriteNum::RemoveByID(CTrov* pTrov, DWORD dwID) {
  CDynamic* pObj = GetByID(pTrov, dwID);
  if (!pObj) return false;
  pObj->Remove();
  return true;
}

CDynamic* CSpriteNum::GetByID(CTrov* pTrov, DWORD dwID) {
  if (!pTrov || !pTrov->GetDynamicMgr()) return nullptr;
  return pTrov->GetDynamicMgr()->GetDynamicFromID(dwID);
}

// --- CSpriteNum64 ------------------------------------------------------------

CTrov* CSpriteNum64::s_pOneShotTrovUse = nullptr;

CSpriteNum64::CSpriteNum64(CTrov* pTrov) : CSpriteNumBase(pTrov, 18, kDefaultCommaImage, ','), m_nValue(0) {}

CSpriteNum64::~CSpriteNum64() {}

CSpriteNum64* CSpriteNum64::CreateNew(DWORD dwID, int64_t nValue, const char* sSet, int x, int y, int z,
                                      int nZeroFill, int nExtra, int nFlags) {
  return MakeNumber<CSpriteNum64>(s_pOneShotTrovUse, dwID, nValue, sSet, x, y, z, nZeroFill, nExtra, nFlags);
}

bool CSpriteNum64::Init(DWORD dwID, int64_t nValue, const char* sSet, int x, int y, int z, int nZeroFill,
                        int nExtra, int nFlags) {
  m_nValue = nValue;
  return InitRow(dwID, sSet, x, y, z, nZeroFill, nExtra, nFlags, "SpriteNum64ParentLogic", "SpriteNum64DigitLogic",
                 s_pOneShotTrovUse);
}

void CSpriteNum64::FormatValue(char* sText, size_t nSize) {
  FormatWhole(sText, nSize, m_nValue, IsFlagSet(SPRITENUM_FLAG_COMMAS),
              IsFlagSet(SPRITENUM_FLAG_ZEROFILL) ? m_nZeroFill : 0);
}

// --- CSpriteTimeNum ----------------------------------------------------------

CTrov* CSpriteTimeNum::s_pOneShotTrovUse = nullptr;

// The row has 12 characters and uses ':' as its separator.
CSpriteTimeNum::CSpriteTimeNum(CTrov* pTrov) : CSpriteNumBase(pTrov, 12, kDefaultColonImage, ':'), m_dwTime(0) {}

CSpriteTimeNum::~CSpriteTimeNum() {}

CSpriteTimeNum* CSpriteTimeNum::CreateNew(DWORD dwID, DWORD dwMillis, const char* sSet, int x, int y, int z,
                                          int nZeroFill, int nExtra, int nFlags) {
  return MakeNumber<CSpriteTimeNum>(s_pOneShotTrovUse, dwID, dwMillis, sSet, x, y, z, nZeroFill, nExtra, nFlags);
}

bool CSpriteTimeNum::Init(DWORD dwID, DWORD dwMillis, const char* sSet, int x, int y, int z, int nZeroFill,
                          int nExtra, int nFlags) {
  m_dwTime = dwMillis;
  return InitRow(dwID, sSet, x, y, z, nZeroFill, nExtra, nFlags, "SpriteTimeNumParentLogic",
                 "SpriteTimeNumDigitLogic", s_pOneShotTrovUse);
}

void CSpriteTimeNum::FormatValue(char* sText, size_t nSize) {
  char sTemp[64];
  // Formatted into a 64-byte buffer, then cut to nSize, which is 48 when called from FormatText.
  Utils_FormatTimeFromMS(sTemp, m_dwTime);
  snprintf(sText, nSize, "%s", sTemp);
}
