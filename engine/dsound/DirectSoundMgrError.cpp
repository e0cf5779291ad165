/*
 * Reports DirectSound error codes through four process-wide switches set by SetErrorReporting: a
 * counted beep to stderr, a trace line to stderr, and a message box. LookupError turns a code into
 * a name and a message through a fixed table, and ReportError uses it to build its texts. The
 * latest trace or box text is kept in a static buffer that GetLastReportText returns. When both
 * trace and box are on, the box text replaces the trace text.
 */
#include <cstdio>
#include <cstring>

#include "engine/dsound/DirectSoundMgr.h"
#include "platform/MessageBox.h"

// All four switches start at 0, so ReportError does nothing until SetErrorReporting turns a
// channel on.
int CDirectSoundMgr::s_bTraceErrors = 0;
int CDirectSoundMgr::s_bMessageErrors = 0;
int CDirectSoundMgr::s_bBeepErrors = 0;
int CDirectSoundMgr::s_bAssertErrors = 0;

namespace {

// One table row: a code, its symbolic name and its message text.
struct ErrorEntry {
  HRESULT nCode;
  const char* pName;
  const char* pMessage;
};

// LookupError searches this table in order and the first match wins, so a repeated code would hide
// any later row. Every row but DS_OK carries "No message".
const ErrorEntry s_errors[] = {
    {DS_OK, "DS_OK", "No error"},
    {DSERR_GENERIC, "DSERR_GENERIC", "No message"},
    {DSERR_UNSUPPORTED, "DSERR_UNSUPPORTED", "No message"},
    {DSERR_ALLOCATED, "DSERR_ALLOCATED", "No message"},
    {DSERR_CONTROLUNAVAIL, "DSERR_CONTROLUNAVAIL", "No message"},
    {DSERR_INVALIDPARAM, "DSERR_INVALIDPARAM", "No message"},
    {DSERR_INVALIDCALL, "DSERR_INVALIDCALL", "No message"},
    {DSERR_PRIOLEVELNEEDED, "DSERR_PRIOLEVELNEEDED", "No message"},
    {DSERR_BADFORMAT, "DSERR_BADFORMAT", "No message"},
    {DSERR_OUTOFMEMORY, "DSERR_OUTOFMEMORY", "No message"},
    {DSERR_NODRIVER, "DSERR_NODRIVER", "No message"},
    {DSERR_NOAGGREGATION, "DSERR_NOAGGREGATION", "No message"},
    {DSERR_BUFFERLOST, "DSERR_BUFFERLOST", "No message"},
    {DSERR_OTHERAPPHASPRIO, "DSERR_OTHERAPPHASPRIO", "No message"},
};

// Starts empty, so GetLastReportText returns "" until a trace or box report is made; it is exactly
// the size of ReportError's 512-byte text buffer.
char s_sLastReport[512] = "";
// Counts every beep since start; nothing in this file resets it.
int s_nBeeps = 0;

// The "DirectSoundMgr" box: no owner, exclamation icon, OK button.
void ShowErrorBox(const char* pText) {
  MessageBox(nullptr, pText, "DirectSoundMgr", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// Sets all four switches in one call; any nonzero value turns that channel on.
void CDirectSoundMgr::SetErrorReporting(int bTrace, int bMessage, int bBeep, int bAssert) {
  s_bTraceErrors = bTrace;
  s_bMessageErrors = bMessage;
  s_bBeepErrors = bBeep;
  s_bAssertErrors = bAssert;
}

// Either out pointer may be null, and that output is then skipped. A code not in the table gets
// "Unknown Error Code" and "Unknown Error Message".
void CDirectSoundMgr::LookupError(HRESULT nCode, LPCSTR* ppName, LPCSTR* ppMessage) {
  const char* pName = "Unknown Error Code";
  const char* pMessage = "Unknown Error Message";
  for (const ErrorEntry& entry : s_errors) {
    if (entry.nCode == nCode) {
      pName = entry.pName;
      pMessage = entry.pMessage;
      break;
    }
  }
  if (ppName) *ppName = pName;
  if (ppMessage) *ppMessage = pMessage;
}

const char* CDirectSoundMgr::GetLastReportText() { return s_sLastReport; }

int CDirectSoundMgr::GetBeepCount() { return s_nBeeps; }

void CDirectSoundMgr::ReportError(LPCSTR pFile, int nLine, HRESULT nCode) {
  // The beep does not depend on the other switches; BEL goes to stderr and is flushed so it sounds
  // at once.
  if (s_bBeepErrors) {
    ++s_nBeeps;
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
  // Skips the lookup and formatting when no text channel is on.
  if (!s_bTraceErrors && !s_bMessageErrors && !s_bAssertErrors) return;
  const char* pName;
  const char* pMessage;
  LookupError(nCode, &pName, &pMessage);
  // The code is shown as its low 16 bits, unsigned (-50 shows as 65486).
  const int nShown = static_cast<int>(static_cast<DWORD>(nCode) & 0xFFFF);
  // The location prefix is used only with a non-null file and a line above 0; otherwise the
  // shorter format is chosen.
  const bool bWhere = pFile && nLine > 0;
  char sText[512];
  if (s_bTraceErrors) {
    if (bWhere) {
      std::snprintf(sText, sizeof(sText), "%s, line %i: %s (%i) - %s\n", pFile, nLine, pName,
                    nShown, pMessage);
    } else {
      std::snprintf(sText, sizeof(sText), "%s (%i) - %s\n", pName, nShown, pMessage);
    }
    std::fputs(sText, stderr);
    // Copies the whole 512 bytes; snprintf has already terminated the text inside that size.
    std::memcpy(s_sLastReport, sText, sizeof(sText));
  }
  if (s_bMessageErrors) {
    if (bWhere) {
      std::snprintf(sText, sizeof(sText), "%s, line %i\n\n%s (%i)\n\n%s", pFile, nLine, pName,
                    nShown, pMessage);
    } else {
      std::snprintf(sText, sizeof(sText), "%s (%i)\n\n%s", pName, nShown, pMessage);
    }
    // With trace also on, this overwrites the trace text, so the box text becomes the last report.
    std::memcpy(s_sLastReport, sText, sizeof(sText));
    ShowErrorBox(sText);
  }
}
