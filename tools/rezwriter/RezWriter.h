// Writes resource archives (.REZ) for the content pack and test fixtures.
// Conventions: item kind 0, item numbers counting from 1, names in upper
// case, the contiguous-data flag set (each folder's item data lies back to
// back), folder names without '_'.
#pragma once

#include <string>
#include <vector>

#include "platform/WinTypes.h"

class CRezWriter {
 public:
  CRezWriter();

  void Clear();
  // Title in the header, at most 60 characters.
  void SetTitle(const std::string& sTitle) { m_sTitle = sTitle; }
  // Time stamped on the header, folders and items (default: now).
  void SetTime(DWORD nTime) { m_nTime = nTime; }

  // Adds a folder and the folders above it; parts are separated by '/' or
  // '\'. An existing folder is fine. False (see GetError) for a bad name.
  bool AddDir(const std::string& sDirPath);
  // Adds an item to a folder ("" for the root; missing folders are added).
  // False for an empty name, a name holding NUL, or an item of the same
  // folder, type and name (case ignored).
  bool AddItem(const std::string& sDirPath, const std::string& sName, DWORD nType, const std::string& sData,
               const std::string& sDesc = std::string(), const std::vector<DWORD>& keys = {});
  const std::string& GetError() const { return m_sError; }

  // For fixtures that need other forms than the convention.
  void SetUpperCaseNames(bool bUpper) { m_bUpperCase = bUpper; }
  void SetContiguousFlag(BYTE nFlag) { m_nContiguous = nFlag; }
  void SetItemKind(DWORD nKind) { m_nItemKind = nKind; }

  bool WriteToMemory(std::vector<BYTE>& out);
  // Writes a temporary file beside the target and renames it over it.
  bool WriteToFile(const std::string& sPath);

  // Whether the archive reader can find the folder by path.
  static bool IsGoodDirName(const std::string& sName, std::string& sWhy);

 private:
  struct Item {
    std::string sName, sDesc, sData;
    DWORD nType;
    std::vector<DWORD> keys;
  };
  struct Dir {
    std::string sName;
    std::vector<size_t> children;
    std::vector<Item> items;
    DWORD nBlockPos = 0, nBlockSize = 0;
  };
  bool FindOrAddDir(const std::string& sDirPath, size_t& nDir);
  bool Fail(const std::string& sWhy);

  std::vector<Dir> m_Dirs;  // [0] is the root
  std::string m_sTitle;
  std::string m_sError;
  DWORD m_nTime;
  bool m_bUpperCase;
  BYTE m_nContiguous;
  DWORD m_nItemKind;
};
