#include "lib/std/ZepLog.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cstdarg>
#include <cstring>
#include <new>
#include <string>

#include "lib/std/ZepStringUtils.h"
#include "platform/Paths.h"

std::recursive_mutex& Zep_GetGlobalCriticalSection() {
  static std::recursive_mutex s_Critical;
  return s_Critical;
}

void ZepThreadBeginCritical() { Zep_GetGlobalCriticalSection().lock(); }

void ZepThreadEndCritical() { Zep_GetGlobalCriticalSection().unlock(); }

namespace {

// The log opened to append, made for its user alone when it is new (it
// lies among the player's files).
FILE* OpenToAppend(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  FILE* pFile = fdopen(fd, "a+");
  if (!pFile) close(fd);
  return pFile;
}

}  // namespace

CZepLog::CZepLog()
    : m_bInitialized(false), m_pFile(nullptr), m_bFlushByReopen(false), m_bKeepEcho(false), m_pEcho(nullptr) {}

CZepLog::~CZepLog() { Term(); }

bool CZepLog::Init(const char* path, bool flushByReopen, bool keepEcho) {
  if (m_bInitialized) return false;
  // The game names its log by a bare file name; the log lives in the
  // game's data folder, not in whatever folder the program was started from.
  char sFolder[PATH_MAX] = "";
  m_sPath = path ? path : "";
  if (path && path[0] && !strchr(path, '/') && GetDataFolderPath(sFolder, sizeof(sFolder)))
    m_sPath = sFolder + m_sPath;
  m_bFlushByReopen = flushByReopen;
  m_bKeepEcho = keepEcho;
  if (keepEcho) {
    m_pEcho = new (std::nothrow) char[ECHO_SIZE];
    if (m_pEcho) m_pEcho[0] = 0;
  }
  m_pFile = m_sPath.empty() ? nullptr : OpenToAppend(m_sPath);
  if (m_pFile) fseek(m_pFile, 0, SEEK_END);
  m_bFull = false;
  m_bInitialized = true;
  return true;
}

bool CZepLog::HasRoomFor(size_t nLen) {
  if (m_nMaxSize <= 0 || !m_pFile) return true;
  if (m_bFull) return false;
  const long nAt = ftell(m_pFile);
  if (nAt < 0 || nAt + (long)nLen <= m_nMaxSize) return true;
  m_bFull = true;
  static const char kFull[] = "The log is full: later lines are left out.\n";
  fwrite(kFull, 1, sizeof(kFull) - 1, m_pFile);
  fflush(m_pFile);
  return false;
}

void CZepLog::Term() {
  if (!m_bInitialized) return;
  m_bInitialized = false;
  if (m_pFile) fclose(m_pFile);
  m_pFile = nullptr;
  delete[] m_pEcho;
  m_pEcho = nullptr;
}

bool CZepLog::printf(const char* format, ...) {
  if (!m_bInitialized || !format) return false;
  // Format once into a buffer that fits the whole text.
  va_list args;
  va_start(args, format);
  va_list argsCopy;
  va_copy(argsCopy, args);
  char sSmall[1024];
  int nLen = vsnprintf(sSmall, sizeof(sSmall), format, args);
  va_end(args);
  std::string sBig;
  const char* pText = sSmall;
  if (nLen >= (int)sizeof(sSmall)) {
    sBig.resize((size_t)nLen + 1);
    vsnprintf(&sBig[0], sBig.size(), format, argsCopy);
    pText = sBig.c_str();
  }
  va_end(argsCopy);
  if (nLen < 0) return false;

  std::lock_guard<std::recursive_mutex> lock(Zep_GetGlobalCriticalSection());
  // Without a file (it could not be opened) only the echo is kept, and that
  // is no failure; with one, the answer is whether the text reached it.
  bool bOk = true;
  if (m_pFile && HasRoomFor((size_t)nLen)) {
    if (fwrite(pText, 1, (size_t)nLen, m_pFile) != (size_t)nLen) bOk = false;
    if (m_bFlushByReopen) {
      fflush(m_pFile);
      fclose(m_pFile);
      m_pFile = OpenToAppend(m_sPath);
      if (m_pFile)
        fseek(m_pFile, 0, SEEK_END);
      else
        bOk = false;
    }
  }
  if (m_bKeepEcho && m_pEcho) zep_strncpy(m_pEcho, pText, ECHO_SIZE);
  return bOk;
}

bool CZepLog::printString(const char* text) {
  if (!m_bInitialized || !text) return false;
  std::lock_guard<std::recursive_mutex> lock(Zep_GetGlobalCriticalSection());
  if (!m_pFile) return false;
  size_t nLen = strlen(text);
  if (!HasRoomFor(nLen)) return true;
  bool bOk = fwrite(text, 1, nLen, m_pFile) == nLen;
  if (m_bFlushByReopen) fflush(m_pFile);
  return bOk;
}
