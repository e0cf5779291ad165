/*
 * Maps file-system paths to file records and back, and answers catalog requests about an item.
 * Resolve splits a path into its parent folder with links resolved, plus its last name, and checks
 * that the item exists. MakeSpec then turns that folder into a number through the shared folder
 * table and fills the record. FSSpecToFullPath and GetCatInfoNoName go the other way, looking the
 * number up in the same table. A number, once handed out, keeps naming the same folder for the
 * rest of the run.
 */
#include "platform/FileSpec.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Every search, append and lookup of s_folders takes this lock.
std::mutex s_folderLock;
// Folder number n is s_folders[n - kFSRootFolder].
std::vector<std::string> s_folders{"/"};

// The number of a folder given by its resolved path; 0 when the table is full.
int32_t FolderNumber(const std::string& path) {
  std::lock_guard<std::mutex> lock(s_folderLock);
  // A folder already in the table keeps its number: if "/home" went in at index 1, it is 3 every
  // time it is named.
  for (size_t i = 0; i < s_folders.size(); i++)
    if (s_folders[i] == path) return int32_t(i) + kFSRootFolder;
  // The root entry counts toward kFSMaxFolders. The 0 returned on a full table is what callers
  // treat as failure.
  if (s_folders.size() >= size_t(kFSMaxFolders)) return 0;
  s_folders.push_back(path);
  return int32_t(s_folders.size() - 1) + kFSRootFolder;
}

bool FolderPath(long number, std::string* path) {
  std::lock_guard<std::mutex> lock(s_folderLock);
  // With three entries, only numbers 2 to 4 are valid; anything else gives false.
  if (number < kFSRootFolder || number - kFSRootFolder >= long(s_folders.size())) return false;
  *path = s_folders[size_t(number - kFSRootFolder)];
  return true;
}

bool ValidName(const std::string& name) {
  return !name.empty() && name.size() <= 63 && name != "." && name != ".." &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

// The name of a length-prefixed string; false when a record cannot hold it.
// A null or empty string gives an empty name.
bool NameFromPascal(const unsigned char* pascal, std::string* name) {
  name->clear();
  if (!pascal || pascal[0] == 0) return true;
  // The length byte is checked before any character is read, so nothing past the 64-byte name
  // field is touched.
  if (pascal[0] > 63) return false;
  name->assign(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
  // The bytes themselves are checked too, so a stored name of ".." or one holding '/' is refused.
  return ValidName(*name);
}

std::string Join(const std::string& folder, const std::string& name) {
  if (name.empty()) return folder;
  // Avoids a double slash at the root: "/" and "etc" give "/etc", while "/home" and "x" give
  // "/home/x".
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// Only a missing item becomes fnfErr; permission, loop or length errors all become paramErr.
OSErr FromErrno(int err) { return (err == ENOENT || err == ENOTDIR) ? fnfErr : paramErr; }

// Resolves a path to its folder (links resolved) and last name.
OSErr Resolve(std::string path, std::string* folder, std::string* name) {
  if (path.empty()) return paramErr;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  size_t slash = path.rfind('/');
  // A path with no slash lies in the working folder, and "/x" has the root as its parent.
  std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  *name = slash == std::string::npos ? path : path.substr(slash + 1);
  // "." and ".." cannot be split as text, so the whole path is resolved and split afterwards, e.g.
  // "/a/b/.." gives folder "/" and name "a".
  if (*name == "." || *name == ".." || path == "/") {
    // The folder itself: resolve it whole, then split off its own name.
    char* full = realpath(path.c_str(), nullptr);
    if (!full) return FromErrno(errno);
    std::string resolved(full);
    free(full);
    if (resolved == "/") return bdNamErr;
    slash = resolved.rfind('/');
    parent = slash == 0 ? "/" : resolved.substr(0, slash);
    *name = resolved.substr(slash + 1);
    *folder = parent;
  } else {
    // Only the parent is resolved, so a last name that is a link names the link itself; the lstat
    // below agrees with that.
    char* full = realpath(parent.c_str(), nullptr);
    if (!full) return FromErrno(errno);
    *folder = full;
    free(full);
  }
  if (!ValidName(*name)) return bdNamErr;
  struct stat st;
  // lstat makes a dangling link count as existing.
  if (lstat(Join(*folder, *name).c_str(), &st) != 0) return FromErrno(errno);
  return noErr;
}

OSErr MakeSpec(const std::string& path, FSSpec* spec) {
  if (!spec) return paramErr;
  std::string folder, name;
  OSErr err = Resolve(path, &folder, &name);
  if (err != noErr) return err;
  int32_t number = FolderNumber(folder);
  // A full folder table surfaces here as paramErr, and spec is still untouched.
  if (!number) return paramErr;
  spec->vRefNum = kFSVolume;
  spec->parID = number;
  // Clearing the field first leaves every byte after the name zero.
  std::memset(spec->name, 0, sizeof spec->name);
  spec->name[0] = static_cast<unsigned char>(name.size());
  std::memcpy(spec->name + 1, name.data(), name.size());
  return noErr;
}

}  // namespace

int PathToFSSpec(const char* path, FSSpec* spec) {
  if (!path) return -1;
  OSErr err = MakeSpec(path, spec);
  // bdNamErr and paramErr both collapse to -1.
  return err == noErr ? 0 : err == fnfErr ? fnfErr : -1;
}

OSErr FSpLocationFromFullPath(short length, const void* path, FSSpec* spec) {
  if (!path || length <= 0) return paramErr;
  const char* text = static_cast<const char*>(path);
  // strnlen stops at a zero byte inside the given length.
  return MakeSpec(std::string(text, strnlen(text, size_t(length))), spec);
}

BOOL FSSpecToFullPath(const FSSpec* spec, char* buffer, DWORD size) {
  std::string folder, name;
  if (!spec || !buffer || spec->vRefNum != kFSVolume || !FolderPath(spec->parID, &folder) ||
      !NameFromPascal(spec->name, &name))
    return FALSE;
  std::string full = Join(folder, name);
  // The size counts the terminator: "/a/b" needs 5 bytes.
  if (full.size() + 1 > size) return FALSE;
  std::memcpy(buffer, full.c_str(), full.size() + 1);
  return TRUE;
}

OSErr GetCatInfoNoName(short vRefNum, long dirID, const unsigned char* name, CInfoPBRec* pb) {
  if (!pb) return paramErr;
  bool named = name && name[0] != 0;
  pb->ioVRefNum = vRefNum;
  pb->ioDirID = int32_t(dirID);
  pb->ioNamePtr = name;
  pb->ioFDirIndex = named ? 0 : -1;
  // Outputs are zeroed first, so a failed request reads as 0 everywhere.
  pb->ioFlAttrib = 0;
  pb->ioFlMdDat = 0;
  pb->ioFlLgLen = 0;

  std::string folder, item;
  struct stat st;
  OSErr err = noErr;
  if (vRefNum != kFSVolume)
    err = nsvErr;
  else if (!FolderPath(dirID, &folder))
    err = dirNFErr;
  else if (!NameFromPascal(name, &item))
    err = bdNamErr;
  else if (stat(Join(folder, item).c_str(), &st) != 0)
    err = FromErrno(errno);
  if (err == noErr) {
    pb->ioFlMdDat = uint32_t(st.st_mtime);
    if (S_ISDIR(st.st_mode)) {
      pb->ioFlAttrib = kFSFolderAttrib;
      // Only a named folder gets its own number; for the folder itself (index -1), ioDirID stays
      // as given.
      if (named) {
        // A folder's record carries its own number, so its items can be asked for.
        char* full = realpath(Join(folder, item).c_str(), nullptr);
        // realpath makes the path match the form Resolve stores, so a folder gets the same number
        // by either route. If it fails or the table is full, ioDirID keeps the parent.
        int32_t number = full ? FolderNumber(full) : 0;
        free(full);
        if (number) pb->ioDirID = number;
      }
    } else {
      // A 3 GiB file reads as 2147483647.
      pb->ioFlLgLen = st.st_size > INT32_MAX ? INT32_MAX : int32_t(st.st_size);
    }
  }
  pb->ioNamePtr = nullptr;
  pb->ioResult = err;
  return err;
}
