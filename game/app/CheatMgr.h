// Secret words typed during play: each posts a command to the game window.
// Developer words (flag bit 0) do not count as cheats; the others mark the
// game as a cheater's game, which gets no high-score entry.
#pragma once

#include "platform/WinTypes.h"

#define CHEAT_MAX_WORDS 32
#define CHEAT_WORD_SIZE 32
#define CHEAT_TEXT_SIZE 256
// Keys further apart than this start a new word.
#define CHEAT_KEY_PAUSE_MS 1500

struct CheatWord {
  char sWord[CHEAT_WORD_SIZE];
  int nCommand;
  DWORD dwFlags;
};

class CCheatMgr {
 public:
  CCheatMgr();
  ~CCheatMgr();

  bool Init(HWND window);
  void Term();

  void SetCheat(const char* word, int command, DWORD flags);
  void SetNonCheat(const char* word, int command) { SetCheat(word, command, 1); }
  void SetDefaultCheats();
  const CheatWord* GetCheat(const char* text) const;
  int GetNumCheats() const { return m_nNumCheats; }
  const char* GetTypedText() const { return m_sTyped; }

  // A key pressed during play: the character code it produced.
  void OnKeyDown(int key);
  bool IsCheater() const { return m_nCheater != 0; }

  unsigned char* Save(unsigned char* buffer) const;
  const unsigned char* Load(const unsigned char* buffer);

 private:
  void EmptyTyped() {
    m_sTyped[0] = 0;
    m_nTypedLength = 0;
  }

  HWND m_hWnd;
  CheatWord m_aryCheats[CHEAT_MAX_WORDS];
  char m_sTyped[CHEAT_TEXT_SIZE];
  int m_nTypedLength;
  DWORD m_dwLastKeyTime;
  int m_nCheater;
  int m_nNumCheats;
};

extern CCheatMgr g_CheatMgr;
