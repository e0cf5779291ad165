/*
 * Matches typed keys against a table of words, and on a match posts the word's command to the
 * window given to Init. Init empties the table and reloads the default words. OnKeyDown builds the
 * typed text and looks it up through GetCheat, and Save and Load carry m_nCheater as four bytes.
 */
#include "game/app/CheatMgr.h"

#include <cstring>

#include "game/app/CommandIds.h"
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
  // Words past CHEAT_MAX_WORDS are dropped without notice; duplicates are kept, and GetCheat
  // returns the first one.
  if (!word || m_nNumCheats >= CHEAT_MAX_WORDS) return;
  CheatWord& c = m_aryCheats[m_nNumCheats++];
  Utils_CopyUTF8(c.sWord, word, sizeof(c.sWord));
  c.nCommand = command;
  c.dwFlags = flags;
}

void CCheatMgr::SetDefaultCheats() {
  SetNonCheat("ZEPLOGO", GAMECMD_LOGOTITLE);
  SetNonCheat("VANTORR", GAMECMD_LOGOTITLE);
  SetNonCheat("ZEPFPS", PLAYCMD_FPS);
  SetNonCheat("ZEPWDB", GAMECMD_UNANSWERED);
  SetNonCheat("ZEPBLITAUTO", PLAYCMD_BLIT_AUTO);
  SetNonCheat("ZEPBLIT0", PLAYCMD_BLIT_0);
  SetNonCheat("ZEPBLIT1", PLAYCMD_BLIT_1);
  SetNonCheat("ZEPBLIT3", PLAYCMD_BLIT_3);
  SetNonCheat("ZEPBLIT4", PLAYCMD_BLIT_4);
  SetCheat("ZEPCPPONLY", PLAYCMD_DEVMODE, 0);
  SetCheat("ZEPRELDEB", PLAYCMD_RELEASEDEBUG, 0);
  SetCheat("ZEPFINISH", PLAYCMD_FINISHLEVEL, 0);
  SetCheat("ZEPTHEEND", PLAYCMD_FAILLEVEL, 0);
  SetCheat("ZEPTNT", PLAYCMD_DEMOLISHCHEAT, 0);
  SetCheat("ZEPNEXTCITY", PLAYCMD_NEXTCITY, 0);
  SetCheat("ZEPPREVCITY", PLAYCMD_PREVCITY, 0);
  SetCheat("ZEPCASHY", PLAYCMD_CASHCHEAT, 0);
  SetCheat("ZEPREZZY", PLAYCMD_SUPPLIESCHEAT, 0);
  SetCheat("ZEPZEBO", PLAYCMD_UNLOCKLEVEL30, 0);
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
  // The whole typed text must equal a word. So anything typed just before it, without a pause,
  // spoils the match until a pause or a key outside 48..90 clears the text. Clearing above 200
  // characters keeps the index inside m_sTyped's 256 bytes.
  if (m_dwLastKeyTime + CHEAT_KEY_PAUSE_MS < now || m_nTypedLength > 200) EmptyTyped();
  m_dwLastKeyTime = now;
  m_sTyped[m_nTypedLength++] = (char)key;
  m_sTyped[m_nTypedLength] = 0;
  // Words have five or more characters, so shorter text is not looked up: "ZEPFPS" misses at
  // "ZEPFP" and matches on the S, posting PLAYCMD_FPS.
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
