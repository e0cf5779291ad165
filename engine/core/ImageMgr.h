// CImageMgr: the engine's image sets by name. It loads whole archive folder
// trees of sets under a name prefix, removes them again by prefix, restores
// or re-creates them after lost surfaces or a change of screen mode, loads
// deferred images on demand, and holds the class-wide state every image
// reads: the source colour key, the system-memory switch, the effects record
// of mirrored draws and the one custom image decoder (the image scripts plug
// in there).
#pragma once

#include "engine/core/ImageSet.h"
#include "platform/ddraw/DDrawTypes.h"
#include "platform/mfc/Maps.h"

class CDirectSurfCustomImageDecoderBase;
class CRezDir;
class CRezMgr;
class CZepLog;

class CImageMgr : public CTrovObj {
 public:
  typedef WORD (*RgbToWordFunc)(BYTE r, BYTE g, BYTE b);
  // Names of sets and paths are composed below this length.
  enum { NAME_LIMIT = 256 };

  explicit CImageMgr(CTrov* pTrov = nullptr, DWORD dwID = 0, DWORD dwFlags = 0);
  ~CImageMgr() override;

  // Zeroes the effects record (size 100); 1.
  BOOL Init() override;
  // Removes every set; the colour key and the system-memory switch go back
  // to 0.
  void Term() override;
  // Started; a manager made without an engine (tools, tests) counts too.
  BOOL IsValid() override { return m_bValid; }
  int GetType() override { return 18; }

  // Images into a set by name (the set is made when missing) or into a set.
  virtual CImage* AddImage(const char* sPath, const char* sSetName, int nNumber, BOOL bUseKey);
  virtual CImage* AddImage(const char* sPath, CImageSet* pSet, int nNumber, BOOL bUseKey);
  virtual CImage* AddImage(CRezItm* pItem, const char* sSetName, int nNumber, BOOL bUseKey);
  virtual CImage* AddImage(CRezItm* pItem, CImageSet* pSet, int nNumber, BOOL bUseKey);
  virtual CImage* AddImage(const BYTE* pData, int nType, const char* sSetName, int nNumber, DWORD dwSize);
  virtual CImage* AddImage(const BYTE* pData, int nType, CImageSet* pSet, int nNumber, DWORD dwSize);
  virtual CImage* AddImage(int nWidth, int nHeight, CImageSet* pSet, int nNumber, BOOL bUseKey);
  virtual CImage* AddImage(int nWidth, int nHeight, const char* sSetName, int nNumber, BOOL bUseKey);
  // Every sub-folder becomes a set named prefix + separator + its name (its
  // name alone with an empty prefix); with a prefix the folder itself is the
  // set of that name. Answers the number of sets added or kept.
  virtual int AddImageSets(CRezDir* pDir, const char* sPrefix, const char* sSeparator);
  // The folder of that name below the archive's root, with an empty prefix.
  virtual int AddImageSets(CRezMgr* pRezMgr, const char* sName);
  virtual CImage* LoadImage(const char* sSetName, int nNumber, CRezMgr* pRezMgr, const char* sPath);
  // The same walk as AddImageSets over the sets already there: the count of
  // sets, or -1 when an image fails.
  virtual int RestoreImageSets(CRezDir* pDir, const char* sPrefix, const char* sSeparator);
  virtual int ReCreateImageSets(CRezDir* pDir, const char* sPrefix, const char* sSeparator);
  virtual void Remove(CImageSet* pSet);
  virtual void RemoveImageSet(const char* sName);
  virtual void RemoveImageSets();

  // Removes the sets named prefix + separator + anything; the count.
  int RemoveImageSets(const char* sPrefix, const char* sSeparator);
  CImageSet* GetImageSet(const char* sName) const;
  CImage* GetImage(const char* sSetName, int nNumber) const;
  int GetNumImageSets() const { return m_mapSets.GetCount(); }
  BOOL ExistPrefix(const char* sPrefix) const;
  BOOL GetImageInfo(CImage* pImage, char* sNameOut, int* pNumberOut) const;
  DWORD GetImageMemory(const char* sPrefix, BOOL bPixelsOnly) const;

  // The key handed to keyed images loaded from now on.
  static void SetSourceColorKey(DWORD dwKey) { s_dwSrcColorKey = dwKey; }
  static DWORD GetSourceColorKey() { return s_dwSrcColorKey; }
  static BOOL IsSysMemWanted() { return s_bSysMemWanted; }
  // The key of a colour at the view page's depth: 24 bits and more
  // (r << 24 | g << 16 | b << 8), 16 bits the packed word, 8 bits the
  // lowest matching entry of the active palette. Nothing when the manager
  // is not valid, the view page has no depth or no entry matches.
  void SetSourceColorKeyForBitDepth(BYTE r, BYTE g, BYTE b);
  // The same for a given depth (pPalette: entries of red, green, blue,
  // flags; pfnRgbToWord: the 16-bit packing, 5-6-5 when none). 1 when set.
  BOOL SetSourceColorKey(BYTE r, BYTE g, BYTE b, int nDepth, const BYTE* pPalette = nullptr,
                         int nPaletteEntries = 0, RgbToWordFunc pfnRgbToWord = nullptr);

  // The one custom image decoder (not owned); a second registration
  // replaces the first. 0 for null.
  static BOOL AddCustomImageFormat(CDirectSurfCustomImageDecoderBase* pDecoder);
  static CDirectSurfCustomImageDecoderBase* GetCustomImageDecoder() { return s_pCustomImageDecoder; }
  static const char* GetCustomImageExtension() { return s_sCustomImageExtension; }
  static DWORD GetCustomImageType() { return s_dwCustomImageType; }
  // The image type code of an archive item type (0 for none).
  static int GetImageType(DWORD dwRezType);
  static BOOL IsValidImageRezType(DWORD dwRezType) { return GetImageType(dwRezType) != 0; }

  // Where names that cannot be composed and pictures that do not decode
  // are reported (null: nowhere).
  static void SetLog(CZepLog* pLog) { s_pLog = pLog; }
  static void ReportFailedPicture(const char* sSetName, const char* sItemName);

  // Sets loaded by AddImageSets from now on decode each picture on first
  // use (see CImageSet); 0 at start.
  void SetDecodeOnFirstUse(BOOL bOn) { m_bDecodeOnFirstUse = bOn; }
  BOOL GetDecodeOnFirstUse() const { return m_bDecodeOnFirstUse; }

  static DWORD s_dwSrcColorKey;
  static BOOL s_bSysMemWanted;
  static DDBLTFX s_ddBltFx;
  static CDirectSurfCustomImageDecoderBase* s_pCustomImageDecoder;
  // The extension with its dot: at most four characters and a terminator.
  static char s_sCustomImageExtension[8];
  static DWORD s_dwCustomImageType;

 protected:
  // Finds or makes the set of that name; null when it cannot be made.
  CImageSet* FindOrAddSet(const char* sName);
  // The walk of RestoreImageSets and ReCreateImageSets.
  int RenewImageSets(CRezDir* pDir, const char* sPrefix, const char* sSeparator, BOOL bReCreate);
  // prefix + separator + name, or name alone for an empty prefix; false
  // (and a log line) when it would not stay below NAME_LIMIT.
  static bool ComposeName(const char* sPrefix, const char* sSeparator, const char* sName, CString& sOut);
  static void Log(const char* sFormat, const char* sText);

  CMapStringToOb m_mapSets;
  BOOL m_bValid;
  BOOL m_bDecodeOnFirstUse;
  static CZepLog* s_pLog;
};

// The older names of the decoder slot, read by the surface loaders.
extern CDirectSurfCustomImageDecoderBase*& g_pCustomImageDecoder;
extern char (&g_sCustomImageExtension)[8];
extern DWORD& g_nCustomImageType;
