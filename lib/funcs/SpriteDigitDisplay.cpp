/*
 * Keeps a row of engine sprites showing one number, one digit image per sprite. Init must come
 * first: it creates the sprites through the engine interface, takes the spacing from the first
 * sprite's image width and centres the row on x. Show then sets each sprite's image from DigitOf,
 * and Place repositions the row from the stored centre, first offset and spacing. SetVal and
 * SetPos reach the engine only after a successful Init and only on a change, and Term removes the
 * sprites.
 */
#include "lib/funcs/SpriteDigitDisplay.h"

#include <cstddef>
#include <new>

int CSpriteDigitDisplay::DigitOf(int value, int digits, int index) {
  if (digits <= 0 || index < 0 || index >= digits) return 0;
  // From the least significant digit up: the value modulo the next power of
  // ten, less the running sum of the lower digits, over the unit. In 64 bits,
  // and once the unit passes any int the digits are 0, so long rows do not
  // overflow.
  const long long kBeyond = 100000000000LL;
  long long unit = 1, sum = 0, digit = 0;
  for (int i = digits - 1; i >= index; i--) {
    if (unit >= kBeyond) return 0;
    // For 472 with 3 digits and index 1, the first pass gives (2 - 0) / 1 = 2 and the second gives
    // (72 - 2) / 10 = 7, which is returned.
    digit = ((value % (10 * unit)) - sum) / unit;
    sum += digit;
    unit *= 10;
  }
  return static_cast<int>(digit);
}

int CSpriteDigitDisplay::FirstDigitOffset(int spacing, int digits) {
  // Centres the row: spacing 16 with 4 digits gives 16 * 3 / -2 = -24, so the digits sit at -24,
  // -8, 8 and 24 from x. The division truncates toward zero, so spacing 15 with 2 digits gives -7.
  return static_cast<int>(static_cast<long long>(spacing) * (digits - 1) / -2);
}

unsigned long CSpriteDigitDisplay::GetDigitBrand(int i) const {
  return i >= 0 && i < static_cast<int>(m_aBrands.size()) ? m_aBrands[i] : 0;
}

bool CSpriteDigitDisplay::Init(CSpriteDigitDisplayEngine* engine, const char* imageSetName, int digits, int value,
                               int x, int y, int z) {
  if (m_bInit) Term();
  if (!engine || !imageSetName || digits <= 0) return false;
  m_nDigits = digits;
  m_nX = x;
  m_nY = y;
  m_pEngine = engine;
  m_nSpacing = 0;
  m_nFirstOffset = 0;
  // Brands are gathered here and swapped in only after every sprite is set up, so a failed Init
  // leaves m_aBrands empty rather than holding part of a row.
  std::vector<unsigned long> brands;
  try {
    brands.assign(static_cast<size_t>(digits), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int i = 0; i < digits; i++) {
    // A failure leaves the sprites added so far in the engine.
    unsigned long brand = engine->AddDigitSprite(z);
    if (!brand) return false;
    brands[i] = brand;
    if (!engine->SetSpriteImageSet(brand, imageSetName)) return false;
    if (i == 0) {
      m_nSpacing = engine->GetSpriteImageWidth(brand);
      m_nFirstOffset = FirstDigitOffset(m_nSpacing, digits);
    }
    engine->SetSpritePos(brand, static_cast<int>(x + m_nFirstOffset + static_cast<long long>(i) * m_nSpacing), y);
  }
  m_aBrands.swap(brands);
  m_bInit = true;
  Show(value);
  return true;
}

void CSpriteDigitDisplay::Show(int value) {
  for (int i = m_nDigits - 1; i >= 0; i--) m_pEngine->SetSpriteImage(m_aBrands[i], DigitOf(value, m_nDigits, i));
  m_nVal = value;
}

void CSpriteDigitDisplay::SetVal(int value) {
  if (!m_bInit || value == m_nVal) return;
  Show(value);
}

void CSpriteDigitDisplay::Place() {
  for (int i = 0; i < m_nDigits; i++)
    m_pEngine->SetSpritePos(m_aBrands[i], static_cast<int>(m_nX + m_nFirstOffset + static_cast<long long>(i) * m_nSpacing),
                            m_nY);
}

void CSpriteDigitDisplay::SetPos(int x, int y) {
  if (!m_bInit || (x == m_nX && y == m_nY)) return;
  m_nX = x;
  m_nY = y;
  Place();
}

void CSpriteDigitDisplay::SetDigitSpacing(int spacing) {
  m_nSpacing = spacing;
  m_nFirstOffset = FirstDigitOffset(spacing, m_nDigits);
}

void CSpriteDigitDisplay::Term() {
  if (!m_bInit) return;
  if (m_pEngine && m_pEngine->IsValid()) {
    for (unsigned long brand : m_aBrands) m_pEngine->RemoveSprite(brand);
  }
  m_aBrands.clear();
  m_bInit = false;
}
