/*
 * Implements CFile on a C stdio stream, which is open only while m_pStream is non-null. Also
 * implements CFileFind, which reads a whole folder listing in FindFile and then steps through it
 * with FindNextFile. Each step copies one name into m_szName and tests it against the saved
 * pattern. The name and path getters and IsDirectory all work on that current entry.
 */
#include "platform/mfc/File.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>

// ---------------------------------------------------------------------------
// CFile

CFile::CFile() : m_pStream(nullptr) {}

CFile::~CFile() { Close(); }

BOOL CFile::Open(const char* pszPath, unsigned long nFlags, void*) {
  Close();
  // The path is kept even when opening fails, so GetFileName returns what was asked for; a null
  // path becomes the empty string.
  m_sPath = pszPath;
  if (!pszPath || !*pszPath) return 0;
  const char* mode;
  // Examples: modeRead gives "rb" and modeWrite|modeCreate gives "wb". modeWrite alone, or with
  // modeNoTruncate, gives "r+b", which keeps the contents but needs the file to exist.
  if (!(nFlags & modeWrite))
    mode = "rb";
  else if (nFlags & modeCreate && !(nFlags & modeNoTruncate))
    mode = "wb";
  else
    mode = "r+b";
  m_pStream = fopen(pszPath, mode);
  // With modeCreate and modeNoTruncate, "r+b" fails on a missing file, and the retry with "w+b"
  // creates it; truncating loses nothing because the file was absent.
  if (!m_pStream && (nFlags & modeWrite) && (nFlags & modeCreate) && errno == ENOENT)
    m_pStream = fopen(pszPath, "w+b");  // create with keep-contents: a new file
  if (m_pStream) {
    struct stat st;
    // fopen can succeed on a directory, so a directory, or a stream that fstat cannot examine, is
    // closed and Open reports 0.
    if (fstat(fileno(m_pStream), &st) != 0 || S_ISDIR(st.st_mode)) Close();
  }
  return m_pStream ? 1 : 0;
}

long CFile::Seek(long lOffset, unsigned long nFrom) {
  if (!m_pStream || nFrom > end) return -1;
  int whence = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : SEEK_END;
  if (fseeko(m_pStream, static_cast<off_t>(lOffset), whence) != 0) return -1;
  return GetPosition();
}

long CFile::GetPosition() {
  if (!m_pStream) return -1;
  return static_cast<long>(ftello(m_pStream));
}

unsigned long CFile::GetLength() {
  if (!m_pStream) return 0;
  off_t here = ftello(m_pStream);
  // The position is saved before the seek to the end and restored after it; a stream whose
  // position cannot be read reports length 0.
  if (here < 0 || fseeko(m_pStream, 0, SEEK_END) != 0) return 0;
  off_t len = ftello(m_pStream);
  fseeko(m_pStream, here, SEEK_SET);
  return len < 0 ? 0 : static_cast<unsigned long>(len);
}

unsigned long CFile::Read(void* pBuf, unsigned long nCount) {
  if (!m_pStream || !pBuf) return 0;
  return static_cast<unsigned long>(fread(pBuf, 1, nCount, m_pStream));
}

long CFile::Write(const void* pBuf, unsigned long nCount) {
  if (!m_pStream) return -1;
  if (!pBuf || nCount == 0) return 0;
  return static_cast<long>(fwrite(pBuf, 1, nCount, m_pStream));
}

CString CFile::GetFileName() { return m_sPath; }

void CFile::Close() {
  if (m_pStream) {
    fclose(m_pStream);
    m_pStream = nullptr;
  }
}

// ---------------------------------------------------------------------------
// CFileFind

CFileFind::CFileFind() : m_nIndex(-1), m_nCount(0) {
  m_szName[0] = '\0';
  m_szPattern[0] = '\0';
}

BOOL CFileFind::FindFile(const char* pszPath) {
  m_nIndex = -1;
  m_nCount = 0;
  m_aEntries.clear();
  m_sFolder.clear();
  m_szName[0] = '\0';
  m_szPattern[0] = '\0';
  if (!pszPath) return 0;
  const char* slash = strrchr(pszPath, '/');
  // A folder part is required: a path with no '/' or only a leading one, such as "/x", is refused.
  if (!slash || slash == pszPath) return 0;
  const char* pattern = slash + 1;
  if (strlen(pattern) > kMaxPattern) return 0;

  std::string folder(pszPath, static_cast<size_t>(slash - pszPath) + 1);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  while (struct dirent* ent = readdir(dir)) {
    if (!strcmp(ent->d_name, ".") || !strcmp(ent->d_name, "..")) continue;
    m_aEntries.push_back(ent->d_name);
    if (m_aEntries.size() >= SHRT_MAX) break;  // the index is 16 bits
  }
  closedir(dir);
  if (m_aEntries.empty()) return 0;
  m_sFolder = folder;
  m_nCount = static_cast<int>(m_aEntries.size());
  memcpy(m_szPattern, pattern, strlen(pattern) + 1);
  return 1;
}

BOOL CFileFind::FindNextFile() {
  // m_nIndex starts at -1, so the first call looks at entry 0, and each later call resumes after
  // the entry it last stopped on.
  while (m_nIndex < m_nCount - 1) {
    m_nIndex++;
    m_szName[0] = '\0';
    const std::string& name = m_aEntries[static_cast<size_t>(m_nIndex)];
    if (name.empty() || name.size() > kMaxName) continue;  // does not fit: skipped
    memcpy(m_szName, name.c_str(), name.size() + 1);
    if (CheckWildcardFit(m_szName, m_szPattern)) return 1;
  }
  return 0;
}

char* CFileFind::GetFileName(char* pszBuffer) {
  if (pszBuffer) memcpy(pszBuffer, m_szName, strlen(m_szName) + 1);
  return pszBuffer;
}

BOOL CFileFind::IsDirectory() {
  if (m_nIndex < 0 || !m_szName[0]) return 0;
  struct stat st;
  std::string path = m_sFolder + m_szName;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

char* CFileFind::GetFilePath(char* pszBuffer, short nSize) {
  if (!pszBuffer || nSize <= 0) return pszBuffer;
  std::string path = m_sFolder + m_szName;
  size_t n = path.size();
  // Example: nSize 5 and the path "/a/bcd" give "/a/b", four bytes and the terminator.
  if (n > static_cast<size_t>(nSize) - 1) n = static_cast<size_t>(nSize) - 1;
  memcpy(pszBuffer, path.c_str(), n);
  pszBuffer[n] = '\0';
  return pszBuffer;
}

CString CFileFind::GetFilePath() {
  char buf[1024];
  return CString(GetFilePath(buf, sizeof buf));
}

BOOL CFileFind::CheckWildcardFit(const char* pszName, const char* pszPattern) {
  if (!pszName || !pszPattern) return 0;
  size_t n = 0, p = 0;
  while (pszName[n]) {
    if (pszName[n] == pszPattern[p]) {
      n++;
      p++;
    } else if (pszPattern[p] != '*') {
      return 0;
    } else {
      // Example: name "ab.txt" with pattern "*.txt". The '*' takes 'a' and 'b'. The '.' equals the
      // character after '*', so both indexes move past it and the rest compares exactly.
      if (pszName[n] == pszPattern[p + 1]) p += 2;
      n++;
    }
  }
  const char* rest = pszPattern + p;
  // A leftover "*" or "*.*" still matches, so "readme" fits "*.*" although it has no dot.
  return !rest[0] || !strcmp(rest, "*") || !strncmp(rest, "*.*", 3);
}
