// A row of engine sprites that shows a number digit by digit, with leading
// zeros, centred on a point. The digit images are numbers 0 to 9 of one
// image set; the spacing is the width of the first digit's image.
//
// The row reaches the engine only through CSpriteDigitDisplayEngine, which
// the engine side implements over its sprites (identified by brand).
#pragma once

#include <vector>

class CSpriteDigitDisplayEngine {
 public:
  virtual ~CSpriteDigitDisplayEngine() = default;
  virtual bool IsValid() = 0;
  // A new sprite as AddSprite(0, 0, 0, z, "DoNothing", 0) makes it; its
  // brand, or 0 when it could not be added.
  virtual unsigned long AddDigitSprite(int z) = 0;
  // Gives the sprite the named image set; false when the set is missing.
  virtual bool SetSpriteImageSet(unsigned long brand, const char* setName) = 0;
  // Width of the sprite's current image.
  virtual int GetSpriteImageWidth(unsigned long brand) = 0;
  virtual void SetSpriteImage(unsigned long brand, int number) = 0;
  virtual void SetSpritePos(unsigned long brand, int x, int y) = 0;
  // Removes the sprite of that brand, when it still exists.
  virtual void RemoveSprite(unsigned long brand) = 0;
};

class CSpriteDigitDisplay {
 public:
  CSpriteDigitDisplay() = default;
  CSpriteDigitDisplay(const CSpriteDigitDisplay&) = delete;
  CSpriteDigitDisplay& operator=(const CSpriteDigitDisplay&) = delete;

  bool Init(CSpriteDigitDisplayEngine* engine, const char* imageSetName, int digits, int value, int x, int y, int z);
  // Shows the value; nothing when it is already shown.
  void SetVal(int value);
  // Moves the row; nothing when unchanged.
  void SetPos(int x, int y);
  // Takes effect at the next SetPos with a new position.
  void SetDigitSpacing(int spacing);
  // Removes the digit sprites (while the engine is valid) and forgets them.
  void Term();

  bool IsInit() const { return m_bInit; }
  int GetVal() const { return m_nVal; }
  int GetDigitSpacing() const { return m_nSpacing; }
  int GetFirstDigitOffset() const { return m_nFirstOffset; }
  unsigned long GetDigitBrand(int i) const;

  // Image number of digit index (0 the most significant) of value in a row
  // of digits: the decimal digit with leading zeros for values >= 0, and
  // negative numbers for negative values.
  static int DigitOf(int value, int digits, int index);
  // Offset of the first digit from the row's centre: spacing * (digits - 1) / -2.
  static int FirstDigitOffset(int spacing, int digits);

 private:
  void Show(int value);
  void Place();

  bool m_bInit = false;
  std::vector<unsigned long> m_aBrands;
  CSpriteDigitDisplayEngine* m_pEngine = nullptr;
  int m_nDigits = 0;
  int m_nSpacing = 0;
  int m_nX = 0;
  int m_nY = 0;
  int m_nVal = 0;
  int m_nFirstOffset = 0;
};
