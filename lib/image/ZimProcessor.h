// Zim image-composition scripts: a text that starts with the line "ZIM 1.0"
// and then holds one command a line that builds an image: start from a blank
// canvas or an archive image, draw other images onto it, fill, recolour,
// flip, rotate, resample, build alpha masks and draw localised text.
//
// Script coordinates have y = 0 at the top; the image class stores rows
// bottom-up, so every command turns a script row y into row H - 1 - y.
#pragma once

#include "platform/kitimage/KitImage.h"
#include "platform/WinTypes.h"

class CZepRez;
class IZimText;
class CZimDependancyInformation;

// When false (the default) loaded images count as having no alpha,
// translate moves no alpha, and fillmask, setmaskifcolor and
// computemaskfromcolor fail. The game sets it at start.
extern bool g_bUsePNGAlphaMasksInZims;

// Character classes of the script reader.
extern const char* const ZIM_WHITESPACE;
extern const char* const ZIM_LINE_END;
extern const char* const ZIM_COMMENT;

// Results of CreateImageFromZimData below zero.
enum {
  ZIM_ERR_HEADER = -1,        // no text, too short, wrong header word, no command lines
  ZIM_ERR_VERSION = -2,       // a version other than 1.0
  ZIM_ERR_LATE_START = -3,    // a start command after the first command
  ZIM_ERR_NO_START = -4,      // another command before the start command
  ZIM_ERR_STARTSIZE = -5,     // startsize failed
  ZIM_ERR_STARTIMAGE = -6,    // startimage failed
  ZIM_ERR_UNKNOWN_CMD = -7    // a command name not in the set
};

enum {
  ZIM_LINE_SIZE = 1024,       // line and word buffers (1023 characters and the end)
  ZIM_IMAGE_LOAD_BUF_SIZE = 65536,
  ZIM_MAX_SIDE = 8192         // largest canvas side startsize and resample accept
};

// Runs the script (nLength bytes of pText) into image. pRez loads the images
// the script names (those commands fail without it), nImageType and nBpp are
// used when the script makes the canvas, pZepText serves the text commands
// (they fail without it), pDeps (or null) records what the script used.
// Returns the number of commands run, start command included, or one of the
// ZIM_ERR_ codes. A failing ordinary command is counted and the run goes on.
int CreateImageFromZimData(CZepRez* pRez, const char* pText, int nLength, CKitImage& image, DWORD nImageType,
                           DWORD nBpp, IZimText* pZepText, CZimDependancyInformation* pDeps);

class CZimProcessor {
 public:
  CZimProcessor();

  int Run(CZepRez* pRez, const char* pText, int nLength, CKitImage& image, DWORD nImageType, DWORD nBpp,
          IZimText* pZepText, CZimDependancyInformation* pDeps);

  // Line reader on the whole script text.
  static void SkipWhiteSpace(const char* pText, int nLength, int& nCursor);
  static void SkipLine(const char* pText, int nLength, int& nCursor);
  static bool OutOfData(const char* pText, int nLength, int nCursor) { return !pText || nCursor >= nLength; }
  // The next command line into sLine (ZIM_LINE_SIZE bytes) with comments
  // removed; false at the end of the text.
  static bool GetCmd(const char* pText, int nLength, int& nCursor, char* sLine);

  // Argument parsers on one NUL-terminated line with a cursor they advance.
  // Each consumes its word(s) even when it rejects them.
  static bool GetWord(const char* sLine, int& nCursor, char* sWord, int nWordSize);
  static bool GetInt(const char* sLine, int& nCursor, int& nValue);
  static bool GetUnsignedChar(const char* sLine, int& nCursor, BYTE& nValue);
  static bool GetBool(const char* sLine, int& nCursor, bool& bValue);
  static bool GetRGB(const char* sLine, int& nCursor, int& r, int& g, int& b);
  static bool GetRGB(const char* sLine, int& nCursor, BYTE& r, BYTE& g, BYTE& b);
  static bool GetXYMinMax(const char* sLine, int& nCursor, int& x1, int& y1, int& x2, int& y2, int nMinX, int nMinY,
                          int nMaxX, int nMaxY);
  static bool GetKitImageInterpolationMethod(const char* sLine, int& nCursor,
                                             CKitImage::InterpolationMethod& nMethod);
  static bool GetKitImageOverflowMethod(const char* sLine, int& nCursor, CKitImage::OverflowMethod& nMethod);

  void AddTextIDDependancy(const char* sID);
  void AddImageDependancy(const char* sName);

 private:
  typedef bool (CZimProcessor::*CmdFunc)(const char* sLine, int& nCursor);
  struct CmdEntry {
    const char* sName;
    CmdFunc pFunc;
  };
  static const CmdEntry s_aCommands[];

  // Loads an archive image by name, its format taken from the name the
  // archive found.
  bool LoadImage(const char* sName, CKitImage& out);
  bool CanvasValid() const { return m_pImage && m_pImage->IsValid(); }
  long W() const { return (long)m_pImage->GetWidth(); }
  long H() const { return (long)m_pImage->GetHeight(); }
  // Script row to the image class's row.
  long KitY(long y) const { return H() - 1 - y; }
  // Reads a region clamped to the canvas; the whole canvas when absent.
  bool GetRegion(const char* sLine, int& nCursor, int& x1, int& y1, int& x2, int& y2);
  bool MasksUsable() const;

  // The draw family: draw, drawtrans (with a key colour) and drawaltmask
  // (alpha from pMask).
  bool DrawImage(const CKitImage& src, const CKitImage* pMask, const KITRGBQUAD* pKey, const char* sLine,
                 int& nCursor, long x, long y);
  // Copies an image's colours with its bottom row at the bottom of the drawn
  // area, clipped to the canvas; no alpha.
  void CopyColors(const CKitImage& src, long x, long y);
  bool DrawImageInsteadOfText(const char* sName, int x1, int y1, int x2, int y2, DWORD nFlags, int nAdjX, int nAdjY);
  bool DoText(const char* sLine, int& nCursor, bool bAllImage);

  bool CmdStartSize(const char* sLine, int& nCursor);
  bool CmdStartImage(const char* sLine, int& nCursor);
  bool CmdDraw(const char* sLine, int& nCursor);
  bool CmdDrawTrans(const char* sLine, int& nCursor);
  bool CmdDrawAltMask(const char* sLine, int& nCursor);
  bool CmdFill(const char* sLine, int& nCursor);
  bool CmdSetIfColorAndOnEdge(const char* sLine, int& nCursor);
  bool CmdSetIfColorAndNearColor(const char* sLine, int& nCursor);
  bool CmdRotateLeft(const char* sLine, int& nCursor);
  bool CmdRotateRight(const char* sLine, int& nCursor);
  bool CmdRotate180(const char* sLine, int& nCursor);
  bool CmdFlip(const char* sLine, int& nCursor);
  bool CmdMirror(const char* sLine, int& nCursor);
  bool CmdFlipInRegion(const char* sLine, int& nCursor);
  bool CmdMirrorInRegion(const char* sLine, int& nCursor);
  bool CmdSetIfColor(const char* sLine, int& nCursor);
  bool CmdSetIfNotColor(const char* sLine, int& nCursor);
  bool CmdText(const char* sLine, int& nCursor);
  bool CmdTextAllImg(const char* sLine, int& nCursor);
  bool CmdRecolorRange(const char* sLine, int& nCursor);
  bool CmdResample(const char* sLine, int& nCursor);
  bool CmdResamplePercent(const char* sLine, int& nCursor);
  bool CmdTranslate(const char* sLine, int& nCursor);
  bool CmdRotate(const char* sLine, int& nCursor);
  bool CmdCreateMask(const char* sLine, int& nCursor);
  bool CmdFillMask(const char* sLine, int& nCursor);
  bool CmdSetMaskIfColor(const char* sLine, int& nCursor);
  bool CmdComputeMaskFromColor(const char* sLine, int& nCursor);
  bool CmdLight(const char* sLine, int& nCursor);
  bool CmdGamma(const char* sLine, int& nCursor);

  bool SetIfColor(const char* sLine, int& nCursor, bool bEqual);
  bool Resample(const char* sLine, int& nCursor, long long nWidth, long long nHeight);

  CZimDependancyInformation* m_pDependancies;
  CZepRez* m_pRez;
  CKitImage* m_pImage;
  IZimText* m_pZepText;
  DWORD m_nImageType;
  DWORD m_nBpp;
};
