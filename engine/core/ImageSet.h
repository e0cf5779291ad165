// CImageSet: the numbered images of one archive folder (or made by the
// game). Numbers come from the digits in the item names; the set owns its
// images. Items marked for later loading ("-il") are left out until asked
// for unless the engine loads everything (engine flag 0x800).
//
// A set may decode on first use: AddImages then files each picture under
// its number without decoding it, and the picture is decoded the first time
// GetImage (or anything built on it) asks for that number, with the colour
// key and alpha rule in force when it was filed. Counts and bounds are those
// of a set decoded whole; a picture that fails to decode then answers null,
// as a failed picture of a whole set does. The items must outlive the set
// (the game's archive is open for the whole run).
#pragma once

#include <vector>

#include "engine/core/Image.h"
#include "platform/mfc/Array.h"

class CRezDir;
class CRezMgr;

class CImageSet : public CTrovObj {
 public:
  enum { NAME_SIZE = 64, EMPTY_FIRST = 99999, MAX_NUMBER = 99998 };

  CImageSet(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CImageSet() override;

  void Term() override;
  int GetType() override { return 14; }
  using CTrovObj::Init;
  // Keeps the name (cut to 63 characters); clears the deferred mark.
  virtual BOOL Init(const char* sName);
  // Loads every image item of the folder (not its sub-folders); answers the
  // number loaded.
  virtual int AddImages(CRezDir* pDir);
  // Each makes an image under the number: null when the number is taken
  // (nothing is loaded) or the image cannot be made.
  virtual CImage* AddImage(CRezItm* pItem, int nNumber, BOOL bUseKey);
  virtual CImage* AddImage(const char* sPath, int nNumber, BOOL bUseKey);
  virtual CImage* AddImage(const BYTE* pData, int nType, int nNumber, DWORD dwSize);
  virtual CImage* AddImageWithDataSize(const BYTE* pData, int nType, DWORD dwSize, int nNumber, BOOL bUseKey,
                                       BOOL bSysMem);
  virtual CImage* AddImage(int nWidth, int nHeight, int nNumber, BOOL bUseKey);
  // Brings in the image of that number from the folder at the path, unless
  // it is there already; null when there is none.
  virtual CImage* LoadImage(int nNumber, CRezMgr* pRezMgr, const char* sPath);
  // After lost surfaces / a change of screen mode: the count, or -1.
  virtual int RestoreImages(CRezDir* pDir);
  virtual BOOL RestoreImage(CRezItm* pItem, int nNumber, BOOL bUseKey);
  virtual int ReCreateImages(CRezDir* pDir);
  virtual BOOL ReCreateImage(CRezItm* pItem, int nNumber, BOOL bUseKey);

  // Files an image under the number; answers the last number.
  int AddImage(CImage* pImage, int nNumber);
  BOOL RemoveImage(int nNumber);

  CImage* GetImage(int nNumber) const;
  CImage* GetFirstImage() const { return GetImage(m_nFirst); }
  CImage* GetLastImage() const { return GetImage(m_nLast); }
  int GetFirstImageIndex() const { return m_nFirst; }
  int GetLastImageIndex() const { return m_nLast; }
  const char* GetName() const { return m_sName; }
  BOOL HasDelayLoadImages() const { return m_bHasDelayLoad; }
  int GetNumImages() const { return m_aImages.GetSize(); }
  int GetNumValidImages() const;
  DWORD GetImageMemory(BOOL bPixelsOnly) const;

  // Whether AddImages files pictures to decode on first use (0 at start).
  void SetDecodeOnFirstUse(BOOL bOn) { m_bDecodeOnFirstUse = bOn; }
  BOOL GetDecodeOnFirstUse() const { return m_bDecodeOnFirstUse; }
  // Pictures filed and not decoded yet.
  int GetNumPendingImages() const { return m_nPending; }
  BOOL IsImagePending(int nNumber) const;

  int SetRleBlitType(int nType);
  int SetRleSfxValue(DWORD dwValue);
  int SetRleClut(CColorLookup* pTable);
  int GetRleBlitType() const;
  DWORD GetRleSfxValue() const;

  // The set's name and the image's number when the image is in the set.
  BOOL GetImageInfo(CImage* pImage, char* sNameOut, int* pNumberOut) const;

  // The number in an item name: the digits from the first digit on; 0
  // without digits; -1 for a number beyond MAX_NUMBER.
  static int atoi(const char* sName);
  // "-il", "-IL", "_il" or "_IL": loaded only when asked for.
  static BOOL NameIsDeferred(const char* sName);
  // "-nt" or "_nt": loaded without the colour key (by LoadImage).
  static BOOL NameHasNoKey(const char* sName);

 protected:
  // Calls pfnEach (with the key on) for every item of the folder's image
  // types that names an image of the set: the number done, or -1 when one
  // fails or an image of the set had no item.
  int ForEachImageItem(CRezDir* pDir, BOOL (CImageSet::*pfnEach)(CRezItm*, int, BOOL));
  BOOL IsNumberFree(int nNumber) const;
  CImage* Keep(CImage* pImage, BOOL bOk, int nNumber);
  // Files the item under the number, to decode on first use.
  void FilePending(CRezItm* pItem, int nNumber);
  // Decodes the filed picture of that number; null when it fails.
  CImage* DecodePending(int nNumber);
  void DropPending(int nNumber);

  // A picture filed to decode on first use, with what its decode reads.
  struct CPendingImage {
    CRezItm* pItem;
    DWORD dwKey;      // the source colour key when it was filed
    BYTE bPngAlpha;   // the PNG alpha rule when it was filed
  };

  CArray<CImage*, CImage*> m_aImages;
  char m_sName[NAME_SIZE];
  int m_nFirst;
  int m_nLast;
  BOOL m_bHasDelayLoad;
  std::vector<CPendingImage> m_aPending;  // by number; pItem null when none
  int m_nPending;
  BOOL m_bDecodeOnFirstUse;
};
