// The archive manager: opens resource archives (.REZ), layers any number of
// them into one tree of directories, types and items, and answers lookups by
// path, by name and type, and by walking.
//
// Archive layout (every number a little-endian 32-bit value, positions
// absolute from the start of the file):
//   header, 168 bytes: 0x0D, 62 free bytes, 0x0A, 60-byte title padded with
//   spaces, 2 free bytes, 0x1A, version 1, root block position, root block
//   size, root time, next write position, archive time, largest key array,
//   largest directory name, largest item name, largest comment, and one byte
//   that is non-zero when each directory's item data lies back to back.
//   directory block: entries back to back, each starting with its kind.
//     kind 1, a sub-directory: block position, block size, time, name\0
//     other kinds, an item: data position, size, time, number, type code,
//     key count k, name\0, description\0, k keys.
// Every position, size, string and count read from an archive is checked
// against its block and the archive's length; a bad archive fails cleanly.
#pragma once

#include <cstdint>

#include "engine/rezmgr/RezFile.h"
#include "engine/rezmgr/RezHash.h"
#include "engine/shared/BaseList.h"
#include "platform/WinTypes.h"

class CRezMgr;
class CRezDir;
class CRezTyp;

const DWORD REZ_HEADER_SIZE = 168;
const DWORD REZ_TITLE_LENGTH = 60;
const DWORD REZ_NO_POSITION = 0xFFFFFFFF;

// One resource: a name, a type, and a run of bytes in one archive file.
class CRezItm {
 public:
  CRezItm();
  ~CRezItm();
  CRezItm(const CRezItm&) = delete;
  CRezItm& operator=(const CRezItm&) = delete;

  const char* GetName() const { return m_sName; }
  DWORD GetType() const;
  DWORD GetSize() const { return m_nSize; }
  DWORD GetTime() const { return m_nTime; }
  DWORD GetPos() const { return m_nPos; }
  // The name of the item's directory.
  const char* GetDir() const;
  CRezDir* GetParentDir() const { return m_pDir; }
  CRezTyp* GetTyp() const { return m_pTyp; }
  CBaseRezFile* GetFile() const { return m_pFile; }
  // Writes the item's directory path ("\GAME\IMAGES", "\" in the root) into
  // pBuffer, which holds nBufferSize bytes. Returns pBuffer, or null (with an
  // empty text when nBufferSize > 0) when the path does not fit.
  char* GetPath(char* pBuffer, DWORD nBufferSize) const;
  void SetTime(DWORD nTime) { m_nTime = nTime; }

  // The whole data, or null: in place when the archive lies in memory (the
  // main archive is mapped), else owned by the item or its directory. The
  // bytes stay valid until UnLoad, and for an archive in memory while it is
  // open. UnLoad lets the kernel take back the item's pages of a mapping.
  const BYTE* Load();
  BOOL UnLoad();
  // A copy of the data is held (cached by Load, or its directory's block).
  BOOL IsLoaded() const;

  BOOL Seek(DWORD nPos) {
    m_nReadPos = nPos;
    return 1;
  }
  DWORD GetReadPos() const { return m_nReadPos; }
  // Reads up to nLength bytes from nPos (from the read position when nPos is
  // REZ_NO_POSITION) and advances the read position; the bytes read.
  DWORD Read(void* pBuffer, DWORD nLength, DWORD nPos = REZ_NO_POSITION);
  BOOL EndOfRes() const { return m_nReadPos >= m_nSize; }
  // One byte at the read position; 0 at the end.
  BYTE GetChar();
  BOOL Get(void* pBuffer);
  // Copies nLength bytes from nOffset; 0 when they pass the end or the read
  // comes short. The read position is left alone.
  BOOL Get(void* pBuffer, DWORD nOffset, DWORD nLength);

  void InitRezItm(CRezDir* pDir, const char* sName, DWORD nNumber, CRezTyp* pTyp, const char* sDesc,
                  DWORD nSize, DWORD nPos, DWORD nTime, DWORD nKeys, const DWORD* pKeys,
                  CBaseRezFile* pFile);
  void TermRezItm();

 private:
  friend class CRezMgr;
  friend class CRezDir;
  friend class CRezTyp;
  friend class CRezItmHashTableByName;
  // The item's bytes inside its directory's preloaded block, or null.
  const BYTE* PreloadedData() const;
  // The item's bytes inside an archive that lies in memory, or null.
  const BYTE* InMemory() const;

  char* m_sName;
  CRezTyp* m_pTyp;
  DWORD m_nTime;
  DWORD m_nSize;
  CRezDir* m_pDir;
  DWORD m_nPos;
  DWORD m_nReadPos;
  CRezItmHashByName m_HashByName;
  CBaseRezFile* m_pFile;
  BYTE* m_pData;
};

// The items of one type code inside one directory.
class CRezTyp {
 public:
  CRezTyp(CRezDir* pDir, DWORD nType, DWORD nNameBins, DWORD nIDBins);
  ~CRezTyp();
  CRezTyp(const CRezTyp&) = delete;
  CRezTyp& operator=(const CRezTyp&) = delete;

  DWORD GetType() const { return m_nType; }
  CRezDir* GetDir() const { return m_pDir; }

 private:
  friend class CRezDir;
  friend class CRezItm;
  friend class CRezTypeHashTable;
  DWORD m_nType;
  CRezTypeHash m_Hash;
  CRezItmHashTableByID m_ItmsByID;
  CRezItmHashTableByName m_ItmsByName;
  CRezDir* m_pDir;
};

class CRezDir {
 public:
  CRezDir(CRezMgr* pMgr, CRezDir* pParent, const char* sName, DWORD nPos, DWORD nSize, DWORD nTime,
          DWORD nDirBins, DWORD nTypeBins);
  ~CRezDir();
  CRezDir(const CRezDir&) = delete;
  CRezDir& operator=(const CRezDir&) = delete;

  const char* GetDirName() const { return m_sName; }
  CRezMgr* GetParentMgr() const { return m_pMgr; }
  CRezDir* GetParentDir() const { return m_pParent; }
  DWORD GetTime() const { return m_nTime; }
  DWORD GetBlockPos() const { return m_nPos; }
  DWORD GetBlockSize() const { return m_nSize; }
  DWORD GetTotalItemSize() const { return m_nTotalItemSize; }
  DWORD GetLowestItemPos() const { return m_nLowestItemPos; }

  CRezDir* GetDir(const char* sName) const;
  CRezTyp* GetRezTyp(DWORD nType) const;
  CRezTyp* GetOrMakeTyp(DWORD nType);
  CRezItm* GetRez(const char* sName, DWORD nType) const;

  // Path syntax: parts of name characters separated by any other bytes, so
  // "GAME_IMAGES", "GAME\IMAGES", "/GAME/IMAGES/" and "game:images" all name
  // the folder IMAGES inside GAME.
  CRezDir* GetDirFromPath(const char* sPath) const;
  CRezItm* GetRezFromPath(const char* sPath, DWORD nType) const;
  // The last part is a file name whose extension gives the type.
  CRezItm* GetRezFromDosPath(const char* sPath) const;
  CRezItm* GetRezFromDosName(const char* sName) const;

  // Walks visit the hash bins in ascending order, each from its newest entry.
  CRezTyp* GetFirstType() const;
  CRezTyp* GetNextType(CRezTyp* pTyp) const;
  CRezItm* GetFirstItem(CRezTyp* pTyp) const;
  CRezItm* GetNextItem(CRezItm* pItm) const;
  CRezDir* GetFirstSubDir() const;
  CRezDir* GetNextSubDir(CRezDir* pDir) const;

  CRezDir* CreateDir(const char* sName);
  BOOL ReadAllDirs(CBaseRezFile* pFile, DWORD nPos, DWORD nSize, BOOL bOverwrite);
  BOOL ReadDirBlock(CBaseRezFile* pFile, DWORD nPos, DWORD nSize, BOOL bOverwrite);
  BOOL IsGoodChar(char c) const;

  CRezItm* CreateRez(DWORD nNumber, const char* sName, DWORD nType);
  CRezItm* CreateRezInternal(DWORD nNumber, const char* sName, CRezTyp* pTyp, CBaseRezFile* pFile);
  BOOL RemoveRezInternal(CRezTyp* pTyp, CRezItm* pItm);

  // Directory preload: all the directory's item data in one read. Works only
  // on a single main archive with the contiguous-data flag.
  BOOL Load(BOOL bRecursive = 0);
  BOOL UnLoad(BOOL bRecursive = 0);
  BOOL IsPreloaded() const { return m_pPreload != nullptr; }

 private:
  friend class CRezMgr;
  friend class CRezItm;
  friend class CRezDirHashTable;
  struct CReadState;
  BOOL ReadAllDirsInternal(CBaseRezFile* pFile, DWORD nPos, DWORD nSize, BOOL bOverwrite,
                           CReadState& state, int nDepth);
  BOOL ReadDirBlockInternal(CBaseRezFile* pFile, DWORD nPos, DWORD nSize, BOOL bOverwrite,
                            uint64_t nFileLength);
  BOOL IgnoreCase() const;

  char* m_sName;
  DWORD m_nPos;
  DWORD m_nSize;
  DWORD m_nLowestItemPos;
  DWORD m_nTotalItemSize;
  DWORD m_nTime;
  CRezMgr* m_pMgr;
  CRezDir* m_pParent;
  CRezDirHash m_Hash;
  CRezDirHashTable m_SubDirs;
  CRezTypeHashTable m_Types;
  BYTE* m_pPreload;
  DWORD m_nPreloadPos;
  DWORD m_nPreloadSize;
  CBaseRezFile* m_pPreloadFile;
};

class CRezMgr {
 public:
  CRezMgr();
  CRezMgr(const char* sPath, BOOL bReadOnly = 1, BOOL bCreate = 0);
  virtual ~CRezMgr();
  CRezMgr(const CRezMgr&) = delete;
  CRezMgr& operator=(const CRezMgr&) = delete;

  // Hooks for a subclass. Only DiskError is called: after a failed file
  // operation the archive files retry while it returns non-zero.
  virtual void* Alloc(DWORD) { return nullptr; }
  virtual void Free(void*) {}
  virtual BOOL DiskError() { return 0; }

  // A path without '/' and ':' names an entry of the resources folder. A
  // folder is read as an archive (folders become directories, a file's
  // extension its type and its base name the item name).
  BOOL Open(const char* sPath, BOOL bReadOnly = 1, BOOL bCreate = 0);
  // The image must stay alive while the archive is open.
  BOOL OpenFromMemory(const void* pData, DWORD nLength);
  // Maps "<resources folder>/<name>.REZ" into memory read-only and opens it
  // there; the mapping is held until the archive is closed.
  BOOL OpenFromResource(const void* pHolder, const char* sName, const void* pExtra = nullptr);
  // Lays a further archive over the tree. With bOverwrite an item of the same
  // directory, type and name (case ignored) replaces the earlier one.
  BOOL OpenAdditional(const char* sPath, BOOL bOverwrite = 1);
  BOOL OpenAdditionalFromMemory(const void* pData, DWORD nLength, BOOL bOverwrite = 1);
  BOOL OpenAdditionalFromResource(const void* pHolder, const char* sName, BOOL bOverwrite = 1,
                                  const void* pExtra = nullptr);
  // Closes every archive and frees the tree; 0 when nothing is open.
  BOOL Close(BOOL bFlag = 0);
  BOOL Reset();
  BOOL IsOpen() const { return m_bOpen; }

  CRezDir* GetRootDir() const { return m_pRootDir; }
  CRezDir* GetDirFromPath(const char* sPath) const;
  CRezItm* GetRezFromPath(const char* sPath, DWORD nType) const;
  CRezItm* GetRezFromDosPath(const char* sPath) const;

  static BOOL IsDirectory(const char* sPath);
  // "WAV" <-> 0x574156; at most four characters.
  static DWORD StrToType(const char* sText);
  static char* TypeToStr(DWORD nType, char* pBuffer);

  void SetHashTableBins(DWORD nItemNames, DWORD nItemNumbers, DWORD nDirs, DWORD nTypes);
  // Every byte of sText becomes a separator, every other byte but NUL a name
  // character. Null restores the default syntax.
  void SetDirSeparators(const char* sText);
  const char* GetDirSeparators() const { return m_sDirSeparators; }
  void SetUserTitle(const char* sText);
  const char* GetTitle() const { return m_sTitle; }
  BOOL GetLowerCaseUsed() const { return m_bLowerCaseNames; }
  void SetLowerCaseUsed(BOOL bLowerCase) { m_bLowerCaseNames = bLowerCase; }
  static DWORD GetCurTime();
  BOOL VerifyFileOpen();

  CRezItm* AllocateRezItm();
  void DeAllocateRezItm(CRezItm* pItm);
  BOOL ReadEmulationDirectory(CRezFileDirectoryEmulation* pEmulation, CRezDir* pDir, const char* sPath,
                              BOOL bOverwrite);

  // Header values and state, for callers that report them.
  DWORD GetVersion() const { return m_nVersion; }
  DWORD GetNextWritePos() const { return m_nNextWritePos; }
  DWORD GetArchiveTime() const { return m_nArchiveTime; }
  BOOL GetContiguousData() const { return m_bContiguous; }
  DWORD GetLargestKeyArray() const { return m_nLargestKeyAry; }
  DWORD GetLargestDirName() const { return m_nLargestDirName; }
  DWORD GetLargestRezName() const { return m_nLargestRezName; }
  DWORD GetLargestComment() const { return m_nLargestComment; }
  const char* GetStoredPath() const { return m_sPath; }
  DWORD GetNumFiles() const { return m_nNumFiles; }
  CBaseRezFile* GetMainFile() const { return m_pMainFile; }
  DWORD GetNumItemChunks() const { return m_nNumChunks; }
  DWORD GetEmulationOpenCap() const { return m_nEmulationOpenCap; }

  // Deepest directory nesting read from an archive or a folder.
  static const int kMaxDirDepth = 64;

 private:
  friend class CRezDir;
  friend class CRezItm;
  void ClearHeaderValues();
  void AddFile(CBaseRezFile* pFile);
  void RemoveFile(CBaseRezFile* pFile);
  void SetStoredPath(const char* sPath);
  BOOL ReadMainHeader(CBaseRezFile* pFile);
  BOOL OpenMainFromFile(CBaseRezFile* pFile);
  BOOL OpenAdditionalFromFile(CBaseRezFile* pFile, BOOL bOverwrite);
  BOOL OpenMemory(const void* pData, DWORD nLength, BOOL bOwned, BOOL bMain, BOOL bOverwrite);
  BOOL OpenInMemoryFile(CRezFileMemory* pFile, BOOL bMain, BOOL bOverwrite);
  BOOL OpenMappedResource(const char* sName, BOOL bMain, BOOL bOverwrite);
  BOOL ReadEmulationDirectoryInternal(CRezFileDirectoryEmulation* pEmulation, CRezDir* pDir,
                                      const char* sPath, BOOL bOverwrite, int nDepth);
  static BOOL ResolvePath(const char* sPath, char*& sResolved);
  void RaiseLargest(DWORD& nLargest, DWORD nLength);

  char* m_sDirSeparators;
  BOOL m_bContiguous;
  BOOL m_bOpen;
  CBaseRezFileList m_FileList;
  DWORD m_nNumFiles;
  CBaseRezFile* m_pMainFile;
  DWORD m_nNextItemNumber;
  DWORD m_nEmulationOpenCap;
  DWORD m_nRootPos;
  DWORD m_nRootSize;
  DWORD m_nRootTime;
  DWORD m_nNextWritePos;
  BOOL m_bReadOnly;
  CRezDir* m_pRootDir;
  DWORD m_nArchiveTime;
  DWORD m_nVersion;
  DWORD m_nLargestKeyAry;
  DWORD m_nLargestDirName;
  DWORD m_nLargestRezName;
  DWORD m_nLargestComment;
  char* m_sPath;
  BOOL m_bLowerCaseNames;
  BOOL m_bItemNumbers;
  DWORD m_nItemNameBins;
  DWORD m_nItemNumberBins;
  DWORD m_nDirBins;
  DWORD m_nTypeBins;
  CRezItmHashTableByName m_FreeItms;
  CBaseList m_ItmChunks;
  DWORD m_nItmsPerChunk;
  DWORD m_nNumChunks;
  char m_sTitle[REZ_TITLE_LENGTH + 1];
};
