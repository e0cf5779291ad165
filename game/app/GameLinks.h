// What start-up, shutdown and the frame call in parts of the game that live
// in folders above the application (the town, the play screen, hints and
// music, the screens, the network). The program installs its side at start
// (game/GameLinks.cpp); a program that links only the lower folders (the
// tests of game/app, the tools) has none installed, runs without those
// parts and says so once in the log. Tests install fakes.
#pragma once

class CTrov;
class CZepLog;

class CGameLinks {
 public:
  virtual ~CGameLinks() {}

  // The network poster's worker (the leaderboard requests travel on it).
  virtual void ServerPostSetLog(CZepLog* pLog) = 0;
  virtual bool ServerPostInit() = 0;
  virtual void ServerPostTerm() = 0;
  // The localised names of the building models (once, after the logics).
  virtual void SetupHouseData() = 0;
  // The music loader's unload queue.
  virtual void InitMusicLoader() = 0;
  virtual void UpdateMusicLoader() = 0;
  virtual void TermMusicLoader() = 0;
  // The play state that may outlive the state manager (null outside play).
  virtual bool ExistPlayState() = 0;
  virtual void TermPlayState() = 0;
  // The older scores client's list of server names.
  virtual void TermScoresServerNames() = 0;
};

// The installed links, or null while none of those parts is built in.
extern CGameLinks* g_pGameLinks;
