#include "platform/host/HostMessageBox.h"

#include <SDL.h>

#include "platform/host/HostEndSignal.h"
#include "platform/host/HostGL.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

HostMessageBoxShowFn s_pShow = nullptr;

// The box runs in a process of its own (SDL's), which its caller waits for:
// a signal to end would wait behind the box until a button is pressed. While
// a box is up, such a signal closes it (the processes that came with it are
// ended) and the program goes on to end.
const int kMaxChildren = 128;
pid_t s_aryChildrenBefore[kMaxChildren];
int s_nChildrenBefore = 0;
volatile sig_atomic_t s_bEndSignal = 0;

// The children of the calling (main) thread, read from /proc with calls
// that are safe in a signal handler.
int ReadChildren(pid_t* pOut, int nMax) {
  char sPath[64] = "/proc/self/task/";
  char sDigits[16];
  int nDigits = 0;
  for (long n = static_cast<long>(getpid()); n > 0 && nDigits < 15; n /= 10) sDigits[nDigits++] = static_cast<char>('0' + n % 10);
  size_t at = 16;
  while (nDigits > 0) sPath[at++] = sDigits[--nDigits];
  const char kTail[] = "/children";
  for (size_t i = 0; i < sizeof(kTail); i++) sPath[at++] = kTail[i];
  const int fd = open(sPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char buf[2048];
  const ssize_t nRead = read(fd, buf, sizeof(buf));
  close(fd);
  int nCount = 0;
  long nPid = 0;
  for (ssize_t i = 0; i < nRead && nCount < nMax; i++) {
    if (buf[i] >= '0' && buf[i] <= '9') {
      nPid = nPid * 10 + (buf[i] - '0');
    } else {
      if (nPid > 0) pOut[nCount++] = static_cast<pid_t>(nPid);
      nPid = 0;
    }
  }
  if (nPid > 0 && nCount < nMax) pOut[nCount++] = static_cast<pid_t>(nPid);
  return nCount;
}

// Ends the children that came since the box's watch began (the box's
// process); safe in a signal handler.
void EndNewChildren() {
  pid_t aryNow[kMaxChildren];
  const int nNow = ReadChildren(aryNow, kMaxChildren);
  for (int i = 0; i < nNow; i++) {
    bool bOld = false;
    for (int k = 0; k < s_nChildrenBefore && !bOld; k++) bOld = aryNow[i] == s_aryChildrenBefore[k];
    if (!bOld) kill(aryNow[i], SIGKILL);
  }
}

void OnEndSignal(int) {
  const int nSavedErrno = errno;
  s_bEndSignal = 1;
  HostEndSignal_Mark();
  EndNewChildren();
  errno = nSavedErrno;
}

// Holds the handlers of the signals to end for the life of a box.
class CEndSignalWatch {
 public:
  CEndSignalWatch() {
    s_nChildrenBefore = ReadChildren(s_aryChildrenBefore, kMaxChildren);
    struct sigaction sa {};
    sa.sa_handler = OnEndSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, &m_OldTerm);
    sigaction(SIGINT, &sa, &m_OldInt);
    // A hang-up as well, unless the program was started to ignore it.
    sigaction(SIGHUP, nullptr, &m_OldHup);
    m_bHup = (m_OldHup.sa_flags & SA_SIGINFO) || m_OldHup.sa_handler != SIG_IGN;
    if (m_bHup) sigaction(SIGHUP, &sa, nullptr);
  }
  ~CEndSignalWatch() {
    sigaction(SIGTERM, &m_OldTerm, nullptr);
    sigaction(SIGINT, &m_OldInt, nullptr);
    if (m_bHup) sigaction(SIGHUP, &m_OldHup, nullptr);
  }
  CEndSignalWatch(const CEndSignalWatch&) = delete;
  CEndSignalWatch& operator=(const CEndSignalWatch&) = delete;

 private:
  struct sigaction m_OldTerm {};
  struct sigaction m_OldInt {};
  struct sigaction m_OldHup {};
  bool m_bHup = false;
};

// SDL shows the box from a copy of the program (a fork) that it waits for.
// That copy ends with the program: killed, the program would otherwise leave
// it on the screen, holding a copy of everything the game had in memory.
// Only the fork of the box's own call is meant; other children (a web page
// opened) live on.
volatile bool s_bForkingBox = false;
pthread_t s_BoxThread;
pid_t s_nBoxOwner = 0;

bool IsBoxFork() { return s_bForkingBox && pthread_equal(pthread_self(), s_BoxThread); }

// A signal to end that came after the box's call looked for one and before
// its fork found no box's process to end: the box would come up and hold
// the program. Both sides of the fork look again. The copy carries the mark
// of a signal that came before the fork and ends at once; the program ends
// the copy when the mark came while it forked (a signal during the fork
// itself is taken before the fork is made again).
void OnForkedChild() {
  if (!IsBoxFork()) return;
  if (HostEndSignal_Arrived()) _exit(1);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The program may have ended before that took hold.
  if (getppid() != s_nBoxOwner) _exit(1);
}

void OnForkedParent() {
  if (IsBoxFork() && HostEndSignal_Arrived()) EndNewChildren();
}

// Tests stop the program here, between the look for a signal to end and
// the box's fork, to send it one (GABLEWOOD2_TEST_STOP_BEFORE_BOX=1: the
// first box of the run stops).
void StopBeforeTheBoxForTests() {
  static bool s_bStopped = false;
  if (s_bStopped) return;
  const char* v = getenv("GABLEWOOD2_TEST_STOP_BEFORE_BOX");
  if (!v || strcmp(v, "1") != 0) return;
  s_bStopped = true;
  raise(SIGSTOP);
}

// Marks the life of the box's call, for the fork it makes.
class CBoxForkWatch {
 public:
  CBoxForkWatch() {
    static const bool s_bRegistered = pthread_atfork(nullptr, OnForkedParent, OnForkedChild) == 0;
    (void)s_bRegistered;
    s_BoxThread = pthread_self();
    s_nBoxOwner = getpid();
    s_bForkingBox = true;
  }
  ~CBoxForkWatch() { s_bForkingBox = false; }
  CBoxForkWatch(const CBoxForkWatch&) = delete;
  CBoxForkWatch& operator=(const CBoxForkWatch&) = delete;
};

// Bytes of one UTF-8 character starting with this byte, and whether a byte
// begins a character.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

size_t CountCharacters(const std::string& s) {
  size_t n = 0;
  for (char c : s) n += StartsCharacter(c) ? 1 : 0;
  return n;
}

// A word longer than a line, in pieces of at most nColumns characters,
// each ending after a '/' where it can.
std::vector<std::string> SplitLongWord(const std::string& word, size_t nColumns) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start < word.size()) {
    size_t end = start, nChars = 0, lastSlash = std::string::npos;
    while (end < word.size()) {
      size_t next = end + 1;
      while (next < word.size() && !StartsCharacter(word[next])) next++;
      if (nChars + 1 > nColumns) break;
      nChars++;
      if (word[end] == '/') lastSlash = next;
      end = next;
    }
    if (end < word.size() && lastSlash != std::string::npos && lastSlash > start) end = lastSlash;
    pieces.push_back(word.substr(start, end - start));
    start = end;
  }
  return pieces;
}

void WrapLine(const std::string& line, size_t nColumns, std::string& out) {
  std::string current;
  size_t nCurrent = 0;
  auto flush = [&]() {
    out += current;
    out += '\n';
    current.clear();
    nCurrent = 0;
  };
  size_t pos = 0;
  while (pos <= line.size()) {
    size_t space = line.find(' ', pos);
    if (space == std::string::npos) space = line.size();
    const std::string word = line.substr(pos, space - pos);
    pos = space + 1;
    const size_t nWord = CountCharacters(word);
    if (nCurrent > 0 && nCurrent + 1 + nWord > nColumns) flush();
    if (nWord > nColumns) {
      std::vector<std::string> pieces = SplitLongWord(word, nColumns);
      if (nCurrent > 0) flush();
      for (size_t i = 0; i + 1 < pieces.size(); i++) {
        current = pieces[i];
        flush();
      }
      current = pieces.back();
      nCurrent = CountCharacters(current);
      continue;
    }
    if (nCurrent > 0) {
      current += ' ';
      nCurrent++;
    }
    current += word;
    nCurrent += nWord;
  }
  out += current;
}

}  // namespace

std::string HostMessageBox_WrapText(const std::string& text, size_t nColumns) {
  if (nColumns == 0) return text;
  std::string out;
  size_t pos = 0;
  for (;;) {
    const size_t nl = text.find('\n', pos);
    WrapLine(text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos), nColumns, out);
    if (nl == std::string::npos) break;
    out += '\n';
    pos = nl + 1;
  }
  return out;
}

// A box closed by such a signal marked it too: the end is the signal's mark.
bool HostMessageBox_IsEnding() { return HostEndSignal_Arrived(); }
void HostMessageBox_ClearEnding() { HostEndSignal_Clear(); }

void HostMessageBox_SetShowFunc(HostMessageBoxShowFn pShow) { s_pShow = pShow; }

int HostMessageBox_Show(int nKind, const char* pszTitle, const char* pszText,
                        const char* const* apszButtons, int nButtons, int nDefault, int nCancel) {
  if (nButtons <= 0 || !apszButtons) return -1;
  std::vector<SDL_MessageBoxButtonData> buttons(static_cast<size_t>(nButtons));
  for (int i = 0; i < nButtons; i++) {
    SDL_MessageBoxButtonData& b = buttons[static_cast<size_t>(i)];
    b.flags = 0;
    if (i == nDefault) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (i == nCancel) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    b.buttonid = i;
    b.text = apszButtons[i] ? apszButtons[i] : "";
  }
  Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
  if (nKind == kHostAlertStop) flags = SDL_MESSAGEBOX_ERROR;
  if (nKind == kHostAlertCaution) flags = SDL_MESSAGEBOX_WARNING;
  SDL_MessageBoxData data = {};
  data.flags = flags | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  // The game window is the parent, so a box is never hidden behind it in
  // full screen.
  data.window = HostGL_GetWindow();
  data.title = pszTitle ? pszTitle : "";
  // A long path would carry the box past the screen's edge.
  const std::string message = HostMessageBox_WrapText(pszText ? pszText : "", kHostMessageBoxColumns);
  data.message = message.c_str();
  data.numbuttons = nButtons;
  data.buttons = buttons.data();
  // Told to end before (a signal spent on the quit that led here counts):
  // no box holds the way out.
  if (HostMessageBox_IsEnding()) return nDefault;
  int pressed = -1;
  int nShown = -1;
  {
    CEndSignalWatch watch;
    s_bEndSignal = 0;
    // One that came just before the watch took over is not lost either.
    if (HostEndSignal_Arrived()) {
      s_bEndSignal = 1;
    } else {
      CBoxForkWatch fork;
      StopBeforeTheBoxForTests();
      nShown = s_pShow ? s_pShow(&data, &pressed) : SDL_ShowMessageBox(&data, &pressed);
    }
  }
  if (s_bEndSignal) {
    s_bEndSignal = 0;
    fprintf(stderr, "Message box \"%s\" closed: the program was told to end\n", data.title);
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return -1;
  }
  if (nShown != 0) {
    fprintf(stderr, "Message box \"%s\" not shown: %s\n", data.title, SDL_GetError());
    return -1;
  }
  // Closing the box without a button counts as Escape.
  if (pressed < 0 || pressed >= nButtons) return nCancel >= 0 ? nCancel : -1;
  return pressed;
}

bool HostMessageBox_DialogsDisabled() {
  const char* v = getenv("GABLEWOOD2_NO_DIALOGS");
  return v && *v && !(v[0] == '0' && v[1] == '\0');
}
