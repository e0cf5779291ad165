#include "game/app/CheatMgr.h"

#include <cstring>

#include "game/app/GameUtils.h"
#include "platform/WinMessages.h"
#include "platform/WinTime.h"

CCheatMgr g_CheatMgr;

CCheatMgr::CCheatMgr() : m_hWnd(nullptr), m_nTypedLength(0), m_dwLastKeyTime(0), m_nCheater(0), m_nNumCheats(0) {
  memset(m_aryCheats, 0, sizeof(m_aryCheats));
  m_sTyped[0] = 0;
}

CCheatMgr::~CCheatMgr() { Term(); }

bool CCheatMgr::Init(HWND window) {
  Term();
  m_hWnd = window;
  EmptyTyped();
  SetDefaultCheats();
  return true;
}

void CCheatMgr::Term() {
  m_hWnd = nullptr;
  EmptyTyped();
  m_dwLastKeyTime = 0;
  m_nCheater = 0;
  m_nNumCheats = 0;
}

void CCheatMgr::SetCheat(const char* word, int command, DWORD flags) {
  if (!word || m_nNumCheats >= CHEAT_MAX_WORDS) return;
  CheatWord& c = m_aryCheats[m_nNumCheats++];
  Utils_CopyUTF8(c.sWord, word, sizeof(c.sWord));
  c.nCommand = command;
  c.dwFlags = flags;
}

void CCheatMgr::SetDefaultCheats() {
  SetNonCheat("ZEPLOGO", 40001);
  SetNonCheat("VANTORR", 40001);
  SetNonCheat("ZEPFPS", 44094);
  SetNonCheat("ZEPWDB", 45021);
  SetNonCheat("ZEPBLITAUTO", 44095);
  SetNonCheat("ZEPBLIT0", 44096);
  SetNonCheat("ZEPBLIT1", 44097);
  SetNonCheat("ZEPBLIT3", 44098);
  SetNonCheat("ZEPBLIT4", 44099);
  SetCheat("ZEPCPPONLY", 42039, 0);
  SetCheat("ZEPRELDEB", 44056, 0);
  SetCheat("ZEPFINISH", 44204, 0);
  SetCheat("ZEPTHEEND", 44205, 0);
  SetCheat("ZEPTNT", 45234, 0);
  SetCheat("ZEPNEXTCITY", 45242, 0);
  SetCheat("ZEPPREVCITY", 45243, 0);
  SetCheat("ZEPCASHY", 45245, 0);
  SetCheat("ZEPREZZY", 45246, 0);
  SetCheat("ZEPZEBO", 45256, 0);
}

const CheatWord* CCheatMgr::GetCheat(const char* text) const {
  if (!text) return nullptr;
  for (int i = 0; i < m_nNumCheats; i++) {
    if (strcmp(m_aryCheats[i].sWord, text) == 0) return &m_aryCheats[i];
  }
  return nullptr;
}

void CCheatMgr::OnKeyDown(int key) {
  DWORD now = GetTickCount();
  // Digits, the punctuation after them and capital letters only.
  if (key < 48 || key > 90) {
    EmptyTyped();
    return;
  }
  if (m_dwLastKeyTime + CHEAT_KEY_PAUSE_MS < now || m_nTypedLength > 200) EmptyTyped();
  m_dwLastKeyTime = now;
  m_sTyped[m_nTypedLength++] = (char)key;
  m_sTyped[m_nTypedLength] = 0;
  if (m_nTypedLength < 5) return;
  const CheatWord* cheat = GetCheat(m_sTyped);
  if (!cheat || cheat->nCommand <= 0) return;
  PostMessage(m_hWnd, WM_COMMAND, (WPARAM)cheat->nCommand, 0);
  if (!(cheat->dwFlags & 1)) m_nCheater = 1;
  EmptyTyped();
}

unsigned char* CCheatMgr::Save(unsigned char* buffer) const {
  if (!buffer) return nullptr;
  memcpy(buffer, &m_nCheater, 4);
  return buffer + 4;
}

const unsigned char* CCheatMgr::Load(const unsigned char* buffer) {
  if (!buffer) return nullptr;
  int value;
  memcpy(&value, buffer, 4);
  m_nCheater = value != 0 ? 1 : 0;
  return buffer + 4;
}
