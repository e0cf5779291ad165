// Profile strings: the game's settings, profiles, score tables and
// registry-style values. Every value lives in one preferences file,
// $XDG_CONFIG_HOME/GABLEWOOD2/preferences (default ~/.config/...), under the
// key "section:key"; the file name a caller passes is ignored, so every
// section of every named file shares the one store. Registry values are
// stored the same way, with the registry folder path as the section.
//
// File format: UTF-8 text, one "section:key=value" line per value, sorted by
// key. Keys and values are escaped: "\\" for a backslash, "\n" and "\r" for
// line breaks, "\xHH" for other control bytes, for '=' inside a key and for
// bytes that are not valid UTF-8. Every write replaces the file atomically
// (temporary file flushed, then renamed, then its folder flushed), so a
// failed write leaves the old file whole, and a write that succeeded stays
// on disk before anything written after it.
//
// A file that cannot be read (a folder in its place, no permission, larger
// than the reader takes, its folder not a folder, nothing in it the program
// knows, a file this program's writer cannot have left: empty, cut short)
// is never written over:
// writes fail until the game has told the player and kept it aside
// (Profile_KeepAside). No write makes a file larger than the reader takes:
// the largest values it does not set itself are left out instead, and the
// file as it was is kept beside it ("preferences.oversized").
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

// Copies the stored value into buffer when it exists, cut to size - 1 bytes
// (never inside a UTF-8 character); otherwise the default, cut the same way.
// Returns the length of the text in the buffer.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, DWORD size,
                              LPCSTR file);
// The stored value when it is a decimal integer, otherwise the default.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT def, LPCSTR file);
// Stores the value and writes the file at once: 1 on success, 0 when the file
// could not be written (the stored value is then unchanged). A null value
// removes the key; a null section or key stores nothing and returns 1.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
// Writes the value as its decimal text ("%i").
BOOL WritePrivateProfileInt(LPCSTR section, LPCSTR key, INT value, LPCSTR file);

// Whether a value is stored under section and key.
BOOL Profile_Exists(LPCSTR section, LPCSTR key);
// The keys stored under the section, in their order in the file.
std::vector<std::string> Profile_KeysOf(LPCSTR section);

// One operation's writes in one replacement of the file: between
// Profile_BeginBatch and the matching Profile_EndBatch (batches nest) every
// write only changes the stored values; the outermost end writes the file
// once. Profile_EndBatch answers 0 when that write failed (the file is then
// unchanged and the values of the batch are dropped).
void Profile_BeginBatch();
BOOL Profile_EndBatch();
// Holds a batch for the life of a scope.
class CProfileBatch {
 public:
  CProfileBatch() { Profile_BeginBatch(); }
  ~CProfileBatch() { Profile_EndBatch(); }
  CProfileBatch(const CProfileBatch&) = delete;
  CProfileBatch& operator=(const CProfileBatch&) = delete;
};

// The path of the preferences file now in use (follows XDG_CONFIG_HOME).
std::string Profile_GetPreferencesPath();

// 0 when the preferences file can be used (read, or not there yet);
// otherwise why not, as an errno value (EISDIR a folder in its place, EFBIG
// larger than the reader takes, ENOTDIR its folder is not a folder, EACCES
// ...).
int Profile_GetProblem();
// The errno value of the last write that failed (0: none yet).
int Profile_GetLastWriteError();
// Whether the file can be written now: its folders are made and a temporary
// file as large as the next write is written, flushed and removed beside it,
// as a write does; the file itself is left as it is. 0, or why not (an errno
// value: the problem of a file that cannot be used, no room, no permission,
// a name too long for the system ...).
int Profile_TestWrite();
// Moves the unusable file (or the file that stands where its folder should
// be) aside to a new name beside it ("preferences.unreadable", ...), so that
// the game can start afresh without losing it; *pKeptAs receives the new
// name. True when the store can now be written.
BOOL Profile_KeepAside(std::string* pKeptAs);
// The largest file read or written, in bytes (tests make it small; 0 puts
// back the default of 64 MB).
void Profile_SetMaxFileSize(long long nBytes);
// Whether a key ("section:key") is one the program keeps. Once set, a file
// that holds something but no such key is not this program's preferences:
// it is unusable (EILSEQ) like a file that cannot be read, and is never
// written over. Null: every file is read as it stands.
typedef bool (*Profile_KnownKeyFn)(const std::string& key);
void Profile_SetKnownKeyTest(Profile_KnownKeyFn pfnKnownKey);
struct CProfileData;
// Whether the values read are a whole file as the program writes it: 0 when
// they are, otherwise why not (an errno value). Once set, a file the writer
// cannot have left is unusable like one that cannot be read, and is never
// written over: an empty one (ENODATA; the writer removes the file rather
// than leave it empty), one whose last line has no line break (cut in the
// middle of a line, EBADMSG; the writer ends every line), one that opens
// with the writer's first line and does not end with its closing line (cut
// at the end of a line, EBADMSG), and one the test finds wanting (its
// answer). Null: every file is read as it stands.
typedef int (*Profile_WholeFileFn)(const CProfileData& data);
void Profile_SetWholeFileTest(Profile_WholeFileFn pfnWholeFile);
// A short piece of text read from the file, fit for a message: at most 40
// bytes, every byte that is not printable ASCII escaped ("\xHH"), "..."
// when cut.
std::string Profile_Excerpt(const std::string& text);
// The call that writes the file's bytes, write() unless a test puts another
// in (null puts write() back).
typedef ssize_t (*Profile_WriteFn)(int fd, const void* pData, size_t nBytes);
void Profile_SetWriteFunction(Profile_WriteFn pfnWrite);

// Parsing and writing the preferences text, exposed for tests and the fuzzer.
// Parse never fails: lines it cannot read are kept aside in otherLines so
// that a later write does not lose them. Serialise opens the text with a
// first line that announces a closing line and ends it with that closing
// line (neither is a value); Parse notes both, so that a file cut at the end
// of a line is told from a whole one. Files without the first line (older
// ones) are read as they stand.
struct CProfileData {
  std::map<std::string, std::string> values;  // "section:key" -> value
  std::vector<std::string> otherLines;
  bool bAnnounced = false;  // the text holds the first line
  bool bClosed = false;     // its last line is the closing line
  void Parse(const std::string& text);
  std::string Serialise() const;
};
