// The game's state manager: the state ids of every screen, their names and
// the factory that makes a screen's state from its id.
//
// Each screen class lives with its own folder and registers its maker here
// (SetStateMaker) when it is built into the program; an id whose screen is
// not built in, or that has no screen at all ("SELECT", "DOWNLOAD", "JOIN",
// unknown ids), makes nothing: SetState and PushState refuse it, the log
// says so, and the current state stays.
#pragma once

#include "lib/framework/ZepGameStateMgr.h"

enum enGameStateID {
  GAMESTATE_LOGO = 1,
  GAMESTATE_LOGO2 = 2,
  GAMESTATE_TITLE = 3,
  GAMESTATE_PLAY = 4,
  GAMESTATE_MESSAGEBOX = 5,
  GAMESTATE_MENU = 6,
  GAMESTATE_OPTIONS = 7,
  GAMESTATE_SCORENAME = 8,
  GAMESTATE_SCORES = 9,
  GAMESTATE_EMAILCAPTURE = 10,
  GAMESTATE_NETCHECK = 12,
  GAMESTATE_NONET = 13,
  GAMESTATE_SELECT = 16,
  GAMESTATE_LOADING = 18,
  GAMESTATE_NOCOMM = 19,
  GAMESTATE_GAMEPLAY = 21,
  GAMESTATE_DOWNLOAD = 23,
  GAMESTATE_QUIT = 25,
  GAMESTATE_MODE = 27,
  GAMESTATE_POPUPTIP = 28,
  GAMESTATE_USERNAME = 29,
  GAMESTATE_USERLIST = 30,
  GAMESTATE_JOIN = 34,
  GAMESTATE_ADDEMAIL = 36,
  GAMESTATE_TELLFRIEND = 43,
  GAMESTATE_WORKINGTELLAFRIEND = 44,
  GAMESTATE_GLOBE = 46,
  GAMESTATE_ENDLESS = 47,
  GAMESTATE_MAIL = 48
};

class CStateMgr : public CZepGameStateMgr {
 public:
  typedef CZepGameState* (*StateMakerFn)();

  // The framework's SetState, answered as it answers.
  BOOL SetState(DWORD dwID, int nParam = 0, void* pParam = nullptr, DWORD dwFlags = 0) override;
  // A new state of the id's screen class, or null (logged) for an id whose
  // screen has no class or is not built in.
  CZepGameState* CreateGameState(DWORD dwID) override;

  // The name of a state id ("Unknown" for ids outside the table).
  static const char* GetStateName(DWORD dwID);
  // The class name of a state id's screen, or null when it has none.
  static const char* GetStateClassName(DWORD dwID);
  // Installs (or with null removes) the maker of a state id; false for an id
  // that has no screen class in the table.
  static bool SetStateMaker(DWORD dwID, StateMakerFn pMaker);
  // Whether the id has a screen class in the table (built in or not).
  static bool HasStateClass(DWORD dwID);
  // Whether the id's screen is built in (its maker installed).
  static bool HasStateMaker(DWORD dwID);
  // A missing screen is named in the log once; this lets the next request
  // for each be named again.
  static void ForgetLoggedMissingStates();
};

extern CStateMgr g_StateMgr;
