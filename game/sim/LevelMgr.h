// CLevelMgr: the level being played. It keeps the level number, the play
// mode and a copy of the level's record: time limits, event timings, the
// map's file names, the start resources, the character, the city and the
// four goals. The record comes from the built-in campaign or casual table,
// takes default timings where the table leaves 0 and, in the campaign, is
// then overridden key by key from the level's information file
// ("MAPS_LEVELS_CAREER%02i", section "Goals"; the goal manager reads the
// same file's "Triggers"). Everything else asks the level manager: the map
// for its file names, events and plots for their timings, the player for
// the start resources, the goal manager for the goals, the bar for which
// features the level offers, signs, top bar and globe for titles and cities.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

class CZepInfo;
class CRezMgr;

// Play modes.
enum { LEVEL_MODE_CAREER = 0, LEVEL_MODE_ENDLESS = 1 };

// Table sizes: campaign levels 1..43, casual maps 1..6 (row 0 of each table
// is all zero and never used).
enum {
  LEVEL_LAST_CAREER = 43,
  LEVEL_LAST_ENDLESS = 6,
  LEVEL_LAST_CITY_LEVEL = 35,  // levels 36..43 are the cities' bonus levels
  LEVEL_MAX = 999,
  LEVEL_NUM_GOALS = 4,
  LEVEL_NAME_LENGTH = 128,
};

// One goal slot of a level: a goal code (enGoalType) and its two data words.
struct LevelGoal_struct {
  int32_t nType;
  int32_t nData1;
  int32_t nData2;
};

// The level record: 652 bytes, the same layout in the tables, in the manager
// and in the saved game (little-endian there). Times are whole seconds.
struct LevelData_struct {
  int32_t nLevelID;                   // 0
  int32_t nLevelTimeSecs;             // 4   "LevelTimeSecs"
  int32_t nLevelExpertTimeSecs;       // 8   "LevelExpertTimeSecs" (0: half the level time)
  int32_t nSeed;                      // 12  sell event's plot order
  int32_t nSellFirstTimeSecs;         // 16  "SellFirstTimeSecs"
  int32_t nDamageFirstTimeSecs;       // 20  "DamageFirstTimeSecs"
  int32_t nDamageGameIntervalSecs;    // 24  "DamageGameIntervalSecs"
  int32_t nDamageHouseIntervalSecs;   // 28  "DamageHouseIntervalSecs"
  int32_t nTaxesFirstTimeSecs;        // 32  "TaxesFirstTimeSecs"
  int32_t nTaxesHouseIntervalSecs;    // 36  "TaxesHouseIntervalSecs"
  int32_t nTaxesCompoundIntervalSecs; // 40  "TaxesCompoundIntervalSecs"
  int32_t nHelpWantedFirstTimeSecs;   // 44  "HelpWantedFirstTimeSecs"
  int32_t nHelpWantedIntervalSecs;    // 48  "HelpWantedIntervalSecs"
  int32_t nHelpWantedMaxEvents;       // 52  "HelpWantedMaxEvents" (a count)
  int32_t nParkDirtyFirstTimeSecs;    // 56  "ParkDirtyFirstTimeSecs"
  int32_t nParkDirtyIntervalSecs;     // 60  "ParkDirtyIntervalSecs"
  char sMapTheme[LEVEL_NAME_LENGTH];  // 64
  char sMapImage[LEVEL_NAME_LENGTH];  // 192 map background
  char sMapPlots[LEVEL_NAME_LENGTH];  // 320 plot file
  char sMapLayout[LEVEL_NAME_LENGTH]; // 448 layout file
  int32_t nPlayerStartMoney;          // 576 "PlayerStartMoney"
  int32_t nPlayerStartWorkers;        // 580 "PlayerStartWorkers"
  int32_t nPlayerStartMaterials;      // 584 "PlayerStartMaterials"
  int32_t nTier;                      // 588
  int32_t nPersonID;                  // 592 the city's mayor 1..8
  int32_t nCityID;                    // 596 1..8
  int32_t nHoodID;                    // 600 place in the city 1..6
  LevelGoal_struct Goals[LEVEL_NUM_GOALS];  // 604 "Goal%i_Type", "_Data1", "_Data2"
};
static_assert(sizeof(LevelData_struct) == 652, "the level record is 652 bytes");

// Bytes Save writes: level, mode and the record.
enum { LEVELMGR_SAVE_SIZE = 8 + (int)sizeof(LevelData_struct) };

// The built-in tables, indexed by level number.
extern const LevelData_struct g_LevelCareerData[LEVEL_LAST_CAREER + 1];
extern const LevelData_struct g_LevelEndlessData[LEVEL_LAST_ENDLESS + 1];

// Developer switch: the next Init reads the campaign level file from the
// developer's folder on disk instead of the archive (only in developer mode).
extern bool g_bLoadLevelsFromFile;
// The folder that switch reads from ("<folder>/CAREER%02i.ZIF"); empty: the
// resources folder's "levels" sub-folder.
extern char g_sDevLevelFolder[512];
// The archive the level files are read from (the game's archive manager;
// tests point it at their own).
extern CRezMgr* g_pLevelRezMgr;

class CLevelMgr {
 public:
  CLevelMgr();
  ~CLevelMgr();

  void Clear();
  void Term();

  // SetLevel, then the level file's overrides (campaign); goal slots that
  // would add no goal are named in the log. Always true.
  bool Init(int nLevel, int nMode);
  // Level below 1 becomes 1, above 999 becomes 999; the table's row (or a
  // zero record beyond the table), then the default timings.
  void SetLevel(int nLevel, int nMode);
  void SetDefaultValues();
  void SetDefaultValues_Career();
  void SetDefaultValues_Endless();

  // The campaign level's file from the archive; false in casual play, when
  // the item is missing, empty or not an information file.
  bool LoadExternalLevelData();
  // The developer's copy on disk (campaign only).
  bool LoadExternalLevelData_FromFile();
  // The campaign level's file parsed into info, from the archive or from
  // the developer's copy on disk; false in casual play and when the file is
  // missing, empty or not an information file.
  bool ReadLevelFile(CZepInfo& info) const;
  bool ReadLevelFileFromDisk(CZepInfo& info) const;
  // The key-by-key override from a parsed level file. Always true.
  bool LoadExternalLevelData_FromZepInfo(CZepInfo& info);
  // The goal code of a goal word, -1 for a word outside the goal table.
  static int GetGoalTypeFromString(const char* sWord);

  // Level (int32), mode (int32), record: 660 bytes. Null in gives null; the
  // bounded forms give null when the buffer ends first. Load refuses (null,
  // nothing changed) a level outside 1..999 or a mode other than 0 and 1;
  // the record's names always end inside their buffers.
  BYTE* Save(BYTE* pOut);
  BYTE* Save(BYTE* pOut, const BYTE* pEnd);
  const BYTE* Load(const BYTE* pIn);
  const BYTE* Load(const BYTE* pIn, const BYTE* pEnd);

  int GetLevel() const { return m_nLevel; }
  int GetMode() const { return m_nMode; }
  const LevelData_struct& GetLevelData() const { return m_Data; }
  // Tables and their last levels: 43 campaign, 6 casual, 0 other modes.
  static int GetLastCustomLevel(int nMode);
  static const LevelData_struct* GetCustomLevelData(int nMode);

  // Times in milliseconds (the record's seconds x 1000).
  DWORD GetLevelTimer() const;
  DWORD GetLevelExpertTimeInMillis() const;
  int GetLevelSeed() const { return m_Data.nSeed; }
  DWORD GetSellFirstTimeMillis() const;
  DWORD GetDamageFirstTimeMillis() const;
  DWORD GetDamageGameIntervalMillis() const;
  DWORD GetDamageHouseIntervalMillis() const;
  DWORD GetTaxesFirstTimeMillis() const;
  DWORD GetTaxesHouseIntervalMillis() const;
  DWORD GetTaxesCompoundIntervalMillis() const;
  DWORD GetHelpWantedFirstTimeMillis() const;
  DWORD GetHelpWantedIntervalMillis() const;
  int GetHelpWantedMaxEvents() const { return m_Data.nHelpWantedMaxEvents; }
  DWORD GetParkDirtyFirstTimeMillis() const;
  DWORD GetParkDirtyIntervalMillis() const;

  const char* GetMapThemeString() const { return m_Data.sMapTheme; }
  const char* GetMapImageRezString() const { return m_Data.sMapImage; }
  const char* GetMapPlotRezString() const { return m_Data.sMapPlots; }
  const char* GetMapLayoutRezString() const { return m_Data.sMapLayout; }

  int GetPlayerStartMoney() const { return m_Data.nPlayerStartMoney; }
  int GetPlayerStartWorkers() const { return m_Data.nPlayerStartWorkers; }
  int GetPlayerStartMaterials() const { return m_Data.nPlayerStartMaterials; }
  int GetPersonID() const { return m_Data.nPersonID; }
  int GetCityID() const { return m_Data.nCityID; }
  int GetHoodID() const { return m_Data.nHoodID; }

  // Slot 0..3: the slot's goal triple and true; other slots false.
  bool GetPlayerGoalInfo(int nSlot, int& nType, int& nData1, int& nData2) const;
  // Logs each goal slot whose triple the goal manager refuses; the count.
  int LogRefusedGoals() const;

  // How many taxes-compound intervals fit in a state time; nCurrent when
  // the interval is 0 (a level file may set it so), so that compounding
  // then stays where it is.
  int GetTaxesCompoundCount(DWORD dwStateTime, int nCurrent) const;

  // Campaign and levels 1..3.
  bool IsTutorialLevel() const;
  // Global play mode campaign and level above 35.
  bool IsBonusLevel() const;
  // City + 35 for cities 1..8, else 0.
  static int GetBonusLevelForCityID(int nCity);
  bool IsLastHoodLevel() const;
  int GetNextCityLevel() const;
  int GetPrevCityLevel() const;
  // A bonus level of the city the player voted for.
  bool IsValleyPrideLevel() const;

  // Texts in static buffers that the next call of the same getter reuses.
  const char* GetCityName(bool bUpper) const;
  const char* GetLevelTitle() const;
  const char* GetPersonName(bool bUpper) const;

  // Features the level offers (these read the global play mode).
  bool IsPaintAvailable() const;
  bool IsInspectionAvailable() const;
  bool IsLandscapeAvailable() const;
  bool IsHelpWantedAvailable() const;
  bool IsDirtyParksAvailable() const;
  bool IsPermitAvailable() const;
  bool IsPrimeLotsAvailable() const;

 private:
  // Whether the global play mode's level is at least the campaign or the
  // casual threshold.
  bool IsAvailableFrom(int nCareerLevel, int nEndlessLevel) const;

  int m_nLevel;
  int m_nMode;
  LevelData_struct m_Data;
};

extern CLevelMgr g_LevelMgr;
