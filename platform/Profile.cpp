#include "platform/Profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "platform/FileKeep.h"
#include "platform/InstanceLock.h"

namespace {

// Preferences files larger than this are not ours: they are neither read nor
// replaced, and no write makes one.
const off_t kDefaultMaxFileSize = 64 * 1024 * 1024;
off_t s_nMaxFileSize = kDefaultMaxFileSize;

// The temporary file of a write is the file's name, this mark and the pid.
const char kTempMark[] = ".tmp-";

// The system call that writes the file's bytes (tests put another in).
Profile_WriteFn s_pfnWrite = write;

// Whether a key is one the program keeps (null: every key is).
Profile_KnownKeyFn s_pfnKnownKey = nullptr;
// Whether the values read are a whole file (null: every file is).
Profile_WholeFileFn s_pfnWholeFile = nullptr;

// The longest piece of a file's contents a message quotes.
const size_t kExcerptBytes = 40;

// Every file the writer leaves opens with the first line and ends with the
// closing line, so that a file cut at the end of any line is told from a
// whole one: a file that opens so and does not end so was cut. Both are
// "key=value" lines whose keys sort before and after every other key, so
// that an older writer, which keeps them as values and writes its values
// sorted, leaves the closing line last too. Files of older writers have
// neither and are read as they stand.
const char kFirstKey[] = "!Preferences:Version";
const char kFirstLine[] = "!Preferences:Version=2";
const char kClosingKey[] = "~Preferences:End";
const char kClosingLine[] = "~Preferences:End=1";

bool IsValidUtf8(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      i++;
      continue;
    }
    size_t extra;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (i + extra >= n) return false;
    for (size_t k = 1; k <= extra; k++) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if (k == 1 ? (d < lo || d > hi) : ((d & 0xC0) != 0x80)) return false;
    }
    i += extra + 1;
  }
  return true;
}

std::string Escape(const std::string& s, bool bKey) {
  static const char kHex[] = "0123456789ABCDEF";
  bool bRawHigh = IsValidUtf8(s);
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && !bRawHigh) || (bKey && c == '=')) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Unknown or broken escapes are kept as they stand.
std::string Unescape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); i++) {
    char c = s[i];
    if (c != '\\' || i + 1 >= s.size()) {
      out += c;
      continue;
    }
    char e = s[i + 1];
    if (e == '\\') {
      out += '\\';
      i++;
    } else if (e == 'n') {
      out += '\n';
      i++;
    } else if (e == 'r') {
      out += '\r';
      i++;
    } else if (e == 'x' && i + 3 < s.size()) {
      int hi = HexDigit(s[i + 2]);
      int lo = HexDigit(s[i + 3]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 3;
      } else {
        out += c;
      }
    } else {
      out += c;
    }
  }
  return out;
}

std::string MakeKey(LPCSTR section, LPCSTR key) { return std::string(section) + ":" + key; }

struct CProfileStore {
  std::mutex lock;
  CProfileData data;
  std::string sPath;  // file the cache was read from
  bool bLoaded = false;
  bool bUsable = false;  // the file could be read (or does not exist yet)
  int nProblem = 0;      // when not usable, why (an errno value)
  int nLastWriteError = 0;
  struct stat st {};
  bool bExists = false;
  // Open batches (Profile_BeginBatch) and whether one holds unwritten values.
  int nBatchDepth = 0;
  bool bDirty = false;
  // The keys the open batch wrote.
  std::set<std::string> batchKeys;
  // Folders whose leftover temporary files were already looked at.
  std::vector<std::string> aryCleaned;
};

CProfileStore& Store() {
  static CProfileStore s_store;
  return s_store;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// False with errno set when the file cannot be read whole.
bool ReadWholeFile(const std::string& path, std::string& text) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  size_t n;
  int err = 0;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
    text.append(buf, n);
    if (text.size() > static_cast<size_t>(s_nMaxFileSize)) {
      err = EFBIG;
      break;
    }
  }
  if (!err && ferror(f)) err = errno ? errno : EIO;
  fclose(f);
  errno = err;
  return err == 0;
}

// Brings the cache in line with the file on disk. Called with the lock held.
void RemoveLeftoverTemporaryFiles(CProfileStore& s, const std::string& path);

// False when the text holds something but none of it is a value the
// program knows.
bool HoldsAKnownKey(const CProfileData& data, const std::string& text) {
  if (!s_pfnKnownKey || text.find_first_not_of(" \t\r\n") == std::string::npos) return true;
  // The writer's first line, or the beginning of it: a file of ours, cut.
  const std::string first = kFirstLine;
  if (data.bAnnounced || (text.size() <= first.size() && first.compare(0, text.size(), text) == 0)) return true;
  for (const auto& kv : data.values)
    if (s_pfnKnownKey(kv.first)) return true;
  return false;
}

// 0 when the text is a whole file as the writer leaves it (see
// Profile_SetWholeFileTest), otherwise why not.
int WhyNotWhole(const CProfileData& data, const std::string& text) {
  if (!s_pfnWholeFile) return 0;
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return ENODATA;
  if (text.back() != '\n') return EBADMSG;
  // Cut at the end of a line before the closing line.
  if (data.bAnnounced && !data.bClosed) return EBADMSG;
  return s_pfnWholeFile(data);
}

void Refresh(CProfileStore& s) {
  // Values of an open batch are not on disk yet: the cache is the truth.
  if (s.bDirty) return;
  std::string path = Profile_GetPreferencesPath();
  RemoveLeftoverTemporaryFiles(s, path);
  struct stat st {};
  bool bExists = !path.empty() && stat(path.c_str(), &st) == 0;
  int nStatErr = bExists ? 0 : errno;
  if (s.bLoaded && path == s.sPath && bExists == s.bExists && (!bExists || SameFile(st, s.st)))
    return;
  s.sPath = path;
  s.bLoaded = true;
  s.bExists = bExists;
  s.st = st;
  s.data = CProfileData();
  s.nProblem = 0;
  if (path.empty()) {
    s.nProblem = ENOENT;
  } else if (!bExists) {
    if (nStatErr != ENOENT) s.nProblem = nStatErr;
  } else if (!S_ISREG(st.st_mode) || st.st_size > s_nMaxFileSize) {
    fprintf(stderr, "Preferences: %s is not a readable preferences file\n", path.c_str());
    s.nProblem = S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? EFBIG : EINVAL;
  } else {
    std::string text;
    if (ReadWholeFile(path, text)) {
      s.data.Parse(text);
      if (!HoldsAKnownKey(s.data, text)) {
        // Not this program's preferences: nothing in it would be read, and
        // a rewrite would only carry its bytes along, escaped.
        fprintf(stderr, "Preferences: %s holds no setting of this program\n", path.c_str());
        s.data = CProfileData();
        s.nProblem = EILSEQ;
      } else if (const int nWhy = WhyNotWhole(s.data, text)) {
        // Empty or cut short: what it lacks would be written over as if
        // it had never been there.
        fprintf(stderr, "Preferences: %s is not whole (%s)\n", path.c_str(), strerror(nWhy));
        s.data = CProfileData();
        s.nProblem = nWhy;
      }
    } else {
      s.nProblem = errno ? errno : EIO;
      fprintf(stderr, "Preferences: cannot read %s\n", path.c_str());
    }
  }
  s.bUsable = s.nProblem == 0;
}

bool MakeProfileFolders(const std::string& path) {
  // Every folder above the file, created as needed.
  for (size_t pos = 1; (pos = path.find('/', pos)) != std::string::npos; pos++) {
    std::string dir = path.substr(0, pos);
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Writes the whole text to the open file, flushes and closes it: 0, or why
// it failed (an errno value).
int WriteAndClose(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  int err = 0;
  while (left > 0) {
    const ssize_t n = s_pfnWrite(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Nothing written and no reason given: trying again would never end.
      err = n < 0 ? errno : EIO;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (!err && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && !err) err = errno;
  return err;
}

// False with errno set when the file was not replaced. Nothing to write
// removes the file: an empty file is never left, the reader takes it for
// one cut short.
bool WriteAtomically(const std::string& path, const std::string& text) {
  // A copy of the game (a fork) never writes the player's preferences.
  if (CInstanceLock::IsForkedCopy()) {
    errno = EPERM;
    return false;
  }
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return false;
    errno = 0;
    return true;
  }
  if (!MakeProfileFolders(path)) return false;
  std::string tmp = path + kTempMark + std::to_string(getpid());
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  int err = WriteAndClose(fd, text);
  if (!err && rename(tmp.c_str(), path.c_str()) != 0) err = errno;
  if (err) unlink(tmp.c_str());
  // The new name flushed too: a file written after this one (a saved game
  // that goes with it) never reaches the disk before it.
  if (!err) FileKeep_SyncFolderOf(path);
  errno = err;
  return err == 0;
}

// Writes text to the temporary file of path as a write does, flushes it and
// removes it again: 0, or why it could not be written (an errno value).
int TryTemporaryFile(const std::string& path, const std::string& text) {
  if (CInstanceLock::IsForkedCopy()) return EPERM;
  if (!MakeProfileFolders(path)) return errno ? errno : EIO;
  const std::string tmp = path + kTempMark + std::to_string(getpid());
  const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return errno ? errno : EIO;
  const int err = WriteAndClose(fd, text);
  unlink(tmp.c_str());
  return err;
}

// The text of the values as the file holds it. When that would pass the
// size the reader takes, the largest values and lines that the write does not
// set itself (keysNow) are left out of it (and of the values) until it fits,
// and the file as it was is kept beside it under a second name, so that
// nothing is lost. False (errno EFBIG) when even that does not fit, or when
// the old file cannot be kept.
bool FitUnderTheCap(const std::string& path, const std::set<std::string>& keysNow, CProfileData& data,
                    std::string& text) {
  text = data.Serialise();
  if (text.size() <= static_cast<size_t>(s_nMaxFileSize)) return true;
  struct Item {
    size_t nBytes;
    bool bLine;
    std::string key;
    size_t nLine;
  };
  std::vector<Item> items;
  for (const auto& kv : data.values)
    if (!keysNow.count(kv.first))
      items.push_back({Escape(kv.first, true).size() + Escape(kv.second, false).size() + 2, false, kv.first, 0});
  for (size_t i = 0; i < data.otherLines.size(); i++)
    items.push_back({data.otherLines[i].size() + 1, true, std::string(), i});
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.nBytes > b.nBytes; });
  size_t total = text.size();
  std::vector<const Item*> out;
  for (const Item& item : items) {
    if (total <= static_cast<size_t>(s_nMaxFileSize)) break;
    total -= item.nBytes;
    out.push_back(&item);
  }
  if (total > static_cast<size_t>(s_nMaxFileSize)) {
    fprintf(stderr, "Preferences: not written, the values written now alone pass %lld bytes\n",
            static_cast<long long>(s_nMaxFileSize));
    errno = EFBIG;
    return false;
  }
  std::string kept;
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && !FileKeep_LinkAside(path, "oversized", &kept)) {
    fprintf(stderr, "Preferences: not written, %s would pass %lld bytes and cannot be kept as it is\n",
            path.c_str(), static_cast<long long>(s_nMaxFileSize));
    errno = EFBIG;
    return false;
  }
  std::vector<size_t> lines;
  for (const Item* item : out) {
    if (item->bLine) {
      lines.push_back(item->nLine);
      fprintf(stderr, "Preferences: a line of %zu bytes left out of %s\n", item->nBytes, path.c_str());
    } else {
      fprintf(stderr, "Preferences: %s (%zu bytes) left out of %s\n", Profile_Excerpt(item->key).c_str(),
              item->nBytes, path.c_str());
      data.values.erase(item->key);
    }
  }
  std::sort(lines.rbegin(), lines.rend());
  for (size_t i : lines) data.otherLines.erase(data.otherLines.begin() + static_cast<long>(i));
  if (!kept.empty()) fprintf(stderr, "Preferences: the file as it was is kept as %s\n", kept.c_str());
  text = data.Serialise();
  return true;
}

// Writes the values to the file (FitUnderTheCap first); false with errno set
// when the file was not replaced.
bool WriteValues(const std::string& path, const std::set<std::string>& keysNow, CProfileData& data) {
  std::string text;
  return FitUnderTheCap(path, keysNow, data, text) && WriteAtomically(path, text);
}

// A write killed between creating its temporary file and the rename leaves
// "preferences.tmp-<pid>" behind. Once per folder, such files of processes
// that no longer run are removed (a live writer's file is left alone).
void RemoveLeftoverTemporaryFiles(CProfileStore& s, const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return;
  std::string dir = path.substr(0, slash);
  for (const std::string& done : s.aryCleaned)
    if (done == dir) return;
  s.aryCleaned.push_back(dir);
  std::string prefix = path.substr(slash + 1) + kTempMark;
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (struct dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
      continue;
    pid_t pid = static_cast<pid_t>(atol(digits.c_str()));
    if (pid == getpid() || (pid > 0 && kill(pid, 0) == 0) || (pid > 0 && errno == EPERM)) continue;
    std::string full = dir + "/" + name;
    if (unlink(full.c_str()) == 0)
      fprintf(stderr, "Preferences: removed %s, left by an interrupted write\n", full.c_str());
  }
  closedir(d);
}

// Writes the cache to the file. Called with the lock held.
bool Flush(CProfileStore& s) {
  if (!WriteValues(s.sPath, s.batchKeys, s.data)) {
    s.nLastWriteError = errno;
    fprintf(stderr, "Preferences: cannot write %s (%s)\n", s.sPath.c_str(), strerror(s.nLastWriteError));
    return false;
  }
  s.bDirty = false;
  s.bExists = stat(s.sPath.c_str(), &s.st) == 0;
  return true;
}

// The length of text cut to at most maxBytes, never inside a UTF-8 character.
size_t CutLength(const char* text, size_t len, size_t maxBytes) {
  if (len <= maxBytes) return len;
  size_t n = maxBytes;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) n--;
  return n;
}

bool ParseInt(const std::string& s, long& out) {
  const char* p = s.c_str();
  char* end = nullptr;
  errno = 0;
  long v = strtol(p, &end, 10);
  if (end == p || errno == ERANGE) return false;
  while (*end == ' ' || *end == '\t') end++;
  if (*end != '\0' || v < INT_MIN || v > static_cast<long>(UINT_MAX)) return false;
  out = v;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------

void CProfileData::Parse(const std::string& text) {
  bAnnounced = false;
  bClosed = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    size_t end = nl == std::string::npos ? text.size() : nl;
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) {
      otherLines.push_back(line);
      bClosed = false;
      continue;
    }
    std::string key = Unescape(line.substr(0, eq));
    // The first and the closing line are the file's, not values.
    bClosed = key == kClosingKey;
    if (key == kFirstKey) {
      bAnnounced = true;
    } else if (!bClosed) {
      values[std::move(key)] = Unescape(line.substr(eq + 1));
    }
  }
}

std::string CProfileData::Serialise() const {
  std::string out;
  // Nothing to hold: no file at all (the writer never leaves an empty one).
  if (otherLines.empty() && values.empty()) return out;
  out += kFirstLine;
  out += '\n';
  for (const std::string& line : otherLines) {
    out += line;
    out += '\n';
  }
  for (const auto& kv : values) {
    out += Escape(kv.first, true);
    out += '=';
    out += Escape(kv.second, false);
    out += '\n';
  }
  out += kClosingLine;
  out += '\n';
  return out;
}

std::string Profile_GetPreferencesPath() {
  std::string base;
  const char* xdg = getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = getenv("HOME");
    if (!home || home[0] != '/') return std::string();
    base = std::string(home) + "/.config";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/GABLEWOOD2/preferences";
}

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buffer, DWORD size,
                              LPCSTR /*file*/) {
  if (!buffer || size == 0) return 0;
  if (!def) def = "";
  if (section && key) {
    CProfileStore& s = Store();
    std::lock_guard<std::mutex> guard(s.lock);
    Refresh(s);
    auto it = s.data.values.find(MakeKey(section, key));
    if (it != s.data.values.end()) {
      // A value longer than the buffer is cut (never inside a UTF-8
      // character), not replaced by the default.
      size_t n = CutLength(it->second.data(), it->second.size(), size - 1);
      memcpy(buffer, it->second.data(), n);
      buffer[n] = '\0';
      return static_cast<DWORD>(strlen(buffer));
    }
  }
  size_t n = CutLength(def, strlen(def), size - 1);
  memmove(buffer, def, n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT def, LPCSTR /*file*/) {
  if (!section || !key) return static_cast<UINT>(def);
  CProfileStore& s = Store();
  std::lock_guard<std::mutex> guard(s.lock);
  Refresh(s);
  auto it = s.data.values.find(MakeKey(section, key));
  long v;
  if (it == s.data.values.end() || !ParseInt(it->second, v)) return static_cast<UINT>(def);
  return static_cast<UINT>(v);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR /*file*/) {
  if (!section || !key) return 1;
  CProfileStore& s = Store();
  std::lock_guard<std::mutex> guard(s.lock);
  Refresh(s);
  if (!s.bUsable) {
    // Never replace a file we could not read: its contents would be lost.
    fprintf(stderr, "Preferences: not writing %s:%s, the preferences file is unusable\n", section,
            key);
    s.nLastWriteError = s.nProblem;
    return 0;
  }
  std::string k = MakeKey(section, key);
  // A value that is stored already changes nothing: the file stays.
  auto it = s.data.values.find(k);
  if (value ? (it != s.data.values.end() && it->second == value) : it == s.data.values.end()) return 1;
  if (s.nBatchDepth > 0) {
    // Kept until the batch ends, then written with the rest.
    if (value)
      s.data.values[k] = value;
    else
      s.data.values.erase(k);
    s.batchKeys.insert(k);
    s.bDirty = true;
    return 1;
  }
  CProfileData next = s.data;
  if (value)
    next.values[k] = value;
  else
    next.values.erase(k);
  if (!WriteValues(s.sPath, {k}, next)) {
    s.nLastWriteError = errno;
    fprintf(stderr, "Preferences: cannot write %s (%s)\n", s.sPath.c_str(), strerror(s.nLastWriteError));
    return 0;
  }
  s.data = std::move(next);
  s.bExists = stat(s.sPath.c_str(), &s.st) == 0;
  return 1;
}

BOOL Profile_Exists(LPCSTR section, LPCSTR key) {
  if (!section || !key) return 0;
  CProfileStore& s = Store();
  std::lock_guard<std::mutex> guard(s.lock);
  Refresh(s);
  return s.data.values.count(MakeKey(section, key)) ? 1 : 0;
}

std::vector<std::string> Profile_KeysOf(LPCSTR section) {
  std::vector<std::string> keys;
  if (!section) return keys;
  CProfileStore& s = Store();
  std::lock_guard<std::mutex> guard(s.lock);
  Refresh(s);
  const std::string head = MakeKey(section, "");
  for (auto it = s.data.values.lower_bound(head);
       it != s.data.values.end() && it->first.compare(0, head.size(), head) == 0; ++it)
    keys.push_back(it->first.substr(head.size()));
  return keys;
}

void Profile_BeginBatch() {
  CProfileStore& s = Store();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.nBatchDepth == 0) Refresh(s);
  s.nBatchDepth++;
}

BOOL Profile_EndBatch() {
  CProfileStore& s = Store();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.nBatchDepth <= 0) return 1;
  if (--s.nBatchDepth > 0) return 1;
  const bool bDirty = s.bDirty;
  const bool bWritten = !bDirty || Flush(s);
  s.batchKeys.clear();
  if (bWritten) return 1;
  // The file stays as it was; so does what the next read sees.
  s.bDirty = false;
  s.bLoaded = false;
  return 0;
}

int Profile_GetProblem() {
  CProfileStore& s = Store();
  std::lock_guard<std::mutex> guard(s.lock);
  Refresh(s);
  return s.nProblem;
}

int Profile_GetLastWriteError() {
  CProfileStore& s = Store();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.nLastWriteError;
}

BOOL Profile_KeepAside(std::string* pKeptAs) {
  CProfileStore& s = Store();
  std::lock_guard<std::mutex> guard(s.lock);
  Refresh(s);
  if (s.bUsable) return 0;
  // What is in the way: the file itself, or (ENOTDIR) the game's folder
  // above it, which is not a folder.
  std::string path = s.sPath;
  if (path.empty()) return 0;
  if (s.nProblem == ENOTDIR) path = path.substr(0, path.rfind('/'));
  std::string kept;
  if (!FileKeep_MoveAside(path, "unreadable", &kept)) {
    fprintf(stderr, "Preferences: %s cannot be kept aside (%s)\n", path.c_str(), strerror(errno));
    return 0;
  }
  fprintf(stderr, "Preferences: %s could not be read and is kept as %s\n", path.c_str(), kept.c_str());
  if (pKeptAs) *pKeptAs = kept;
  s.bLoaded = false;
  Refresh(s);
  return s.bUsable ? 1 : 0;
}

int Profile_TestWrite() {
  CProfileStore& s = Store();
  std::lock_guard<std::mutex> guard(s.lock);
  Refresh(s);
  if (!s.bUsable) return s.nProblem;
  if (s.sPath.empty()) return ENOENT;
  // As many bytes as the next write puts down, and at least a line.
  std::string text = s.data.Serialise();
  if (text.empty()) text = "\n";
  const int err = TryTemporaryFile(s.sPath, text);
  if (err) fprintf(stderr, "Preferences: %s cannot be written (%s)\n", s.sPath.c_str(), strerror(err));
  return err;
}

void Profile_SetMaxFileSize(long long nBytes) {
  CProfileStore& s = Store();
  std::lock_guard<std::mutex> guard(s.lock);
  s_nMaxFileSize = nBytes > 0 ? static_cast<off_t>(nBytes) : kDefaultMaxFileSize;
  s.bLoaded = false;
}

void Profile_SetKnownKeyTest(Profile_KnownKeyFn pfnKnownKey) {
  CProfileStore& s = Store();
  std::lock_guard<std::mutex> guard(s.lock);
  s_pfnKnownKey = pfnKnownKey;
  s.bLoaded = false;
}

void Profile_SetWholeFileTest(Profile_WholeFileFn pfnWholeFile) {
  CProfileStore& s = Store();
  std::lock_guard<std::mutex> guard(s.lock);
  s_pfnWholeFile = pfnWholeFile;
  s.bLoaded = false;
}

std::string Profile_Excerpt(const std::string& text) {
  const size_t n = std::min(text.size(), kExcerptBytes);
  // Every byte that is not printable ASCII is shown as its escape.
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < n; i++) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c >= 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (n < text.size()) out += "...";
  return out;
}

void Profile_SetWriteFunction(Profile_WriteFn pfnWrite) {
  CProfileStore& s = Store();
  std::lock_guard<std::mutex> guard(s.lock);
  s_pfnWrite = pfnWrite ? pfnWrite : write;
}

BOOL WritePrivateProfileInt(LPCSTR section, LPCSTR key, INT value, LPCSTR file) {
  char text[16];
  snprintf(text, sizeof text, "%i", value);
  return WritePrivateProfileString(section, key, text, file);
}
