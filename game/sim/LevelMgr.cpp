/*
 * Holds the level in play: its number, its mode and a copy of its record. SetLevel copies the row
 * from the built-in table and fills zero timings from per-mode default ranges. Init then, for the
 * campaign, overrides fields key by key from the level's information file: from the archive, or
 * from disk once after the developer switch is set. It also logs goal slots that would add no
 * goal. Save and Load copy the record as raw bytes. The other methods turn record seconds into
 * milliseconds and answer questions about cities, titles, moving between cities and which features
 * are open, partly from the global play mode.
 */
#include "game/sim/LevelMgr.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/rezmgr/RezMgr.h"
#include "game/app/BaseState.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/User.h"
#include "game/sim/GoalWords.h"
#include "lib/info/ZepInfo.h"
#include "platform/Paths.h"

// Save and Load copy the integers with memcpy, so the saved bytes are little-endian only because
// the machine is.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the saved record is written in memory order");
static_assert(USER_LAST_LEVEL == LEVEL_LAST_CAREER, "a profile keeps every campaign level and no other");

CLevelMgr g_LevelMgr;
bool g_bLoadLevelsFromFile = false;
char g_sDevLevelFolder[512] = "";
CRezMgr* g_pLevelRezMgr = nullptr;

namespace {

// The longest level time a file may set: its milliseconds times 100 (the
// deadline meter's arithmetic) still fit in a signed 32-bit value.
const int kMaxLevelTimeSecs = 21474;

// Surnames of the eight cities' mayors.
const char* const kMayorNames[8] = {"Ashcombe", "Brindle", "Calloway", "Dunmore",
                                    "Ellery",   "Fairweather", "Greaves", "Hollings"};

// A test archive set in g_pLevelRezMgr wins; otherwise the state archive is used. When both are
// null, the callers return false.
CRezMgr* LevelRezMgr() { return g_pLevelRezMgr ? g_pLevelRezMgr : g_pStateRezMgr; }

// Milliseconds of a record's seconds, in unsigned arithmetic.
DWORD Millis(int32_t nSecs) { return (DWORD)nSecs * 1000u; }

// The unsigned char cast keeps toupper defined for bytes above 127.
void Upper(char* s) {
  for (; *s; ++s) *s = (char)toupper((unsigned char)*s);
}

}  // namespace

CLevelMgr::CLevelMgr() { Clear(); }

CLevelMgr::~CLevelMgr() { Term(); }

void CLevelMgr::Clear() {
  m_nLevel = 0;
  m_nMode = 0;
  memset(&m_Data, 0, sizeof(m_Data));
}

void CLevelMgr::Term() { Clear(); }

bool CLevelMgr::Init(int nLevel, int nMode) {
  SetLevel(nLevel, nMode);
  if (g_bDevMode && g_bLoadLevelsFromFile) {
    // The switch is cleared before reading, so only this one Init reads from disk and later ones
    // use the archive again.
    g_bLoadLevelsFromFile = false;
    LoadExternalLevelData_FromFile();
  } else {
    LoadExternalLevelData();
  }
  // The log runs on the final record, whichever source gave the goals.
  LogRefusedGoals();
  return true;
}

void CLevelMgr::SetLevel(int nLevel, int nMode) {
  // Clamping keeps the level in 1..999: 0 becomes 1 and 1500 becomes 999.
  if (nLevel < 1) nLevel = 1;
  if (nLevel > LEVEL_MAX) nLevel = LEVEL_MAX;
  m_nLevel = nLevel;
  m_nMode = nMode;
  // Zeroing first means a level past the table, such as campaign level 44, or any level of an
  // unknown mode, starts from an all-zero record.
  memset(&m_Data, 0, sizeof(m_Data));
  const LevelData_struct* pTable = GetCustomLevelData(nMode);
  if (pTable && nLevel <= GetLastCustomLevel(nMode)) m_Data = pTable[nLevel];
  // Defaults come before any file override, so a key in the file beats a default, and a missing
  // key keeps it.
  SetDefaultValues();
}

void CLevelMgr::SetDefaultValues() {
  // Modes other than campaign and casual get no defaults, so their zero timings stay zero.
  if (m_nMode == LEVEL_MODE_CAREER)
    SetDefaultValues_Career();
  else if (m_nMode == LEVEL_MODE_ENDLESS)
    SetDefaultValues_Endless();
}

namespace {

// Default timings of one mode: each field's value at the first and at the
// last level of the range, linear in between.
struct DefaultRange {
  // A member pointer lets one loop fill the same fields from either table.
  int32_t LevelData_struct::*pField;
  int a, b;
};
// The campaign ranges run from level 1 to level 35, the last city level; the casual ranges run
// from map 1 to map 6.
const DefaultRange kCareerDefaults[] = {
    {&LevelData_struct::nSellFirstTimeSecs, 45, 30},        {&LevelData_struct::nDamageFirstTimeSecs, 100, 45},
    {&LevelData_struct::nDamageGameIntervalSecs, 60, 30},   {&LevelData_struct::nDamageHouseIntervalSecs, 75, 55},
    {&LevelData_struct::nTaxesFirstTimeSecs, 120, 60},      {&LevelData_struct::nTaxesCompoundIntervalSecs, 45, 15},
    {&LevelData_struct::nTaxesHouseIntervalSecs, 180, 90},  {&LevelData_struct::nHelpWantedFirstTimeSecs, 110, 70},
    {&LevelData_struct::nHelpWantedIntervalSecs, 300, 240}, {&LevelData_struct::nHelpWantedMaxEvents, 1, 5},
    {&LevelData_struct::nParkDirtyFirstTimeSecs, 120, 60},  {&LevelData_struct::nParkDirtyIntervalSecs, 240, 120},
};
const DefaultRange kEndlessDefaults[] = {
    {&LevelData_struct::nSellFirstTimeSecs, 30, 30},        {&LevelData_struct::nDamageFirstTimeSecs, 90, 30},
    {&LevelData_struct::nDamageGameIntervalSecs, 45, 20},   {&LevelData_struct::nDamageHouseIntervalSecs, 90, 45},
    {&LevelData_struct::nTaxesFirstTimeSecs, 120, 60},      {&LevelData_struct::nTaxesCompoundIntervalSecs, 45, 15},
    {&LevelData_struct::nTaxesHouseIntervalSecs, 180, 90},  {&LevelData_struct::nHelpWantedFirstTimeSecs, 90, 70},
    {&LevelData_struct::nHelpWantedIntervalSecs, 150, 130}, {&LevelData_struct::nHelpWantedMaxEvents, 1, 6},
    {&LevelData_struct::nParkDirtyFirstTimeSecs, 120, 60},  {&LevelData_struct::nParkDirtyIntervalSecs, 120, 60},
};

// Fields left 0 take their default; the expert time becomes half the
// level time.
template <size_t N>
void ApplyDefaults(LevelData_struct& d, const DefaultRange (&ranges)[N], int nLastLevel, int nLevel) {
  // This runs before the loop and before any file override, so the half comes from the table's
  // level time: 600 seconds gives 300. A LevelTimeSecs set later by a file does not change it.
  if (d.nLevelExpertTimeSecs == 0) d.nLevelExpertTimeSecs = d.nLevelTimeSecs / 2;
  for (const DefaultRange& r : ranges) {
    // Only zero fields take a default; a field the table sets, even to a negative value, keeps it.
    if (d.*r.pField == 0) d.*r.pField = Utils_ScaleToRange(1, nLastLevel, r.a, r.b, nLevel);
  }
}

}  // namespace

void CLevelMgr::SetDefaultValues_Career() {
  ApplyDefaults(m_Data, kCareerDefaults, LEVEL_LAST_CITY_LEVEL, m_nLevel);
}

void CLevelMgr::SetDefaultValues_Endless() { ApplyDefaults(m_Data, kEndlessDefaults, LEVEL_LAST_ENDLESS, m_nLevel); }

bool CLevelMgr::ReadLevelFile(CZepInfo& info) const {
  if (m_nMode != LEVEL_MODE_CAREER) return false;
  CRezMgr* pRez = LevelRezMgr();
  if (!pRez) return false;
  char sPath[64];
  // Level 7 gives MAPS_LEVELS_CAREER07; a level above 99 prints three digits, which still fits in
  // 64 bytes.
  snprintf(sPath, sizeof(sPath), "MAPS_LEVELS_CAREER%02i", m_nLevel);
  CRezItm* pItem = pRez->GetRezFromPath(sPath, CRezMgr::StrToType("ZIF"));
  if (!pItem) return false;
  const BYTE* pBytes = pItem->Load();
  if (!pBytes) return false;
  // Parsing must finish before UnLoad, because the bytes belong to the item.
  const bool bParsed = info.LoadFromBuf((const char*)pBytes, (int)pItem->GetSize()) != 0;
  pItem->UnLoad();
  if (!bParsed) Utils_LogTrace("CLevelMgr: %s is not an information file\n", sPath);
  return bParsed;
}

bool CLevelMgr::ReadLevelFileFromDisk(CZepInfo& info) const {
  if (m_nMode != LEVEL_MODE_CAREER) return false;
  // The two extra bytes hold the slash and the terminator.
  char sFolder[sizeof(g_sDevLevelFolder) + 2];
  if (g_sDevLevelFolder[0]) {
    snprintf(sFolder, sizeof(sFolder), "%s/", g_sDevLevelFolder);
  } else if (!GetResourcePath("levels", sFolder, sizeof(sFolder))) {
    return false;
  }
  char sPath[sizeof(sFolder) + 32];
  // A folder of dev/levels and level 7 give dev/levels/CAREER07.ZIF.
  snprintf(sPath, sizeof(sPath), "%sCAREER%02i.ZIF", sFolder, m_nLevel);
  FILE* pFile = fopen(sPath, "rb");
  if (!pFile) return false;
  std::vector<char> text;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof(chunk), pFile)) > 0) text.insert(text.end(), chunk, chunk + n);
  fclose(pFile);
  return !text.empty() && info.LoadFromBuf(text.data(), (int)text.size());
}

bool CLevelMgr::LoadExternalLevelData() {
  CZepInfo info;
  // Short-circuit: m_Data changes only when the file was found and parsed.
  return ReadLevelFile(info) && LoadExternalLevelData_FromZepInfo(info);
}

bool CLevelMgr::LoadExternalLevelData_FromFile() {
  CZepInfo info;
  return ReadLevelFileFromDisk(info) && LoadExternalLevelData_FromZepInfo(info);
}

bool CLevelMgr::LoadExternalLevelData_FromZepInfo(CZepInfo& info) {
  static const char* const kGoals = "Goals";
  LevelData_struct& d = m_Data;
  struct Key {
    const char* sName;
    int32_t* pField;
  };
  const Key keys[] = {
      {"LevelTimeSecs", &d.nLevelTimeSecs},
      {"LevelExpertTimeSecs", &d.nLevelExpertTimeSecs},
      {"SellFirstTimeSecs", &d.nSellFirstTimeSecs},
      {"DamageFirstTimeSecs", &d.nDamageFirstTimeSecs},
      {"DamageGameIntervalSecs", &d.nDamageGameIntervalSecs},
      {"DamageHouseIntervalSecs", &d.nDamageHouseIntervalSecs},
      {"TaxesFirstTimeSecs", &d.nTaxesFirstTimeSecs},
      {"TaxesHouseIntervalSecs", &d.nTaxesHouseIntervalSecs},
      {"TaxesCompoundIntervalSecs", &d.nTaxesCompoundIntervalSecs},
      {"HelpWantedFirstTimeSecs", &d.nHelpWantedFirstTimeSecs},
      {"HelpWantedIntervalSecs", &d.nHelpWantedIntervalSecs},
      {"HelpWantedMaxEvents", &d.nHelpWantedMaxEvents},
      {"ParkDirtyFirstTimeSecs", &d.nParkDirtyFirstTimeSecs},
      {"ParkDirtyIntervalSecs", &d.nParkDirtyIntervalSecs},
      {"PlayerStartMoney", &d.nPlayerStartMoney},
      {"PlayerStartWorkers", &d.nPlayerStartWorkers},
      {"PlayerStartMaterials", &d.nPlayerStartMaterials},
  };
  // The current value serves as the default, so a key the file lacks leaves the table or default
  // value in place.
  for (const Key& k : keys) *k.pField = info.GetValInt(kGoals, nullptr, nullptr, k.sName, *k.pField);
  // 21474 seconds is 21,474,000 ms, and times 100 that is 2,147,400,000, just under 2,147,483,647.
  // So -5 becomes 0 and 30000 becomes 21474. No other field is limited.
  if (d.nLevelTimeSecs < 0 || d.nLevelTimeSecs > kMaxLevelTimeSecs) {
    Utils_LogTrace("CLevelMgr: LevelTimeSecs %i of level %i limited to 0..%i\n", (int)d.nLevelTimeSecs, m_nLevel,
                   kMaxLevelTimeSecs);
    d.nLevelTimeSecs = d.nLevelTimeSecs < 0 ? 0 : kMaxLevelTimeSecs;
  }

  // Keys count from 1: slot 0 reads Goal1_Type, Goal1_Data1 and Goal1_Data2.
  for (int i = 0; i < LEVEL_NUM_GOALS; ++i) {
    LevelGoal_struct& g = d.Goals[i];
    char sKey[32];
    snprintf(sKey, sizeof(sKey), "Goal%i_Type", i + 1);
    const char* sWord = info.GetValString(kGoals, nullptr, nullptr, sKey, nullptr);
    // A missing type key keeps the slot's type, and so does an unknown word, which is also logged;
    // the data words are read either way.
    if (sWord) {
      const int nType = GetGoalTypeFromString(sWord);
      if (nType >= 0)
        g.nType = nType;
      else
        Utils_LogTrace("CLevelMgr: level %i %s=%s is no goal word; the slot keeps goal %i\n", m_nLevel, sKey, sWord,
                       (int)g.nType);
    }
    snprintf(sKey, sizeof(sKey), "Goal%i_Data1", i + 1);
    g.nData1 = info.GetValInt(kGoals, nullptr, nullptr, sKey, g.nData1);
    snprintf(sKey, sizeof(sKey), "Goal%i_Data2", i + 1);
    g.nData2 = info.GetValInt(kGoals, nullptr, nullptr, sKey, g.nData2);
  }
  return true;
}

int CLevelMgr::GetGoalTypeFromString(const char* sWord) { return GoalWords_GetTypeFromString(sWord); }

// The layout is the level as int32, the mode as int32, then the 652-byte record, 660 bytes in all.
// This form does not check for room.
BYTE* CLevelMgr::Save(BYTE* pOut) {
  if (!pOut) return nullptr;
  const int32_t head[2] = {m_nLevel, m_nMode};
  memcpy(pOut, head, sizeof(head));
  memcpy(pOut + sizeof(head), &m_Data, sizeof(m_Data));
  return pOut + LEVELMGR_SAVE_SIZE;
}

BYTE* CLevelMgr::Save(BYTE* pOut, const BYTE* pEnd) {
  // A reversed pair is refused too, and so is a buffer of 659 bytes.
  if (!pOut || !pEnd || pEnd < pOut || pEnd - pOut < LEVELMGR_SAVE_SIZE) return nullptr;
  return Save(pOut);
}

const BYTE* CLevelMgr::Load(const BYTE* pIn) {
  if (!pIn) return nullptr;
  int32_t head[2];
  memcpy(head, pIn, sizeof(head));
  // The check comes before anything is copied into the manager, so a refused record leaves the
  // current level untouched.
  if (head[0] < 1 || head[0] > LEVEL_MAX || (head[1] != LEVEL_MODE_CAREER && head[1] != LEVEL_MODE_ENDLESS)) {
    Utils_LogTrace("CLevelMgr::Load: level %i, mode %i refused\n", (int)head[0], (int)head[1]);
    return nullptr;
  }
  LevelData_struct data;
  memcpy(&data, pIn + sizeof(head), sizeof(data));
  // Forcing the last byte to 0 keeps each name a terminated string even from a damaged save; every
  // other field is taken as it stands.
  data.sMapTheme[LEVEL_NAME_LENGTH - 1] = 0;
  data.sMapImage[LEVEL_NAME_LENGTH - 1] = 0;
  data.sMapPlots[LEVEL_NAME_LENGTH - 1] = 0;
  data.sMapLayout[LEVEL_NAME_LENGTH - 1] = 0;
  m_nLevel = head[0];
  m_nMode = head[1];
  m_Data = data;
  return pIn + LEVELMGR_SAVE_SIZE;
}

const BYTE* CLevelMgr::Load(const BYTE* pIn, const BYTE* pEnd) {
  if (!pIn || !pEnd || pEnd < pIn || pEnd - pIn < LEVELMGR_SAVE_SIZE) return nullptr;
  return Load(pIn);
}

int CLevelMgr::GetLastCustomLevel(int nMode) {
  if (nMode == LEVEL_MODE_CAREER) return LEVEL_LAST_CAREER;
  if (nMode == LEVEL_MODE_ENDLESS) return LEVEL_LAST_ENDLESS;
  return 0;
}

// A row index is valid only up to GetLastCustomLevel for the same mode.
const LevelData_struct* CLevelMgr::GetCustomLevelData(int nMode) {
  if (nMode == LEVEL_MODE_CAREER) return g_LevelCareerData;
  if (nMode == LEVEL_MODE_ENDLESS) return g_LevelEndlessData;
  return nullptr;
}

// Millis multiplies as DWORD, so 45 seconds gives 45000 ms.
DWORD CLevelMgr::GetLevelTimer() const { return Millis(m_Data.nLevelTimeSecs); }
DWORD CLevelMgr::GetLevelExpertTimeInMillis() const { return Millis(m_Data.nLevelExpertTimeSecs); }
DWORD CLevelMgr::GetSellFirstTimeMillis() const { return Millis(m_Data.nSellFirstTimeSecs); }
DWORD CLevelMgr::GetDamageFirstTimeMillis() const { return Millis(m_Data.nDamageFirstTimeSecs); }
DWORD CLevelMgr::GetDamageGameIntervalMillis() const { return Millis(m_Data.nDamageGameIntervalSecs); }
DWORD CLevelMgr::GetDamageHouseIntervalMillis() const { return Millis(m_Data.nDamageHouseIntervalSecs); }
DWORD CLevelMgr::GetTaxesFirstTimeMillis() const { return Millis(m_Data.nTaxesFirstTimeSecs); }
DWORD CLevelMgr::GetTaxesHouseIntervalMillis() const { return Millis(m_Data.nTaxesHouseIntervalSecs); }
DWORD CLevelMgr::GetTaxesCompoundIntervalMillis() const { return Millis(m_Data.nTaxesCompoundIntervalSecs); }
DWORD CLevelMgr::GetHelpWantedFirstTimeMillis() const { return Millis(m_Data.nHelpWantedFirstTimeSecs); }
DWORD CLevelMgr::GetHelpWantedIntervalMillis() const { return Millis(m_Data.nHelpWantedIntervalSecs); }
DWORD CLevelMgr::GetParkDirtyFirstTimeMillis() const { return Millis(m_Data.nParkDirtyFirstTimeSecs); }
DWORD CLevelMgr::GetParkDirtyIntervalMillis() const { return Millis(m_Data.nParkDirtyIntervalSecs); }

bool CLevelMgr::GetPlayerGoalInfo(int nSlot, int& nType, int& nData1, int& nData2) const {
  // On false the out parameters are left unchanged.
  if (nSlot < 0 || nSlot >= LEVEL_NUM_GOALS) return false;
  nType = m_Data.Goals[nSlot].nType;
  nData1 = m_Data.Goals[nSlot].nData1;
  nData2 = m_Data.Goals[nSlot].nData2;
  return true;
}

int CLevelMgr::LogRefusedGoals() const {
  int nRefused = 0;
  for (int i = 0; i < LEVEL_NUM_GOALS; ++i) {
    const LevelGoal_struct& g = m_Data.Goals[i];
    // GoalWords_GetRefusal gives null for a triple it accepts and a reason text otherwise; slots
    // appear in the log as 1..4.
    const char* sWhy = GoalWords_GetRefusal(g.nType, g.nData1, g.nData2);
    if (!sWhy) continue;
    nRefused++;
    Utils_LogTrace("CLevelMgr: level %i (mode %i) goal %i {%i, %i, %i} adds no goal: %s\n", m_nLevel, m_nMode, i + 1,
                   (int)g.nType, (int)g.nData1, (int)g.nData2, sWhy);
  }
  return nRefused;
}

int CLevelMgr::GetTaxesCompoundCount(DWORD dwStateTime, int nCurrent) const {
  const DWORD dwInterval = GetTaxesCompoundIntervalMillis();
  // Returning nCurrent avoids dividing by zero. With a 45-second interval, a state time of 100000
  // ms gives 2 by integer division.
  if (dwInterval == 0) return nCurrent;
  return (int)(dwStateTime / dwInterval);
}

// This reads the manager's own mode, unlike IsBonusLevel.
bool CLevelMgr::IsTutorialLevel() const { return m_nMode == LEVEL_MODE_CAREER && m_nLevel >= 1 && m_nLevel <= 3; }

// This reads g_nPlayMode, not m_nMode, so it follows the global mode even when the manager was set
// for another.
bool CLevelMgr::IsBonusLevel() const { return g_nPlayMode == LEVEL_MODE_CAREER && m_nLevel > LEVEL_LAST_CITY_LEVEL; }

int CLevelMgr::GetBonusLevelForCityID(int nCity) {
  // City 3 gives level 38.
  return nCity >= 1 && nCity <= 8 ? nCity + LEVEL_LAST_CITY_LEVEL : 0;
}

bool CLevelMgr::IsLastHoodLevel() const {
  if (m_nMode != LEVEL_MODE_CAREER) return false;
  // Level 35 and the bonus levels count as last without a table read. For lower levels the next
  // row's city decides: if row 12 names a city other than level 11's, then level 11 is last. The
  // bound also keeps m_nLevel + 1 inside the table.
  if (m_nLevel > 34) return true;
  if (m_nLevel < 0) return false;
  return g_LevelCareerData[m_nLevel + 1].nCityID != m_Data.nCityID;
}

int CLevelMgr::GetNextCityLevel() const {
  // The scan returns the first later level whose city differs, which is the next city's first
  // level, and never looks past 35. The result is -1 for city 8, for level 34 and above, and
  // outside the campaign.
  if (m_nMode != LEVEL_MODE_CAREER || m_Data.nCityID >= 8 || m_nLevel >= 34) return -1;
  for (int n = (m_nLevel < 0 ? 0 : m_nLevel) + 1; n <= LEVEL_LAST_CITY_LEVEL; ++n) {
    if (g_LevelCareerData[n].nCityID != m_Data.nCityID) return n;
  }
  return -1;
}

int CLevelMgr::GetPrevCityLevel() const {
  if (m_nMode != LEVEL_MODE_CAREER || m_Data.nCityID <= 1 || m_nLevel <= 1) return -1;
  // The scan goes down from the previous level, capped at 43, so it returns the nearest earlier
  // level of another city, which is the previous city's last level.
  const int nStart = m_nLevel - 1 < LEVEL_LAST_CAREER ? m_nLevel - 1 : LEVEL_LAST_CAREER;
  for (int n = nStart; n >= 1; --n) {
    if (g_LevelCareerData[n].nCityID != m_Data.nCityID) return n;
  }
  return -1;
}

// The city compared is the one stored in the player's profile.
bool CLevelMgr::IsValleyPrideLevel() const { return IsBonusLevel() && m_Data.nCityID == g_User.GetCityVoted(); }

const char* CLevelMgr::GetCityName(bool bUpper) const {
  static char s_sName[256];
  // The buffer is cleared on each call, so a city outside 1..8 gives an empty string; city 3 uses
  // key ZPS_LEVELMGR_CITY_3.
  s_sName[0] = 0;
  if (m_Data.nCityID >= 1 && m_Data.nCityID <= 8) {
    char sKey[32];
    snprintf(sKey, sizeof(sKey), "ZPS_LEVELMGR_CITY_%i", (int)m_Data.nCityID);
    zifstrcpy(s_sName, sKey);
    if (bUpper) Upper(s_sName);
  }
  return s_sName;
}

const char* CLevelMgr::GetLevelTitle() const {
  static char s_sTitle[256];
  char sCity[256];
  snprintf(sCity, sizeof(sCity), "%s", GetCityName(true));
  const int nLevel = m_nLevel;
  // Casual play is checked first, so it never gets the tutorial title; the tutorial test reads
  // m_nMode, while the bonus test reads g_nPlayMode.
  if (g_nPlayMode == LEVEL_MODE_ENDLESS)
    zifsprintf(s_sTitle, "ZPS_LEVELMGR_TITLE_CASUAL", sCity);
  else if (IsTutorialLevel())
    zifsprintf(s_sTitle, "ZPS_LEVELMGR_TITLE_TUTORIAL", sCity, nLevel);
  else if (IsBonusLevel())
    zifsprintf(s_sTitle, "ZPS_LEVELMGR_TITLE_CAREER_BONUS", sCity);
  else
    zifsprintf(s_sTitle, "ZPS_LEVELMGR_TITLE_CAREER", sCity, nLevel);
  return s_sTitle;
}

const char* CLevelMgr::GetPersonName(bool bUpper) const {
  static char s_sName[64];
  s_sName[0] = 0;
  if (m_Data.nCityID >= 1 && m_Data.nCityID <= 8) {
    // City 1 gives the first surname; the record's nPersonID is not read here.
    snprintf(s_sName, sizeof(s_sName), "%s", kMayorNames[m_Data.nCityID - 1]);
    if (bUpper) Upper(s_sName);
  }
  return s_sName;
}

bool CLevelMgr::IsAvailableFrom(int nCareerLevel, int nEndlessLevel) const {
  if (g_nPlayMode == LEVEL_MODE_CAREER) return m_nLevel >= nCareerLevel;
  if (g_nPlayMode == LEVEL_MODE_ENDLESS) return m_nLevel >= nEndlessLevel;
  // Any other global mode offers no feature.
  return false;
}

// A casual threshold of 0 opens paint on every casual level.
bool CLevelMgr::IsPaintAvailable() const { return IsAvailableFrom(5, 0); }
bool CLevelMgr::IsInspectionAvailable() const { return IsAvailableFrom(13, 3); }
bool CLevelMgr::IsLandscapeAvailable() const { return IsAvailableFrom(16, 3); }
bool CLevelMgr::IsHelpWantedAvailable() const { return IsAvailableFrom(22, 3); }
bool CLevelMgr::IsDirtyParksAvailable() const { return IsAvailableFrom(24, 5); }
// Thresholds of 999 are met only by level 999, the clamp's upper bound.
bool CLevelMgr::IsPermitAvailable() const { return IsAvailableFrom(999, 999); }
bool CLevelMgr::IsPrimeLotsAvailable() const { return IsAvailableFrom(999, 999); }
