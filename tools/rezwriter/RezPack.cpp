/*
 * Packs a folder tree into a resource archive through CRezWriter, and lists an archive by loading
 * it with CRezMgr. Run chooses by its arguments: "--list FILE" goes to ListArchive, anything else
 * to PackFolder. PackFolder checks the source folder and the title, then AddFolder walks the tree
 * recursively in sorted name order. It registers each folder and turns each regular file into an
 * item whose type comes from its upper-cased extension, and then the writer writes the file.
 * Failures travel back as false plus a message in sError, which Run prints with a "rezpack:"
 * prefix.
 */
#include "tools/rezwriter/RezPack.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/rezmgr/RezMgr.h"
#include "tools/rezwriter/RezWriter.h"

namespace {

// Upper-cases ASCII only and leaves other bytes unchanged, so "png" becomes "PNG" before the type
// lookup.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// Fills sBytes with the whole file. Returns false for a missing path, for anything that is not a
// regular file, for a failed open, for an exception during the read, or for a stream left bad.
bool ReadWhole(const std::string& sPath, std::string& sBytes) {
  // A folder opens as a stream but throws on the first read.
  struct stat st;
  if (stat(sPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::ifstream in(sPath, std::ios::binary);
  if (!in) return false;
  try {
    sBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    return false;
  }
  // Reading to the end always sets eof and fail, so only badbit counts as a failed read.
  return !in.bad();
}

const char kUsage[] =
    "usage: rezpack [--title TEXT] SOURCE_DIR OUTPUT.REZ\n"
    "       rezpack --list FILE\n";

}  // namespace

// nDepth is 0 at the source folder. sDirPath is sFolder's path inside the archive, "" for the
// root, with parts joined by '/'.
bool CRezPack::AddFolder(CRezWriter& writer, const std::string& sFolder, const std::string& sDirPath,
                         std::string& sError, int nDepth) {
  // The depth is checked before the folder is read, so the error names the first folder past the
  // limit.
  if (nDepth > CRezMgr::kMaxDirDepth) {
    sError = "folders nested too deep at " + sFolder;
    return false;
  }
  std::vector<std::string> names;
  std::error_code ec;
  // Iteration stops at the first error, and the whole pack then fails as an unreadable folder.
  for (std::filesystem::directory_iterator it(sFolder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  if (ec) {
    sError = "cannot read folder " + sFolder;
    return false;
  }
  // Sorting makes the item and folder order independent of the order the file system lists them
  // in.
  std::sort(names.begin(), names.end());
  // The root needs no AddDir. Each other folder is added even when it holds nothing, so empty
  // folders still appear in the archive.
  if (!sDirPath.empty() && !writer.AddDir(sDirPath)) {
    sError = writer.GetError() + " (" + sFolder + ")";
    return false;
  }
  for (const std::string& sName : names) {
    if (sName.empty() || sName[0] == '.') continue;
    std::string sFull = sFolder + "/" + sName;
    struct stat link, st;
    // lstat tells whether the entry itself is a link, and stat what it leads to. A dangling link
    // fails stat and stops the whole pack.
    if (lstat(sFull.c_str(), &link) != 0 || stat(sFull.c_str(), &st) != 0) {
      sError = "cannot read " + sFull;
      return false;
    }
    if (S_ISDIR(st.st_mode)) {
      if (S_ISLNK(link.st_mode)) continue;  // a linked folder may lead back up the tree
      std::string sWhy;
      if (!CRezWriter::IsGoodDirName(sName, sWhy)) {
        sError = sWhy + " (" + sFull + ")";
        return false;
      }
      // For example, the source's subfolder "IMAGES/UI" gets the archive path "IMAGES/UI", built
      // one part per level of recursion.
      if (!AddFolder(writer, sFull, sDirPath.empty() ? sName : sDirPath + "/" + sName, sError, nDepth + 1))
        return false;
      continue;
    }
    // Devices, sockets and other non-regular entries are skipped silently. Links to files are read
    // through.
    if (!S_ISREG(st.st_mode)) continue;
    // The last dot splits the name: "tree.big.png" gives base "tree.big" and type "png", and
    // "README" gives an empty extension.
    size_t nDot = sName.rfind('.');
    std::string sBase = nDot == std::string::npos ? sName : sName.substr(0, nDot);
    std::string sExt = nDot == std::string::npos ? std::string() : sName.substr(nDot + 1);
    if (sExt.size() > 4) {
      sError = "extension of " + sFull + " is longer than four characters";
      return false;
    }
    // A path lookup splits names at these characters: an item holding one
    // could be packed but never found again.
    if (sBase.find_first_of("_\\:") != std::string::npos) {
      sError = "item name '" + sBase + "' must not contain '_', '\\' or ':' (they separate path parts) (" + sFull +
               ")";
      return false;
    }
    std::string sBytes;
    if (!ReadWhole(sFull, sBytes)) {
      sError = "cannot read " + sFull;
      return false;
    }
    // The writer also refuses a second item with the same folder, type and name regardless of
    // case, such as "a.png" beside "A.PNG".
    if (!writer.AddItem(sDirPath, sBase, CRezMgr::StrToType(Upper(sExt).c_str()), sBytes)) {
      sError = writer.GetError() + " (" + sFull + ")";
      return false;
    }
  }
  return true;
}

// The 60-character limit matches the width of the title field in the archive header.
bool CRezPack::PackFolder(const std::string& sSourceDir, const std::string& sOutput, const std::string& sTitle,
                          std::string& sError) {
  if (!CRezMgr::IsDirectory(sSourceDir.c_str())) {
    sError = sSourceDir + " is not a folder";
    return false;
  }
  if (sTitle.size() > 60) {
    sError = "the title is longer than 60 characters";
    return false;
  }
  CRezWriter writer;
  writer.SetTitle(sTitle);
  // Reproducible builds pass a fixed time.
  if (const char* sEpoch = getenv("SOURCE_DATE_EPOCH")) writer.SetTime(DWORD(strtoul(sEpoch, nullptr, 10)));
  std::string sFolder = sSourceDir;
  while (sFolder.size() > 1 && sFolder.back() == '/') sFolder.pop_back();
  if (!AddFolder(writer, sFolder, "", sError, 0)) return false;
  if (!writer.WriteToFile(sOutput)) {
    sError = writer.GetError();
    return false;
  }
  return true;
}

// Lists the items first, grouped by type in the manager's order, then each subfolder's own line
// followed by its contents. sPrefix is the path so far and ends in '/' below the root.
void CRezPack::ListDir(const CRezDir* pDir, const std::string& sPrefix, std::string& sOut) {
  for (CRezTyp* pTyp = pDir->GetFirstType(); pTyp; pTyp = pDir->GetNextType(pTyp)) {
    char sType[8];
    CRezMgr::TypeToStr(pTyp->GetType(), sType);
    for (CRezItm* pItm = pDir->GetFirstItem(pTyp); pItm; pItm = pDir->GetNextItem(pItm)) {
      sOut += sPrefix + (pItm->GetName() ? pItm->GetName() : "");
      // An empty type string means the item had no extension, so no dot is written.
      if (sType[0]) sOut += std::string(".") + sType;
      sOut += " " + std::to_string(pItm->GetSize()) + "\n";
    }
  }
  for (CRezDir* pSub = pDir->GetFirstSubDir(); pSub; pSub = pDir->GetNextSubDir(pSub)) {
    std::string sPath = sPrefix + (pSub->GetDirName() ? pSub->GetDirName() : "") + "/";
    sOut += sPath + "\n";
    ListDir(pSub, sPath, sOut);
  }
}

std::string CRezPack::ListTree(const CRezMgr& mgr) {
  std::string sOut;
  // A manager without a root directory yields an empty listing.
  if (mgr.GetRootDir()) ListDir(mgr.GetRootDir(), "", sOut);
  return sOut;
}

bool CRezPack::ListArchive(const std::string& sPath, std::string& sListing, std::string& sError) {
  std::string sBytes;
  if (!ReadWhole(sPath, sBytes)) {
    sError = "cannot read " + sPath;
    return false;
  }
  // OpenFromMemory takes a DWORD length, so larger files are refused before the cast would cut
  // their size.
  if (sBytes.size() > 0xFFFFFFFFull) {
    sError = sPath + " is too large for an archive";
    return false;
  }
  CRezMgr mgr;
  if (!mgr.OpenFromMemory(sBytes.data(), DWORD(sBytes.size()))) {
    sError = sPath + " is not a resource archive";
    return false;
  }
  sListing = std::string("TITLE ") + mgr.GetTitle() + "\n" + ListTree(mgr);
  mgr.Close();
  return true;
}

// Exit codes: 0 on success, 1 when listing or packing fails, 2 for bad usage.
int CRezPack::Run(int argc, char** argv, FILE* pOut, FILE* pErr) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string sError;
  if (args.size() == 2 && args[0] == "--list") {
    std::string sListing;
    if (!ListArchive(args[1], sListing, sError)) {
      fprintf(pErr, "rezpack: %s\n", sError.c_str());
      return 1;
    }
    fputs(sListing.c_str(), pOut);
    return 0;
  }
  std::string sTitle;
  // "--title" is recognised only as the first argument and only with exactly four arguments. Any
  // other shape goes to the usage check.
  if (args.size() == 4 && args[0] == "--title") {
    sTitle = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  // A source starting with '-' is treated as a mistyped option rather than a folder.
  if (args.size() != 2 || args[0].empty() || args[0][0] == '-') {
    fputs(kUsage, pErr);
    return 2;
  }
  if (!PackFolder(args[0], args[1], sTitle, sError)) {
    fprintf(pErr, "rezpack: %s\n", sError.c_str());
    return 1;
  }
  return 0;
}
