// File records (FSSpec, see FileDialog.h) over the file system, and the
// catalog request that reads an item's kind, size and time.
//
// How a record names an item:
// - the volume is always kFSVolume: there is one file system;
// - the parent folder is a number the platform layer hands out. The first
//   time a folder is named, its full path (links resolved) goes into a table
//   kept for the whole run, and its number is its place in the table plus 2;
//   the root folder "/" is 2. The table holds at most kFSMaxFolders folders;
//   past that, new folders cannot be named;
// - the name is the item's last path part, length-prefixed, 1 to 63 bytes,
//   never "." or ".." and never holding '/' or a zero byte. An empty name
//   stands for the parent folder itself.
// The root folder has no parent, so no record names it. Numbers mean nothing
// from one run to the next: records are not for saving.
#pragma once

#include <cstdint>

#include "platform/FileDialog.h"

typedef int16_t OSErr;

enum : OSErr {
  noErr = 0,
  nsvErr = -35,     // no such volume
  bdNamErr = -37,   // a name a record cannot hold
  fnfErr = -43,     // no such file
  paramErr = -50,   // missing or malformed argument
  dirNFErr = -120,  // no folder with that number
};

const int16_t kFSVolume = -1;
const int32_t kFSRootFolder = 2;
const int kFSMaxFolders = 4096;
const uint8_t kFSFolderAttrib = 0x10;

// A catalog request (only the fields read or written here).
struct CInfoPBRec {
  const unsigned char* ioNamePtr;  // length-prefixed name or null; cleared on return
  int16_t ioVRefNum;
  int16_t ioFDirIndex;             // 0: the named item; -1: the folder itself
  int32_t ioDirID;                 // in: the parent folder; out, for a folder: its own number
  OSErr ioResult;
  uint8_t ioFlAttrib;              // out: kFSFolderAttrib for a folder
  uint32_t ioFlMdDat;              // out: modification time, seconds since 1970 (UTC)
  int32_t ioFlLgLen;               // out: a file's data length (at most 2^31 - 1), 0 for a folder
};

// A record from a path (relative paths start at the working folder).
// 0 on success; -43 when the path names no existing item; -1 otherwise (an
// empty path, the root folder, a name longer than 63 bytes, a full folder
// table). spec is written only on success.
int PathToFSSpec(const char* path, FSSpec* spec);
// The same from the first length bytes of path (it may stop earlier at a
// zero byte). noErr, fnfErr when no such item exists, bdNamErr for a name a
// record cannot hold, paramErr for anything else. spec is written only on
// success.
OSErr FSpLocationFromFullPath(short length, const void* path, FSSpec* spec);
// The full path of a record: the folder's path, '/' and the name (the
// folder's path alone for an empty name). The item need not exist. 1 when
// the record is well formed and the path fits in size bytes with its
// terminator; otherwise 0 and the buffer is left as it was.
BOOL FSSpecToFullPath(const FSSpec* spec, char* buffer, DWORD size);

// Fills the request with the volume, the folder and either the name (index
// 0) or, for a null or empty name, an empty name and index -1 (the folder
// itself); then reads the item's kind, modification time and data length
// into it, clears the name pointer and returns the result, which is also in
// ioResult: noErr, nsvErr, dirNFErr, fnfErr, bdNamErr, or paramErr for a
// null request.
OSErr GetCatInfoNoName(short vRefNum, long dirID, const unsigned char* name, CInfoPBRec* pb);
