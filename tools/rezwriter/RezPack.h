// The rezpack command:
//   rezpack [--title TEXT] SOURCE_DIR OUTPUT.REZ   packs a folder tree
//   rezpack --list FILE                           prints an archive's tree
// Folders become archive folders, a file's extension its type (upper case,
// at most four characters) and its base name the item name. Hidden files
// (names starting with '.') are left out.
#pragma once

#include <cstdio>
#include <string>

class CRezMgr;
class CRezDir;
class CRezWriter;

class CRezPack {
 public:
  // The whole command; returns the process exit code.
  static int Run(int argc, char** argv, FILE* pOut, FILE* pErr);
  // Packs sSourceDir into sOutput; false with sError set on failure.
  static bool PackFolder(const std::string& sSourceDir, const std::string& sOutput, const std::string& sTitle,
                         std::string& sError);
  // The tree as the archive manager reads it, one line a folder ("IMAGES/")
  // or an item ("IMAGES/TREE.PNG 1234"), in the manager's walk order.
  static std::string ListTree(const CRezMgr& mgr);
  // Reads an archive file and lists it; false with sError set on failure.
  static bool ListArchive(const std::string& sPath, std::string& sListing, std::string& sError);

 private:
  static bool AddFolder(CRezWriter& writer, const std::string& sFolder, const std::string& sDirPath,
                        std::string& sError, int nDepth);
  static void ListDir(const CRezDir* pDir, const std::string& sPrefix, std::string& sOut);
};
