// The Zim interpreter: header check, line reader, argument parsers, image
// loading and the drawing rules shared by the draw commands. The commands
// themselves are in ZimProcessorCommands.cpp.
#include "lib/image/ZimProcessor.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "lib/image/ZimDependancyInformation.h"
#include "lib/rez/ZepRez.h"

// When false, LoadImage strips the alpha of every loaded image and DrawImage ignores alpha,
// drawing opaquely.
bool g_bUsePNGAlphaMasksInZims = false;

const char* const ZIM_WHITESPACE = " \t\n\r";
const char* const ZIM_LINE_END = "\n\r";
// Only its first character is used, as the comment marker in GetCmd.
const char* const ZIM_COMMENT = "#";

namespace {

// Images up to this size are read here instead of a buffer of their own.
BYTE s_ImageLoadBuf[ZIM_IMAGE_LOAD_BUF_SIZE];

// A NUL counts as white space and as a line end.
inline bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0; }
inline bool IsLineEnd(char c) { return c == '\n' || c == '\r' || c == 0; }

int ClampInt(int n, int lo, int hi) { return n < lo ? lo : (n > hi ? hi : n); }

struct NamedValue {
  const char* sName;
  int nValue;
};

// Word tables for the interpolation and overflow arguments, matched ignoring case by LookUpWord.
const NamedValue kInterpolation[] = {
    {"NEAREST_NEIGHBOUR", CKitImage::IM_NEAREST_NEIGHBOUR},
    {"BILINEAR", CKitImage::IM_BILINEAR},
    {"BSPLINE", CKitImage::IM_BSPLINE},
    {"BICUBIC", CKitImage::IM_BICUBIC},
    {"BICUBIC2", CKitImage::IM_BICUBIC2},
    {"LANCZOS", CKitImage::IM_LANCZOS},
    {"BOX", CKitImage::IM_BOX},
    {"HERMITE", CKitImage::IM_HERMITE},
    {"HAMMING", CKitImage::IM_HAMMING},
    {"SINC", CKitImage::IM_SINC},
    {"BLACKMAN", CKitImage::IM_BLACKMAN},
    {"BESSEL", CKitImage::IM_BESSEL},
    {"GAUSSIAN", CKitImage::IM_GAUSSIAN},
    {"QUADRATIC", CKitImage::IM_QUADRATIC},
    {"MITCHELL", CKitImage::IM_MITCHELL},
    {"CATROM", CKitImage::IM_CATROM},
};

const NamedValue kOverflow[] = {
    {"COLOR", CKitImage::OM_COLOR},       {"BACKGROUND", CKitImage::OM_BACKGROUND},
    {"TRANSPARENT", CKitImage::OM_TRANSPARENT}, {"WRAP", CKitImage::OM_WRAP},
    {"REPEAT", CKitImage::OM_REPEAT},     {"MIRROR", CKitImage::OM_MIRROR},
};

// The word is consumed even when no entry matches; nValue changes only on a match.
template <size_t N>
bool LookUpWord(const char* sLine, int& nCursor, const NamedValue (&table)[N], int& nValue) {
  char sWord[ZIM_LINE_SIZE];
  if (!CZimProcessor::GetWord(sLine, nCursor, sWord, sizeof(sWord))) return false;
  for (const NamedValue& entry : table) {
    if (strcasecmp(sWord, entry.sName) == 0) {
      nValue = entry.nValue;
      return true;
    }
  }
  return false;
}

}  // namespace

// A fresh processor is made per call, so no state carries from one script to the next.
int CreateImageFromZimData(CZepRez* pRez, const char* pText, int nLength, CKitImage& image, DWORD nImageType,
                           DWORD nBpp, IZimText* pZepText, CZimDependancyInformation* pDeps) {
  CZimProcessor processor;
  return processor.Run(pRez, pText, nLength, image, nImageType, nBpp, pZepText, pDeps);
}

CZimProcessor::CZimProcessor()
    : m_pDependancies(nullptr),
      m_pRez(nullptr),
      m_pImage(nullptr),
      m_pZepText(nullptr),
      m_nImageType(0),
      m_nBpp(0) {}

// On success returns the number of commands run, the start command included, and 0 when the script
// has no command after the header. A command's own result is ignored, so a failing draw does not
// stop the script.
int CZimProcessor::Run(CZepRez* pRez, const char* pText, int nLength, CKitImage& image, DWORD nImageType,
                       DWORD nBpp, IZimText* pZepText, CZimDependancyInformation* pDeps) {
  m_pDependancies = pDeps;
  m_pRez = pRez;
  m_pImage = &image;
  m_pZepText = pZepText;
  m_nImageType = nImageType;
  m_nBpp = nBpp;

  // Header: "ZIM 1.0", the rest of its line ignored, then something that is
  // not a line end.
  if (!pText || nLength <= 7) return ZIM_ERR_HEADER;
  if (memcmp(pText, "ZIM ", 4) != 0) return ZIM_ERR_HEADER;
  if (memcmp(pText + 4, "1.0", 3) != 0) return ZIM_ERR_VERSION;
  // The header line is skipped, e.g. in "ZIM 1.0\nstartsize 4 4" the cursor stops at the line end
  // at 7, then moves past the run of line ends to 8; a file that ends there is refused.
  int nCursor = 7;
  while (nCursor < nLength && pText[nCursor] != '\n' && pText[nCursor] != '\r') nCursor++;
  if (nCursor >= nLength) return ZIM_ERR_HEADER;
  while (nCursor < nLength && (pText[nCursor] == '\n' || pText[nCursor] == '\r')) nCursor++;
  if (nCursor >= nLength) return ZIM_ERR_HEADER;

  int nCount = 0;
  char sLine[ZIM_LINE_SIZE];
  char sCmd[ZIM_LINE_SIZE];
  while (GetCmd(pText, nLength, nCursor, sLine)) {
    int nLineCursor = 0;
    if (!GetWord(sLine, nLineCursor, sCmd, sizeof(sCmd))) continue;

    bool bStartSize = strcasecmp(sCmd, "startsize") == 0;
    if (bStartSize || strcasecmp(sCmd, "startimage") == 0) {
      // startsize or startimage must be the first command and may appear only once.
      if (nCount != 0) return ZIM_ERR_LATE_START;
      bool bOk = bStartSize ? CmdStartSize(sLine, nLineCursor) : CmdStartImage(sLine, nLineCursor);
      if (!bOk) return bStartSize ? ZIM_ERR_STARTSIZE : ZIM_ERR_STARTIMAGE;
      nCount = 1;
      continue;
    }
    if (nCount == 0) return ZIM_ERR_NO_START;

    // The command table ends with an entry whose name is null.
    const CmdEntry* pEntry = s_aCommands;
    while (pEntry->sName && strcasecmp(pEntry->sName, sCmd) != 0) pEntry++;
    if (!pEntry->sName) return ZIM_ERR_UNKNOWN_CMD;
    (this->*(pEntry->pFunc))(sLine, nLineCursor);
    nCount++;
  }
  return nCount;
}

// ---------------------------------------------------------------------------
// Line reader

void CZimProcessor::SkipWhiteSpace(const char* pText, int nLength, int& nCursor) {
  while (!OutOfData(pText, nLength, nCursor) && IsWhite(pText[nCursor])) nCursor++;
}

void CZimProcessor::SkipLine(const char* pText, int nLength, int& nCursor) {
  while (!OutOfData(pText, nLength, nCursor) && !IsLineEnd(pText[nCursor])) nCursor++;
}

// sLine must hold ZIM_LINE_SIZE bytes. Leading white space is skipped but trailing white space is
// kept, e.g. "draw 1 2 # note" yields "draw 1 2 ". Once a backslash has been read on the line,
// every later '#' is kept as text rather than starting a comment.
bool CZimProcessor::GetCmd(const char* pText, int nLength, int& nCursor, char* sLine) {
  int n = 0;
  bool bBackslash = false;
  for (;;) {
    SkipWhiteSpace(pText, nLength, nCursor);
    if (OutOfData(pText, nLength, nCursor)) {
      sLine[0] = 0;
      return false;
    }
    bool bComment = false;
    while (!OutOfData(pText, nLength, nCursor)) {
      char c = pText[nCursor];
      if (IsLineEnd(c)) break;
      if (c == ZIM_COMMENT[0] && !bBackslash) {
        SkipLine(pText, nLength, nCursor);
        bComment = true;
        break;
      }
      // A line over the limit ends here; the rest is read as the next line.
      if (n >= ZIM_LINE_SIZE - 1) break;
      if (c == '\\') bBackslash = true;
      sLine[n++] = c;
      nCursor++;
    }
    // A line that is only a comment vanishes.
    if (bComment && n == 0) continue;
    sLine[n] = 0;
    return true;
  }
}

// ---------------------------------------------------------------------------
// Argument parsers

bool CZimProcessor::GetWord(const char* sLine, int& nCursor, char* sWord, int nWordSize) {
  // Fails when only white space is left, with nCursor moved to the line's end.
  if (!sLine || !sWord || nWordSize <= 0) return false;
  while (sLine[nCursor] && IsWhite(sLine[nCursor])) nCursor++;
  if (!sLine[nCursor]) return false;

  int n = 0;
  bool bQuoted = false;
  // A quote switches to quoted mode, where white space is kept, and the next quote ends the word,
  // e.g. "a b"c yields a b with the cursor on c. A backslash takes the next character literally.
  // Characters past nWordSize - 1 are dropped but still consumed.
  for (char c = sLine[nCursor]; c; c = sLine[nCursor]) {
    if (c == '"') {
      nCursor++;
      if (bQuoted) break;  // the closing quote ends the word
      bQuoted = true;
      continue;
    }
    if (!bQuoted && IsWhite(c)) {
      nCursor++;
      break;
    }
    if (c == '\\') {
      nCursor++;
      c = sLine[nCursor];
      if (!c) break;
    }
    if (n < nWordSize - 1) sWord[n++] = c;
    nCursor++;
  }
  sWord[n] = 0;
  return true;
}

bool CZimProcessor::GetInt(const char* sLine, int& nCursor, int& nValue) {
  char sWord[ZIM_LINE_SIZE];
  if (!GetWord(sLine, nCursor, sWord, sizeof(sWord))) return false;
  // As atoi, but numbers out of range are held at the limits.
  errno = 0;
  // Words that are not numbers give 0 and trailing text is ignored, e.g. "12px" gives 12, while
  // "99999999999" gives INT_MAX.
  long long n = strtoll(sWord, nullptr, 10);
  nValue = n < INT_MIN ? INT_MIN : (n > INT_MAX ? INT_MAX : (int)n);
  return true;
}

bool CZimProcessor::GetUnsignedChar(const char* sLine, int& nCursor, BYTE& nValue) {
  int n;
  if (!GetInt(sLine, nCursor, n)) return false;
  // E.g. -5 gives 0 and 300 gives 255.
  nValue = (BYTE)ClampInt(n, 0, 255);
  return true;
}

bool CZimProcessor::GetBool(const char* sLine, int& nCursor, bool& bValue) {
  char sWord[ZIM_LINE_SIZE];
  // The word is consumed even when it is neither true nor false; bValue then stays as it was.
  if (!GetWord(sLine, nCursor, sWord, sizeof(sWord))) return false;
  if (strcasecmp(sWord, "true") == 0) {
    bValue = true;
    return true;
  }
  if (strcasecmp(sWord, "false") == 0) {
    bValue = false;
    return true;
  }
  return false;
}

bool CZimProcessor::GetRGB(const char* sLine, int& nCursor, int& r, int& g, int& b) {
  int v[3];
  for (int i = 0; i < 3; i++) {
    // All three must be present; on failure the outputs are untouched, though the cursor has
    // moved.
    if (!GetInt(sLine, nCursor, v[i])) return false;
  }
  r = ClampInt(v[0], 0, 255);
  g = ClampInt(v[1], 0, 255);
  b = ClampInt(v[2], 0, 255);
  return true;
}

bool CZimProcessor::GetRGB(const char* sLine, int& nCursor, BYTE& r, BYTE& g, BYTE& b) {
  int nr, ng, nb;
  if (!GetRGB(sLine, nCursor, nr, ng, nb)) return false;
  r = (BYTE)nr;
  g = (BYTE)ng;
  b = (BYTE)nb;
  return true;
}

bool CZimProcessor::GetXYMinMax(const char* sLine, int& nCursor, int& x1, int& y1, int& x2, int& y2, int nMinX,
                                int nMinY, int nMaxX, int nMaxY) {
  int v[4];
  for (int i = 0; i < 4; i++) {
    if (!GetInt(sLine, nCursor, v[i])) return false;
  }
  // Corners are put in order before clipping, and callers' defaults survive a failed read. E.g. 10
  // 5 2 20 against limits 0..7 gives x 2..7 and y 5..7; a rectangle wholly outside leaves x1 above
  // x2 or y1 above y2.
  if (v[0] > v[2]) std::swap(v[0], v[2]);
  if (v[1] > v[3]) std::swap(v[1], v[3]);
  x1 = std::max(v[0], nMinX);
  y1 = std::max(v[1], nMinY);
  x2 = std::min(v[2], nMaxX);
  y2 = std::min(v[3], nMaxY);
  return true;
}

bool CZimProcessor::GetKitImageInterpolationMethod(const char* sLine, int& nCursor,
                                                   CKitImage::InterpolationMethod& nMethod) {
  int n;
  if (!LookUpWord(sLine, nCursor, kInterpolation, n)) return false;
  nMethod = (CKitImage::InterpolationMethod)n;
  return true;
}

bool CZimProcessor::GetKitImageOverflowMethod(const char* sLine, int& nCursor, CKitImage::OverflowMethod& nMethod) {
  int n;
  if (!LookUpWord(sLine, nCursor, kOverflow, n)) return false;
  nMethod = (CKitImage::OverflowMethod)n;
  return true;
}

bool CZimProcessor::GetRegion(const char* sLine, int& nCursor, int& x1, int& y1, int& x2, int& y2) {
  // Defaults to the whole canvas for when the four numbers are missing.
  x1 = 0;
  y1 = 0;
  x2 = (int)W() - 1;
  y2 = (int)H() - 1;
  return GetXYMinMax(sLine, nCursor, x1, y1, x2, y2, 0, 0, (int)W() - 1, (int)H() - 1);
}

// ---------------------------------------------------------------------------
// Dependencies

void CZimProcessor::AddTextIDDependancy(const char* sID) {
  // Dependencies are kept only when the caller passed a collector.
  if (m_pDependancies) m_pDependancies->AddTextID(sID);
}

void CZimProcessor::AddImageDependancy(const char* sName) {
  if (m_pDependancies) m_pDependancies->AddImage(sName);
}

// ---------------------------------------------------------------------------
// Images

bool CZimProcessor::LoadImage(const char* sName, CKitImage& out) {
  // The output is emptied first, so a failure before decoding leaves it empty.
  out.Destroy();
  if (!m_pRez || !sName || !*sName) return false;

  int nSize = -1;
  // The first Get only asks for the size, which decides between the static buffer and a heap one.
  if (!m_pRez->Get(sName, nullptr, &nSize, nullptr, nullptr) || nSize <= 0) return false;

  std::unique_ptr<BYTE[]> pHeap;
  // The static buffer is reused by every load, so its bytes last only until the next one.
  BYTE* pBuffer = s_ImageLoadBuf;
  if (nSize > ZIM_IMAGE_LOAD_BUF_SIZE) {
    pHeap.reset(new (std::nothrow) BYTE[nSize]);
    if (!pHeap) return false;
    pBuffer = pHeap.get();
  }

  char sFound[ZIM_LINE_SIZE];
  memset(sFound, 0, sizeof(sFound));
  char* pFound = sFound;
  int nFoundSize = (int)sizeof(sFound);
  BYTE* pData = pBuffer;
  int nRead = nSize;
  if (!m_pRez->Get(sName, &pData, &nRead, &pFound, &nFoundSize)) return false;
  // A resource interface that allocated after all: the bytes are ours.
  std::unique_ptr<BYTE[]> pGiven(pData != pBuffer ? pData : nullptr);
  std::unique_ptr<char[]> pGivenName(pFound != sFound ? pFound : nullptr);
  // A read larger than the reserved size is refused.
  if (!pData || nRead <= 0 || nRead > nSize) return false;
  sFound[sizeof(sFound) - 1] = 0;

  // The format is taken from the name the resource reports, falling back to the name buffer.
  DWORD nFormat = GetKitImageFormatFromName(pFound ? pFound : sFound);
  if (nFormat == KITIMAGE_FORMAT_UNKNOWN) return false;
  if (!out.Decode(pData, (DWORD)nRead, nFormat)) return false;
  if (!g_bUsePNGAlphaMasksInZims) out.AlphaDelete();
  return out.IsValid();
}

bool CZimProcessor::DrawImage(const CKitImage& src, const CKitImage* pMask, const KITRGBQUAD* pKey,
                              const char* sLine, int& nCursor, long x, long y) {
  bool bCopyAlpha = false;
  // GetBool always consumes the next word, so a source rectangle is read only after a true or
  // false word; without one, the copy-alpha flag stays false.
  GetBool(sLine, nCursor, bCopyAlpha);

  const long w = (long)src.GetWidth(), h = (long)src.GetHeight();
  int sx1 = 0, sy1 = 0, sx2 = (int)w - 1, sy2 = (int)h - 1;
  // Without a rectangle the whole source is used; after GetXYMinMax's swap and clip it can still
  // be empty.
  GetXYMinMax(sLine, nCursor, sx1, sy1, sx2, sy2, 0, 0, (int)w - 1, (int)h - 1);

  const CKitImage& alphaSrc = pMask ? *pMask : src;
  CKitImage& canvas = *m_pImage;
  const bool bSrcAlpha = g_bUsePNGAlphaMasksInZims && alphaSrc.AlphaIsValid();
  // Alpha is copied only when asked, when the global flag is on, and when both the source (or
  // mask) and the canvas have alpha.
  const bool bCopy = bCopyAlpha && bSrcAlpha && canvas.AlphaIsValid();

  // The right edge is the least of the source's width, the canvas and the rectangle, e.g. x 5,
  // width 10, canvas width 12 and sx 2..9 give min(14, 11, 12) = 11.
  const long long xe = std::min({(long long)x + w - 1, (long long)W() - 1, (long long)x + sx2 - sx1});
  const long long ye = std::min({(long long)y + h - 1, (long long)H() - 1, (long long)y + sy2 - sy1});

  // The bottom row of the drawn area takes source row sy1 counted from the
  // image's bottom edge; each canvas row above takes the source row above.
  for (long long cy = ye; cy >= y && cy >= 0; --cy) {
    const long long sky = sy1 + (ye - cy);
    // Rows and columns that fall outside the source are skipped one by one.
    if (sky < 0 || sky >= h) continue;
    const long ky = KitY((long)cy);
    for (long long cx = std::max<long long>(x, 0); cx <= xe; ++cx) {
      const long long skx = sx1 + (cx - x);
      if (skx < 0 || skx >= w) continue;
      KITRGBQUAD c = src.GetPixelColor((long)skx, (long)sky, false);
      // The key matches on exact red, green and blue; alpha is not compared.
      const bool bKey = pKey && c.rgbRed == pKey->rgbRed && c.rgbGreen == pKey->rgbGreen &&
                        c.rgbBlue == pKey->rgbBlue;
      // When copying alpha, a key pixel keeps the canvas colour but still takes the source alpha.
      if (bCopy) {
        if (!bKey) canvas.SetPixelColor((long)cx, ky, c, false);
        canvas.AlphaSet((long)cx, ky, alphaSrc.AlphaGet((long)skx, (long)sky));
        continue;
      }
      if (bKey) continue;
      if (bSrcAlpha) {
        const int a = alphaSrc.AlphaGet((long)skx, (long)sky);
        KITRGBQUAD d = canvas.GetPixelColor((long)cx, ky, false);
        // Blended with integer division, e.g. with alpha 128, source 200 and canvas 100,
        // 200*128/255 = 100 plus 100*127/255 = 49 gives 149.
        c.rgbRed = (BYTE)(c.rgbRed * a / 255 + d.rgbRed * (255 - a) / 255);
        c.rgbGreen = (BYTE)(c.rgbGreen * a / 255 + d.rgbGreen * (255 - a) / 255);
        c.rgbBlue = (BYTE)(c.rgbBlue * a / 255 + d.rgbBlue * (255 - a) / 255);
      }
      canvas.SetPixelColor((long)cx, ky, c, false);
    }
  }
  return true;
}

// Copies colours only, with no key, alpha or source rectangle; the bottom row of the drawn area
// takes source row 0 in the image's own order, and a negative x skips the first -x source columns.
void CZimProcessor::CopyColors(const CKitImage& src, long x, long y) {
  const long w = (long)src.GetWidth(), h = (long)src.GetHeight();
  const long long xe = std::min((long long)x + w - 1, (long long)W() - 1);
  const long long ye = std::min((long long)y + h - 1, (long long)H() - 1);
  for (long long cy = ye; cy >= y && cy >= 0; --cy) {
    const long long sky = ye - cy;
    if (sky >= h) continue;
    for (long long cx = std::max<long long>(x, 0); cx <= xe; ++cx) {
      const long long skx = cx - x;
      if (skx >= w) continue;
      m_pImage->SetPixelColor((long)cx, KitY((long)cy), src.GetPixelColor((long)skx, (long)sky, false), false);
    }
  }
}

// True only with the global flag on and a valid canvas that has alpha.
bool CZimProcessor::MasksUsable() const { return g_bUsePNGAlphaMasksInZims && CanvasValid() && m_pImage->AlphaIsValid(); }
