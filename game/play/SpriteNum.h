// Numbers drawn as rows of digit pictures on the engine's sprite layer: the
// top bar's earnings, appeal and clock, the plot price tags and the offer
// amount. A number is a multi-sprite (the parent carries the digit set,
// position, depth, clip rectangle and the number's logic) with a fixed row
// of child sprites, one per character, laid out again every frame by the
// parent's logic so that callers only set the value.
//
// The engine owns a number once it is created: callers keep a plain pointer,
// never delete it, and drop it when its id is removed or the engine clears
// its objects.
//
// Digit sets: images 0..9 are the digits; the separator (comma 11, or colon
// 13 for the clock), suffix "S" (10) and prefix "P" (12) are taken by their
// numbers, which a caller may change.
#pragma once

#include <cstdint>

#include "engine/core/MultiSprite.h"

class CTrov;

// Layout flags.
#define SPRITENUM_FLAG_STARTED 1
#define SPRITENUM_FLAG_RIGHT 2
#define SPRITENUM_FLAG_HIDDEN 4
#define SPRITENUM_FLAG_CENTRED 8
#define SPRITENUM_FLAG_ZEROFILL 16
#define SPRITENUM_FLAG_COMMAS 32
#define SPRITENUM_FLAG_SUFFIX 64
#define SPRITENUM_FLAG_PREFIX 128

// The id every digit sprite carries.
#define SPRITENUM_DIGIT_ID 89654

// Bytes of a number's Save record.
#define SPRITENUM_RECORD_SIZE 144

// What the three numbers share: the row of children, the flags and images,
// the layout, and the record. Each kind says how its value becomes text.
class CSpriteNumBase : public CMultiSprite {
 public:
  CSpriteNumBase(CTrov* pTrov, int nChildren, int nSeparatorImage, char cSeparator);
  ~CSpriteNumBase() override;

  void Term() override;

  void SetFlag(int nFlag) { m_nNumFlags |= nFlag; }
  bool IsFlagSet(int nFlag) const { return (m_nNumFlags & nFlag) != 0; }
  int GetNumFlags() const { return m_nNumFlags; }
  // Every child: with bOn the alpha draw flag and the alpha value (0 opaque
  // to 255 invisible), otherwise the alpha draw flag off.
  void SetAlphaValues(bool bOn, int nAlpha);
  int CalcImageWidthForString(const char* sText);
  int CalcImageWidthForChar(char c);
  // Lays the row out for the current value; run every frame by the logic.
  void Update();
  // Zero-fill width, extra pixels and flags 0, the default images; the
  // value stays.
  void Clear();
  void SetLastCoord();
  int GetZeroFillWidth() const { return m_nZeroFill; }
  int GetExtraPixels() const { return m_nExtraPixels; }
  // Lays the row out from now on in the engine's digit set of that name,
  // with that many extra pixels per character; false (nothing changed)
  // when there is no such set.
  bool SetDigitSet(const char* sSet, int nExtra);
  int GetMaxChars() const { return m_nChildren; }

  // flags, value (32 bits), zero-fill width, extra pixels, the digit set's
  // name (128 bytes, zero-filled); the cursor advanced by 144, null in null
  // out.
  unsigned char* Save(unsigned char* pCursor);
  const unsigned char* Load(const unsigned char* pCursor);

  // The text that Update lays out for the current value (at most 63
  // characters), for tests and the layout.
  void FormatText(char (&sText)[64]);

 protected:
  // The common part of each kind's Init.
  bool InitRow(DWORD dwID, const char* sSet, int x, int y, int z, int nZeroFill, int nExtra, int nFlags,
               const char* sParentLogic, const char* sDigitLogic, CTrov* pOneShot);
  virtual void FormatValue(char* sText, size_t nSize) = 0;
  virtual bool IsValueZero() const = 0;
  virtual DWORD GetValueWord() const = 0;
  virtual void SetValueWord(DWORD dwValue) = 0;

  int m_nZeroFill;
  int m_nExtraPixels;
  int m_nNumFlags;
  int m_nLastX, m_nLastY;
  int m_nSeparatorImage;
  int m_nSuffixImage;
  int m_nPrefixImage;

 private:
  CImage* GetCharImage(char c);
  void RestoreDefaults();

  const int m_nChildren;
  const int m_nDefaultSeparator;
  const char m_cSeparator;
};

// A 32-bit signed number; the text shows its magnitude (a sign shows only
// through a prefix image the caller chooses).
class CSpriteNum : public CSpriteNumBase {
 public:
  explicit CSpriteNum(CTrov* pTrov);
  ~CSpriteNum() override;

  static CSpriteNum* CreateNew(DWORD dwID, int nValue, const char* sSet, int x, int y, int z, int nZeroFill,
                               int nExtra, int nFlags);
  // The engine\'s own Init stays reachable beside the number\'s.
  using CMultiSprite::Init;
  bool Init(DWORD dwID, int nValue, const char* sSet, int x, int y, int z, int nZeroFill, int nExtra, int nFlags);

  int SetNumber(int n) { return m_nValue = n; }
  int GetNumber() const { return m_nValue; }
  int AddNumber(int n);
  int SubNumber(int n);
  void ClearFlag(int nFlag) { m_nNumFlags &= ~nFlag; }
  void SetPrefixImage(int n) { m_nPrefixImage = n; }

  static void SetOneShotTrovUse(CTrov* pTrov) { s_pOneShotTrovUse = pTrov; }
  static bool RemoveByID(CTrov* pTrov, DWORD dwID);
  static CDynamic* GetByID(CTrov* pTrov, DWORD dwID);

 protected:
  void FormatValue(char* sText, size_t nSize) override;
  bool IsValueZero() const override { return m_nValue == 0; }
  DWORD GetValueWord() const override { return DWORD(m_nValue); }
  void SetValueWord(DWORD dw) override { m_nValue = int(dw); }

 private:
  int m_nValue;
  static CTrov* s_pOneShotTrovUse;
};

// A 64-bit signed number (career earnings); the text is the signed value.
class CSpriteNum64 : public CSpriteNumBase {
 public:
  explicit CSpriteNum64(CTrov* pTrov);
  ~CSpriteNum64() override;

  static CSpriteNum64* CreateNew(DWORD dwID, int64_t nValue, const char* sSet, int x, int y, int z, int nZeroFill,
                                 int nExtra, int nFlags);
  // The engine\'s own Init stays reachable beside the number\'s.
  using CMultiSprite::Init;
  bool Init(DWORD dwID, int64_t nValue, const char* sSet, int x, int y, int z, int nZeroFill, int nExtra,
            int nFlags);

  int64_t SetNumber(int64_t n) { return m_nValue = n; }
  int64_t GetNumber() const { return m_nValue; }

  static void SetOneShotTrovUse(CTrov* pTrov) { s_pOneShotTrovUse = pTrov; }

 protected:
  void FormatValue(char* sText, size_t nSize) override;
  bool IsValueZero() const override { return m_nValue == 0; }
  DWORD GetValueWord() const override { return DWORD(uint64_t(m_nValue) & 0xFFFFFFFFu); }
  // Only the low half is stored in the record.
  void SetValueWord(DWORD dw) override { m_nValue = int64_t((uint64_t(m_nValue) & ~uint64_t(0xFFFFFFFFu)) | dw); }

 private:
  int64_t m_nValue;
  static CTrov* s_pOneShotTrovUse;
};

// A duration in milliseconds shown as a clock: "mm:ss", from an hour on
// "h:mm:ss"; 12 characters at most.
class CSpriteTimeNum : public CSpriteNumBase {
 public:
  explicit CSpriteTimeNum(CTrov* pTrov);
  ~CSpriteTimeNum() override;

  static CSpriteTimeNum* CreateNew(DWORD dwID, DWORD dwMillis, const char* sSet, int x, int y, int z, int nZeroFill,
                                   int nExtra, int nFlags);
  // The engine\'s own Init stays reachable beside the number\'s.
  using CMultiSprite::Init;
  bool Init(DWORD dwID, DWORD dwMillis, const char* sSet, int x, int y, int z, int nZeroFill, int nExtra, int nFlags);

  DWORD SetTime(DWORD dwMillis) { return m_dwTime = dwMillis; }
  DWORD GetTime() const { return m_dwTime; }

  static void SetOneShotTrovUse(CTrov* pTrov) { s_pOneShotTrovUse = pTrov; }

 protected:
  void FormatValue(char* sText, size_t nSize) override;
  bool IsValueZero() const override { return m_dwTime == 0; }
  DWORD GetValueWord() const override { return m_dwTime; }
  void SetValueWord(DWORD dw) override { m_dwTime = dw; }

 private:
  DWORD m_dwTime;
  static CTrov* s_pOneShotTrovUse;
};
