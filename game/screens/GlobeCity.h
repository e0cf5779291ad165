// A city of the globe and its neighbourhoods. Each neighbourhood is one
// career level with a level button on the globe; the city draws its name,
// its rating and its gift, owns its vote and bonus buttons, and can play an
// introduction: its name fades in, its level buttons appear one by one, and
// then its first level becomes the globe's current level.
#pragma once

#include "platform/WinTypes.h"

class CZepGuiMgr;

// Control and command ids of the globe's buttons.
enum {
  GLOBE_ID_LEVEL = 23000,  // + level
  GLOBE_ID_VOTE = 23100,   // + city
  GLOBE_ID_BONUS = 23200,  // + city
  GLOBE_CMD_BACK = 45236,
  GLOBE_CMD_PLAY = 45237,
  GLOBE_CMD_UNLOCK = 45239,
  GLOBE_CMD_VOTED = 45255
};

// Sprite ids of the globe.
enum {
  GLOBE_SPRITE_EFFECT = 1701,
  GLOBE_SPRITE_GLOW = 2808,
  GLOBE_SPRITE_AWARD = 5801,
  GLOBE_SPRITE_TROPHY = 6301
};

// Flags of the globe's buttons: hilite on hover with the hover sound.
enum { GLOBE_BUTTON_FLAGS = 640 };

class CGlobeHood {
 public:
  CGlobeHood() { Clear(); }
  ~CGlobeHood() { Term(); }
  void Clear();
  void Term() { Clear(); }
  bool Init(int nLevel, int x, int y);
  int GetLevel() const { return m_nLevel; }
  int GetDrawX() const { return m_x; }
  int GetDrawY() const { return m_y; }
  bool IsUnlocked() const;
  bool IsPassed() const;
  bool Draw() { return true; }
  // The level button; bFromIntro makes it ignore input at first.
  bool AddGuiButton(CZepGuiMgr* pGui, bool bFromIntro);
  void FadeOutGuiButton(CZepGuiMgr* pGui);
  void RemoveGuiButton(CZepGuiMgr* pGui);

 private:
  int m_nLevel;
  int m_x, m_y;
};

#define GLOBE_MAX_HOODS 10

class CGlobeCity {
 public:
  CGlobeCity() { Clear(); }
  ~CGlobeCity() { Term(); }
  void Clear();
  void Term();
  bool Init(int nID, int x, int y);
  CGlobeHood* AddHood(int nLevel, int x, int y);
  CGlobeHood* GetHoodFromLevel(int nLevel);
  int GetNumHoods() const { return m_nNumHoods; }
  CGlobeHood* GetHood(int i) { return i >= 0 && i < m_nNumHoods ? &m_aryHoods[i] : nullptr; }
  bool IsUnlocked() const;
  int AddHoodButtons(CZepGuiMgr* pGui);
  void FadeOutHoodButtons(CZepGuiMgr* pGui);
  void RemoveHoodButtons(CZepGuiMgr* pGui);

  // The introduction.
  bool StartIntro(CZepGuiMgr* pGui);
  void Update();
  void UpdateIntro();
  void OnIntroDone();
  bool IsDoingIntro() const { return m_bDoingIntro; }

  bool FadeInGift(DWORD dwDelay);
  bool Draw();
  bool DrawRatings();
  void DrawRatingLabel(const char* sKey, int x, int y);
  void DrawRatingStars(int nRating, int x, int y);

  bool AddSpecialButton(CZepGuiMgr* pGui, const char* sImageSet, int nID, bool bFadeIn, bool bIgnoreInput);
  bool AddVoteButton(CZepGuiMgr* pGui);
  void RemoveVoteButton(CZepGuiMgr* pGui);
  bool AddBonusButton(CZepGuiMgr* pGui, bool bFadeIn, bool bIgnoreInput);
  void DoFireworks() {}

  int GetCityID() const { return m_nID; }
  int GetDrawX() const { return m_x; }
  int GetDrawY() const { return m_y; }

 private:
  int m_nID;
  int m_x, m_y;
  CGlobeHood m_aryHoods[GLOBE_MAX_HOODS];
  int m_nNumHoods;
  bool m_bDoingIntro;
  int m_nIntroIndex;
  DWORD m_dwIntroTimer;
  CZepGuiMgr* m_pIntroGui;
};

// Sets flag bits on a control of the manager, or clears them; nothing when
// either is missing.
void Globe_SetCtrlFlag(CZepGuiMgr* pGui, int nID, int nBits, bool bSet);
// Whether the engine holds the image set.
bool Globe_ExistImageSet(const char* sName);
// A sprite button of the globe, owned by the manager; false (and nothing
// kept) when it cannot be made.
bool Globe_AddButton(CZepGuiMgr* pGui, int nID, int x, int y, const char* sImageSet, int nFlags);
// An effect sprite (image, optional animation, logic delay); null when the
// engine cannot make it.
class CSprite;
CSprite* Globe_AddSprite(DWORD dwID, int x, int y, int z, const char* sLogic, const char* sImageSet, int nImage,
                         const char* sAni, DWORD dwDelay, bool bHidden);
