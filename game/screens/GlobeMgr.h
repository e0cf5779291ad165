// CGlobeMgr: the globe of cities, the campaign's map between levels. It
// builds the fixed geography (eight cities, each with its neighbourhoods,
// one per career level 1-35; the bonus level of city c is c + 35), keeps the
// current level (what the play button starts) and whether the player may
// pick any unlocked level, adds and removes the level, vote and bonus
// buttons through the screen's control manager, draws the still parts and
// turns the buttons' commands into the level to play.
#pragma once

#include "game/screens/GlobeCity.h"

class CZepGuiMgr;

#define GLOBE_MAX_CITIES 16
#define GLOBE_NUM_LEVELS 35
#define GLOBE_LAST_LEVEL 43

class CGlobeMgr {
 public:
  CGlobeMgr() { Clear(); }
  ~CGlobeMgr() { Term(); }
  void Clear();
  void Term();
  bool Init(CZepGuiMgr* pGui, bool bSelectLevel);

  CGlobeCity* AddCity(int nID, int x, int y);
  CGlobeCity* GetCity(int nID);
  CGlobeCity* GetCityFromLevel(int nLevel);
  CGlobeHood* GetHoodFromLevel(int nLevel);
  int GetNumCities() const { return m_nNumCities; }
  static bool GetGiftCoord(int nCity, int& x, int& y);

  bool IsSelectLevel() const { return m_bSelectLevel; }
  int GetCurLevel() const { return m_nCurLevel; }
  CZepGuiMgr* GetGuiMgr() const { return m_pGui; }

  void SetButtonIgnoreFlag(int nLevel);
  void ClearButtonIgnoreFlag(int nLevel);
  void SetAllButtonIgnoreFlags();
  void ClearAllButtonIgnoreFlags();
  bool DoSelectSpecial(int nID);

  void Update();
  bool IsDoingIntro();
  bool IsCityUnlocked(int nID);
  bool StartCityIntro(int nID);
  bool FadeInCityGift(int nID, DWORD dwDelay);
  void RemoveHoodButtons();
  void FadeOutHoodButtons();
  void AddVoteButtons();
  void RemoveVoteButtons();
  void AddBonusButtons();
  bool Draw();
  bool OnCommand(int nID);

 private:
  CZepGuiMgr* m_pGui;
  CGlobeCity m_aryCities[GLOBE_MAX_CITIES];
  int m_nNumCities;
  bool m_bSelectLevel;
  int m_nCurLevel;
};

extern CGlobeMgr g_GlobeMgr;

