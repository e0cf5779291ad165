/*
 * Builds a resource archive in memory and then writes it out as bytes. Folders are entries of
 * m_Dirs, a flat vector whose entries refer to their children by index. AddDir and AddItem both go
 * through FindOrAddDir, which walks or creates a path one part at a time, so folders can be added
 * in any order. Names are upper-cased unless that is switched off, and they are always compared
 * ignoring case. WriteToMemory lays the archive out as a 168-byte header, then all item data, then
 * one directory block per folder. WriteToFile writes that result through a temporary file.
 */
#include "tools/rezwriter/RezWriter.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>

namespace {

std::string UpperName(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// Compares the upper-cased forms, so "Tree" and "TREE" match even when SetUpperCaseNames(false)
// keeps stored names in mixed case.
bool SameName(const std::string& a, const std::string& b) { return UpperName(a) == UpperName(b); }

// Accepts space through '.' (0x20 to 0x2E), digits and ASCII letters. '/', '_', ':' and bytes
// above 0x7E all fail.
bool IsNameChar(unsigned char c) {
  return (c >= 0x20 && c <= 0x2E) || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Stores v little-endian: 0x12345678 becomes bytes 78 56 34 12. The bytes at nAt to nAt+3 must
// already exist.
void Put32(std::vector<BYTE>& out, size_t nAt, DWORD v) {
  out[nAt] = BYTE(v);
  out[nAt + 1] = BYTE(v >> 8);
  out[nAt + 2] = BYTE(v >> 16);
  out[nAt + 3] = BYTE(v >> 24);
}

void Append32(std::vector<BYTE>& out, DWORD v) {
  out.resize(out.size() + 4);
  Put32(out, out.size() - 4, v);
}

// Every text is NUL-terminated, which is why the size sums below add 1 per string.
void AppendText(std::vector<BYTE>& out, const std::string& s) {
  out.insert(out.end(), s.begin(), s.end());
  out.push_back(0);
}

// Accepts '/' or '\' as separators and drops empty parts. "/a//b\c/" gives {"a","b","c"}, and ""
// gives no parts, which means the root.
std::vector<std::string> SplitPath(const std::string& sPath) {
  std::vector<std::string> parts;
  std::string sPart;
  for (char c : sPath) {
    if (c == '/' || c == '\\') {
      if (!sPart.empty()) parts.push_back(sPart);
      sPart.clear();
    } else {
      sPart += c;
    }
  }
  if (!sPart.empty()) parts.push_back(sPart);
  return parts;
}

// The header fills bytes 0 to 167, so the first item's data starts at offset 168.
const DWORD kHeaderSize = 168;

}  // namespace

CRezWriter::CRezWriter() { Clear(); }

void CRezWriter::Clear() {
  // The root is index 0 and keeps an empty name.
  m_Dirs.assign(1, Dir());
  m_sTitle.clear();
  m_sError.clear();
  m_nTime = DWORD(time(nullptr));
  m_bUpperCase = true;
  m_nContiguous = 1;
  m_nItemKind = 0;
}

bool CRezWriter::Fail(const std::string& sWhy) {
  m_sError = sWhy;
  return false;
}

bool CRezWriter::IsGoodDirName(const std::string& sName, std::string& sWhy) {
  // One letter is a good folder name (the fireworks' letter balls have
  // them): sets are found by walking the folders, and a path lookup reads
  // every part of a folder path. Only an item path whose first folder has one
  // letter is looked up in the folder itself, which concerns item names.
  if (sName.empty()) {
    sWhy = "a folder needs a name";
    return false;
  }
  for (unsigned char c : sName) {
    if (c == '_') {
      sWhy = "folder name '" + sName + "' must not contain '_' (it separates path parts)";
      return false;
    }
    if (!IsNameChar(c)) {
      sWhy = "folder name '" + sName + "' may hold only letters, digits, spaces and the characters ! to .";
      return false;
    }
  }
  return true;
}

// Sets nDir to the folder's index, or 0 for an empty path. When a later part is bad, the folders
// already created for earlier parts stay in place.
bool CRezWriter::FindOrAddDir(const std::string& sDirPath, size_t& nDir) {
  nDir = 0;
  for (const std::string& sPartIn : SplitPath(sDirPath)) {
    std::string sWhy;
    if (!IsGoodDirName(sPartIn, sWhy)) return Fail(sWhy);
    std::string sPart = m_bUpperCase ? UpperName(sPartIn) : sPartIn;
    size_t nFound = 0;
    for (size_t nChild : m_Dirs[nDir].children)
      if (SameName(m_Dirs[nChild].sName, sPart)) nFound = nChild;
    // Index 0 is the root, which is nobody's child, so 0 can serve as "not found".
    if (!nFound) {
      Dir dir;
      dir.sName = sPart;
      m_Dirs.push_back(dir);
      nFound = m_Dirs.size() - 1;
      m_Dirs[nDir].children.push_back(nFound);
    }
    nDir = nFound;
  }
  return true;
}

bool CRezWriter::AddDir(const std::string& sDirPath) {
  size_t nDir;
  return FindOrAddDir(sDirPath, nDir);
}

bool CRezWriter::AddItem(const std::string& sDirPath, const std::string& sNameIn, DWORD nType,
                         const std::string& sData, const std::string& sDesc, const std::vector<DWORD>& keys) {
  if (sNameIn.empty()) return Fail("an item needs a name");
  if (sNameIn.find('\0') != std::string::npos || sDesc.find('\0') != std::string::npos)
    return Fail("item name '" + sNameIn + "' holds a NUL character");
  size_t nDir;
  if (!FindOrAddDir(sDirPath, nDir)) return false;
  std::string sName = m_bUpperCase ? UpperName(sNameIn) : sNameIn;
  // Only the same type counts as a duplicate, so "TREE" may exist both as an image and as a sound.
  for (const Item& item : m_Dirs[nDir].items)
    if (item.nType == nType && SameName(item.sName, sName))
      return Fail("item '" + sName + "' of this type is already in folder '" + sDirPath + "'");
  Item item;
  item.sName = sName;
  item.sDesc = sDesc;
  item.sData = sData;
  item.nType = nType;
  item.keys = keys;
  m_Dirs[nDir].items.push_back(item);
  return true;
}

// Replaces out entirely. It fails only when the archive would pass 4 GB, and in that case out is
// left partly built.
bool CRezWriter::WriteToMemory(std::vector<BYTE>& out) {
  out.assign(kHeaderSize, 0);
  DWORD nLargestKeys = 0, nLargestDir = 0, nLargestName = 0, nLargestDesc = 0;

  // Folders in pre-order: first all item data, folder by folder, then the
  // directory blocks in the same order.
  std::vector<size_t> order;
  // Pre-order means the root, then each child's whole subtree in the order the children were
  // added.
  std::function<void(size_t)> visit = [&](size_t nDir) {
    order.push_back(nDir);
    for (size_t nChild : m_Dirs[nDir].children) visit(nChild);
  };
  visit(0);

  std::vector<std::vector<DWORD>> dataPos(m_Dirs.size());
  for (size_t nDir : order) {
    for (const Item& item : m_Dirs[nDir].items) {
      dataPos[nDir].push_back(DWORD(out.size()));
      out.insert(out.end(), item.sData.begin(), item.sData.end());
      if (out.size() > 0xFFFFFFFFull) return Fail("the archive would pass 4 GB");
    }
  }
  for (size_t nDir : order) {
    DWORD nSize = 0;
    // A folder entry is 16 bytes (four DWORDs) plus its name and a NUL. An item entry is 28 bytes
    // (seven DWORDs) plus its name and description, each NUL-terminated, plus 4 bytes per key.
    // Item "TREE" with no description and no keys takes 28+5+1 = 34 bytes.
    for (size_t nChild : m_Dirs[nDir].children) nSize += 16 + DWORD(m_Dirs[nChild].sName.size()) + 1;
    for (const Item& item : m_Dirs[nDir].items)
      nSize += 28 + DWORD(item.sName.size()) + 1 + DWORD(item.sDesc.size()) + 1 + 4 * DWORD(item.keys.size());
    m_Dirs[nDir].nBlockSize = nSize;
  }
  // Every block's position is fixed before any block is appended, so a parent's entry can hold its
  // child's position. Blocks are laid out in the same pre-order the append loop below follows.
  uint64_t nAt = out.size();
  for (size_t nDir : order) {
    m_Dirs[nDir].nBlockPos = DWORD(nAt);
    nAt += m_Dirs[nDir].nBlockSize;
  }
  if (nAt > 0xFFFFFFFFull) return Fail("the archive would pass 4 GB");

  // Item numbers count up from 1 across the whole archive, in folder pre-order.
  DWORD nNumber = 1;
  for (size_t nDir : order) {
    const Dir& dir = m_Dirs[nDir];
    for (size_t nChild : dir.children) {
      const Dir& child = m_Dirs[nChild];
      // A folder entry starts with 1 where an item entry starts with m_nItemKind.
      Append32(out, 1);
      Append32(out, child.nBlockPos);
      Append32(out, child.nBlockSize);
      Append32(out, m_nTime);
      AppendText(out, child.sName);
      if (child.sName.size() + 1 > nLargestDir) nLargestDir = DWORD(child.sName.size() + 1);
    }
    for (size_t i = 0; i < dir.items.size(); i++) {
      const Item& item = dir.items[i];
      Append32(out, m_nItemKind);
      Append32(out, dataPos[nDir][i]);
      Append32(out, DWORD(item.sData.size()));
      Append32(out, m_nTime);
      Append32(out, nNumber++);
      Append32(out, item.nType);
      Append32(out, DWORD(item.keys.size()));
      AppendText(out, item.sName);
      AppendText(out, item.sDesc);
      for (DWORD nKey : item.keys) Append32(out, nKey);
      if (item.keys.size() > nLargestKeys) nLargestKeys = DWORD(item.keys.size());
      if (item.sName.size() + 1 > nLargestName) nLargestName = DWORD(item.sName.size() + 1);
      // Empty descriptions are not counted, so the largest stays 0 when no item has one.
      if (!item.sDesc.empty() && item.sDesc.size() + 1 > nLargestDesc) nLargestDesc = DWORD(item.sDesc.size() + 1);
    }
  }

  // The header.
  out[0] = 0x0D;
  const char sBanner[] = "Gablewood resource archive";
  // The banner field is space-padded up to byte 62 and ends with 0x0A. The title field covers
  // bytes 64 to 123, is space-padded and is cut at 60 characters. Bytes 124 and 125 stay zero.
  memset(&out[1], ' ', 62);
  memcpy(&out[1], sBanner, sizeof(sBanner) - 1);
  out[63] = 0x0A;
  memset(&out[64], ' ', 60);
  memcpy(&out[64], m_sTitle.data(), m_sTitle.size() < 60 ? m_sTitle.size() : 60);
  out[126] = 0x1A;
  Put32(out, 127, 1);
  Put32(out, 131, m_Dirs[0].nBlockPos);
  Put32(out, 135, m_Dirs[0].nBlockSize);
  Put32(out, 139, m_nTime);
  // By this point every block has been appended, so out.size() is the whole archive's length.
  Put32(out, 143, DWORD(out.size()));
  Put32(out, 147, m_nTime);
  Put32(out, 151, nLargestKeys);
  Put32(out, 155, nLargestDir);
  Put32(out, 159, nLargestName);
  Put32(out, 163, nLargestDesc);
  out[167] = m_nContiguous;
  return true;
}

// The target is replaced only by the rename, after the whole file has been written and closed. On
// any failure the temporary file is removed and the target left as it was.
bool CRezWriter::WriteToFile(const std::string& sPath) {
  std::vector<BYTE> bytes;
  if (!WriteToMemory(bytes)) return false;
  std::string sTemp = sPath + ".tmp";
  FILE* pFile = fopen(sTemp.c_str(), "wb");
  if (!pFile) return Fail("cannot write " + sTemp);
  bool bOk = fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
  bOk = (fclose(pFile) == 0) && bOk;
  if (!bOk || rename(sTemp.c_str(), sPath.c_str()) != 0) {
    remove(sTemp.c_str());
    return Fail("cannot write " + sPath);
  }
  return true;
}
