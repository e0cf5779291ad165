// What the Zim text commands need of the text object: its information store
// and the two drawing forms of DrawByID. The text system's CZepText
// implements this; until it exists, tests drive the commands with a double.
#pragma once

#include "platform/WinTypes.h"

class CZepInfo;
class CKitImage;
class CDirectSurf;

// Flags of DrawByID.
enum {
  ZEPTEXT_FLAG_TOP = 0x1,
  ZEPTEXT_FLAG_BOTTOM = 0x2,
  ZEPTEXT_FLAG_LEFT = 0x4,  // neither left nor right: centred
  ZEPTEXT_FLAG_RIGHT = 0x8,
  ZEPTEXT_FLAG_NO_WORD_WRAP = 0x10,
  ZEPTEXT_FLAG_LAYOUT_ONLY = 0x40,  // surface form with no surface: measure only
  ZEPTEXT_FLAG_NO_ANTI_ALIAS = 0x2000
};

class IZimText {
 public:
  virtual ~IZimText() {}

  // The information store the text object was initialised with, or null.
  virtual CZepInfo* GetZepInfo() = 0;

  // Looks up the text of sID (section "text", the element whose "id" equals
  // sID ignoring case, parameter "val") and draws it into the box on the
  // image. The box is in image rows counted from the top (the text object
  // turns them into the image's bottom-up rows). Sizes are in 1/64 units,
  // colours red | green << 8 | blue << 16, opacities 0..255. False when the
  // store is missing, the id has no text or drawing fails.
  virtual bool DrawByID(CKitImage* pImage, const char* sID, int& nLeft, int& nTop, int& nRight, int& nBottom,
                        const char* sFontName, int nSizeX, int nSizeY, DWORD nColor, int nOpacity, int nShadowX,
                        int nShadowY, DWORD nShadowColor, int nShadowOpacity, int nLineSpacing, DWORD nFlags,
                        int nSpacingAdj) = 0;

  // The same on a drawing surface. With no surface and
  // ZEPTEXT_FLAG_LAYOUT_ONLY the text is laid out without drawing, and the
  // four box values come back holding the extent of the laid-out text.
  virtual bool DrawByID(CDirectSurf* pSurf, const char* sID, int& nLeft, int& nTop, int& nRight, int& nBottom,
                        const char* sFontName, int nSizeX, int nSizeY, DWORD nColor, int nOpacity, int nShadowX,
                        int nShadowY, DWORD nShadowColor, int nShadowOpacity, int nLineSpacing, DWORD nFlags,
                        int nSpacingAdj) = 0;
};
