// A player profile: campaign and casual progress, city ratings and gifts,
// first-time flags, tip counters, career earnings and a few choices. The
// current profile is g_User, a copy of one entry of g_UserMgr's list.
#pragma once

#include <limits.h>

#include <cstdint>

#define USER_NAME_SIZE 26
// A saved game's whole path: the data folder, its name and the profile's id.
#define USER_SAVE_NAME_SIZE (PATH_MAX + 128)
#define USER_SCORE_NAME_SIZE 32
#define USER_SUBMIT_NAME_SIZE 32
#define USER_GUID_SIZE 80
#define USER_NUM_TIPS 32
#define USER_NUM_LEVELS 45
// The last level there is (35 main levels, then 8 bonus levels). The stored
// lists keep room for one entry more, which stays 0: no profile holds a
// level that does not exist.
#define USER_LAST_LEVEL 43
#define USER_NUM_GIFTS 10
#define USER_NUM_HOUSE_MODELS 32
#define USER_NUM_HOUSE_UPGRADES 28
#define USER_NUM_CASUAL 10
#define USER_NUM_CITIES 10
#define USER_MAX_CAREER_EARNINGS 999999999999LL

enum enLevelStatus { LEVEL_LOCKED = 0, LEVEL_UNLOCKED = 1, LEVEL_PASSED = 2, LEVEL_PERFECT = 3 };

class CUser {
 public:
  CUser();
  ~CUser();

  void Clear();
  void Term();
  bool Init(const char* name);
  bool IsValid() const { return m_sName[0] != 0; }
  void Copy(const CUser& other);

  bool Save(const char* section, const char* file) const;
  bool Load(const char* section, const char* file);
  // The path of the mode's saved game into buffer (USER_SAVE_NAME_SIZE
  // bytes); false without a data folder.
  bool GetSaveFileName(char* buffer, int mode) const { return SaveFileNameOf(m_sGuid, buffer, mode); }
  // The same for the profile of that id.
  static bool SaveFileNameOf(const char* guid, char* buffer, int mode);

  const char* GetName() const { return m_sName; }
  const char* GetGuid() const { return m_sGuid; }
  const char* GetScoreName() const { return m_sScoreName; }
  const char* GetSubmitName() const { return m_sSubmitName; }
  void SetScoreName(const char* text);

  int GetNumPlays() const { return m_nNumPlays; }
  void IncNumPlays() { m_nNumPlays++; }
  bool IsDisableTips() const { return m_bDisableTips; }
  void SetDisableTips(bool flag) { m_bDisableTips = flag; }
  bool IsMusicMuted() const { return m_bMusicMute; }
  void SetMusicMuted(bool flag) { m_bMusicMute = flag; }
  bool DidSaveGameWarning() const { return m_bDidSaveGameWarning; }
  void SetDidSaveGameWarning() { m_bDidSaveGameWarning = true; }

  int GetUserTip(int i) const;
  void IncUserTip(int i);
  bool IsTipDisplayed(int i) const { return GetUserTip(i) != 0; }
  void SetTipDisplayed(int i);
  void ResetTipsFlags();

  int GetLevelStatus(int level) const;
  bool IsLevelPassed(int level) const { return GetLevelStatus(level) > LEVEL_UNLOCKED; }
  bool IsLevelPerfect(int level) const { return GetLevelStatus(level) == LEVEL_PERFECT; }
  bool SetLevelStatus(int level, int status);
  bool SetLevelStatusIfBetter(int level, int status);
  int GetHighestUnlockedLevel() const;
  int GetLevelNumPlays(int level) const;
  void IncLevelNumPlays(int level);
  int GetLevelBestTime(int level) const;
  bool SetLevelBestTimeIfBetter(int level, int ms);
  void UnlockLevels();
  void ForceAllLevelsPerfect();
  void SkipEntireTutorial();
  void ResetForNewCareer();

  // A passed campaign level (status and best time) or casual map (passed,
  // next map opened). On the current profile the result is also written to
  // the options at once, so a crash cannot lose it.
  bool RecordLevelResult(int level, int status, int ms);
  bool RecordCasualResult(int map);

  void UnlockCasualLevels();
  int GetCasualLevelStatus(int map) const;
  bool SetCasualLevelStatus(int map, int status);

  int GetCityRating(int city) const;
  bool IsCityRated(int city) const { return GetCityRating(city) > 0; }
  int SetCityRating(int city, int stars);
  bool IsCityGiftReceived(int i) const;
  void SetCityGiftReceived(int i);

  bool IsFirstTimeHouseConstruction(int model) const;
  void SetHouseConstructed(int model);
  bool IsFirstHouseUpgrade(int upgrade) const;
  void SetHouseUpgradeDone(int upgrade);

  bool AlreadyVoted() const { return m_bAlreadyVoted; }
  void SetVoted() { m_bAlreadyVoted = true; }
  int GetCityVoted() const { return m_nVotedCity; }
  void SetCityVoted(int city) { m_nVotedCity = city; }
  int GetGlobeBonusState() const { return m_nGlobeBonusState; }
  void SetGlobeBonusState(int state) { m_nGlobeBonusState = state; }

  bool DidFinishedGame() const { return m_bDidFinishedGame; }
  void SetFinishedGame() { m_bDidFinishedGame = true; }
  bool DidFinishedGamePerfect() const { return m_bDidFinishedGamePerfect; }
  void SetFinishedGamePerfect() { m_bDidFinishedGamePerfect = true; }

  int64_t GetCareerEarnings() const { return m_nCareerEarnings; }
  void AddCareerEarnings(int64_t amount);
  // Puts the total back to what it was when a saved town was taken (in
  // any play mode; capped like the sum).
  void SetCareerEarnings(int64_t amount) {
    m_nCareerEarnings = amount > USER_MAX_CAREER_EARNINGS ? USER_MAX_CAREER_EARNINGS : amount;
  }

  bool AreAllMainLevelsPlayed() const { return AllLevels(1, 35, LEVEL_PASSED); }
  bool AreAllMainLevelsPerfect() const { return AllLevels(1, 35, LEVEL_PERFECT); }
  bool AreAllBonusLevelsPlayed() const { return AllLevels(36, 43, LEVEL_PASSED); }
  bool AreAllBonusLevelsPerfect() const { return AllLevels(36, 43, LEVEL_PERFECT); }
  bool AreAllTotalLevelsPlayed() const { return AllLevels(1, 43, LEVEL_PASSED); }
  bool AreAllTotalLevelsPerfect() const { return AllLevels(1, 43, LEVEL_PERFECT); }
  bool AreAllLevelsPerfect() const { return AllLevels(1, 43, LEVEL_PERFECT); }
  int GetNumBonusLevelsPassed() const;

 private:
  bool AllLevels(int first, int last, int atLeast) const;

  char m_sName[USER_NAME_SIZE];
  char m_sScoreName[USER_SCORE_NAME_SIZE];
  char m_sSubmitName[USER_SUBMIT_NAME_SIZE];
  char m_sGuid[USER_GUID_SIZE];
  int m_nNumPlays;
  bool m_bDisableTips;
  int m_aryTips[USER_NUM_TIPS];
  bool m_bMusicMute;
  bool m_bDidSaveGameWarning;
  int m_aryLevelStatus[USER_NUM_LEVELS];
  int m_aryLevelNumPlays[USER_NUM_LEVELS];
  int m_aryLevelBestTimes[USER_NUM_LEVELS];
  bool m_aryCityGifts[USER_NUM_GIFTS];
  bool m_aryHouseConstructs[USER_NUM_HOUSE_MODELS];
  bool m_aryHouseUpgrades[USER_NUM_HOUSE_UPGRADES];
  bool m_bDidFinishedGame;
  bool m_bDidFinishedGamePerfect;
  int64_t m_nCareerEarnings;
  int m_aryCasualLevelStatus[USER_NUM_CASUAL];
  int m_aryCityRatings[USER_NUM_CITIES];
  bool m_bAlreadyVoted;
  int m_nVotedCity;
  int m_nGlobeBonusState;
};

extern CUser g_User;
