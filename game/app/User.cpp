/*
 * Holds one player profile and moves it to and from a section of a profile file through the
 * Get/WritePrivateProfile calls. Arrays are stored as digit text of a fixed width per entry. Save
 * skips any key whose stored text already matches. Campaign setters act only when g_nPlayMode is
 * 0. Casual maps, ratings and gifts take no such check. Clear, Term and Init bring a profile to a
 * known start; Copy and Load overwrite every field.
 */
#include "game/app/User.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/PlayerFiles.h"
#include "game/app/UserMgr.h"
#include "platform/Profile.h"

// RecordLevelResult and RecordCasualResult compare their own address with this object to decide
// whether to write the options through at once.
CUser g_User;

// Digit widths of the stored arrays.
#define TIP_DIGITS 2
// One digit covers the four statuses 0 to 3.
#define LEVEL_STATUS_DIGITS 1
// Three digits match the 999 cap kept by IncLevelNumPlays.
#define LEVEL_PLAYS_DIGITS 3
// Nine digits hold best times in milliseconds up to 999,999,999.
#define LEVEL_TIME_DIGITS 9
#define CASUAL_DIGITS 2
// SetCityRating clamps stars to 0 to 4, so two digits are more than enough.
#define RATING_DIGITS 2
// Size of the text buffer for writing an array, and of the all-zeros default used when reading
// one.
#define DIGIT_TEXT_SIZE 1024

// Clearing here means that every field has a defined value before Init or Load runs.
CUser::CUser() { Clear(); }

CUser::~CUser() { Term(); }

// An empty name makes IsValid false, so a cleared profile counts as no profile.
void CUser::Clear() {
  m_sName[0] = 0;
  m_sScoreName[0] = 0;
  m_sSubmitName[0] = 0;
  m_sGuid[0] = 0;
  m_nNumPlays = 0;
  m_bDisableTips = false;
  memset(m_aryTips, 0, sizeof(m_aryTips));
  m_bMusicMute = false;
  m_bDidSaveGameWarning = false;
  memset(m_aryLevelStatus, 0, sizeof(m_aryLevelStatus));
  memset(m_aryLevelNumPlays, 0, sizeof(m_aryLevelNumPlays));
  memset(m_aryLevelBestTimes, 0, sizeof(m_aryLevelBestTimes));
  memset(m_aryCityGifts, 0, sizeof(m_aryCityGifts));
  memset(m_aryHouseConstructs, 0, sizeof(m_aryHouseConstructs));
  memset(m_aryHouseUpgrades, 0, sizeof(m_aryHouseUpgrades));
  m_bDidFinishedGame = false;
  m_bDidFinishedGamePerfect = false;
  m_nCareerEarnings = 0;
  memset(m_aryCasualLevelStatus, 0, sizeof(m_aryCasualLevelStatus));
  memset(m_aryCityRatings, 0, sizeof(m_aryCityRatings));
  m_bAlreadyVoted = false;
  m_nVotedCity = 0;
  m_nGlobeBonusState = 0;
}

void CUser::Term() { Clear(); }

// A null name returns false and leaves the profile as it was. Term runs first so that no progress
// from an earlier profile carries over. All three names start as the given name, and each Init
// makes a new id.
bool CUser::Init(const char* name) {
  if (!name) return false;
  Term();
  Utils_CopyUTF8(m_sName, name, sizeof(m_sName));
  Utils_CopyUTF8(m_sScoreName, name, sizeof(m_sScoreName));
  Utils_CopyUTF8(m_sSubmitName, name, sizeof(m_sSubmitName));
  Utils_CreateGuid(m_sGuid, true);
  return true;
}

// Self-copy returns early. The string fields are copied whole, including any bytes after their
// terminator.
void CUser::Copy(const CUser& other) {
  if (&other == this) return;
  memcpy(m_sName, other.m_sName, sizeof(m_sName));
  memcpy(m_sScoreName, other.m_sScoreName, sizeof(m_sScoreName));
  memcpy(m_sSubmitName, other.m_sSubmitName, sizeof(m_sSubmitName));
  memcpy(m_sGuid, other.m_sGuid, sizeof(m_sGuid));
  m_nNumPlays = other.m_nNumPlays;
  m_bDisableTips = other.m_bDisableTips;
  memcpy(m_aryTips, other.m_aryTips, sizeof(m_aryTips));
  m_bMusicMute = other.m_bMusicMute;
  m_bDidSaveGameWarning = other.m_bDidSaveGameWarning;
  memcpy(m_aryLevelStatus, other.m_aryLevelStatus, sizeof(m_aryLevelStatus));
  memcpy(m_aryLevelNumPlays, other.m_aryLevelNumPlays, sizeof(m_aryLevelNumPlays));
  memcpy(m_aryLevelBestTimes, other.m_aryLevelBestTimes, sizeof(m_aryLevelBestTimes));
  memcpy(m_aryCityGifts, other.m_aryCityGifts, sizeof(m_aryCityGifts));
  memcpy(m_aryHouseConstructs, other.m_aryHouseConstructs, sizeof(m_aryHouseConstructs));
  memcpy(m_aryHouseUpgrades, other.m_aryHouseUpgrades, sizeof(m_aryHouseUpgrades));
  m_bDidFinishedGame = other.m_bDidFinishedGame;
  m_bDidFinishedGamePerfect = other.m_bDidFinishedGamePerfect;
  m_nCareerEarnings = other.m_nCareerEarnings;
  memcpy(m_aryCasualLevelStatus, other.m_aryCasualLevelStatus, sizeof(m_aryCasualLevelStatus));
  memcpy(m_aryCityRatings, other.m_aryCityRatings, sizeof(m_aryCityRatings));
  m_bAlreadyVoted = other.m_bAlreadyVoted;
  m_nVotedCity = other.m_nVotedCity;
  m_nGlobeBonusState = other.m_nGlobeBonusState;
}

// ---------------------------------------------------------------------------
// Storage

// Profiles are written often (whenever the list changes or a result is
// recorded); a value already stored is not written again, so each save
// costs only what changed.
static void WriteValue(const char* section, const char* key, const char* value, const char* file) {
  // Worked example: for value "12" the buffer is 4 bytes and the default is "xxx". A stored "12"
  // compares equal and nothing is written. A missing key reads "xxx", and a stored "12345" is cut
  // to "123"; both differ, so the key is written.
  size_t len = strlen(value);
  std::vector<char> stored(len + 2);
  // A missing key reads as a text one byte longer than the value: never equal.
  std::string missing(len + 1, 'x');
  GetPrivateProfileString(section, key, missing.c_str(), stored.data(), (DWORD)stored.size(), file);
  if (strcmp(stored.data(), value) == 0) return;
  WritePrivateProfileString(section, key, value, file);
}

// "%lld" of any 64-bit value takes at most 20 characters, which fits in 32.
static void WriteNumber(const char* section, const char* key, int64_t value, const char* file) {
  char text[32];
  snprintf(text, sizeof(text), "%lld", (long long)value);
  WriteValue(section, key, text, file);
}

static void WriteInts(const char* section, const char* key, const int* values, int count, int width,
                      const char* file) {
  char text[DIGIT_TEXT_SIZE];
  Utils_FillStringWithIntArray(text, values, count, width);
  WriteValue(section, key, text, file);
}

static void WriteBools(const char* section, const char* key, const bool* flags, int count, const char* file) {
  char text[DIGIT_TEXT_SIZE];
  Utils_FillStringWithBoolArray(text, flags, count);
  WriteValue(section, key, text, file);
}

// A missing key reads as a text of zeros, so every entry becomes 0. A text
// longer than its array is read up to the array's length.
#define DIGIT_READ_SIZE 65536
// The default holds 1023 zeros. The read buffer is 65536 bytes, and the vector is returned by
// value, so the caller's .data() lasts only for that full expression.
static std::vector<char> ReadDigits(const char* section, const char* key, const char* file) {
  char zeros[DIGIT_TEXT_SIZE];
  memset(zeros, '0', DIGIT_TEXT_SIZE - 1);
  zeros[DIGIT_TEXT_SIZE - 1] = 0;
  std::vector<char> text(DIGIT_READ_SIZE);
  GetPrivateProfileString(section, key, zeros, text.data(), DIGIT_READ_SIZE, file);
  return text;
}

static void ReadInts(const char* section, const char* key, int* values, int count, int width, const char* file) {
  Utils_FillArrayWithIntString(ReadDigits(section, key, file).data(), values, count, width);
}

static void ReadBools(const char* section, const char* key, bool* flags, int count, const char* file) {
  Utils_FillArrayWithBoolString(ReadDigits(section, key, file).data(), flags, count);
}

// Reads at most 255 bytes and copies them into the field with the field's size as the limit. A
// missing key gives an empty text.
static void ReadUserText(const char* section, const char* key, char* buffer, size_t size, const char* file) {
  char text[256];
  GetPrivateProfileString(section, key, "", text, sizeof(text), file);
  Utils_CopyUTF8(buffer, text, size);
}

// Null arguments return false. Otherwise the result is always true, because no write is checked.
// Flags are stored as 0 or 1, and Load reads them back with != 0.
bool CUser::Save(const char* section, const char* file) const {
  if (!section || !file) return false;
  WriteValue(section, "Name", m_sName, file);
  WriteValue(section, "ScoreName", m_sScoreName, file);
  WriteValue(section, "SubmitName", m_sSubmitName, file);
  WriteValue(section, "Guid", m_sGuid, file);
  WriteNumber(section, "NumPlays", m_nNumPlays, file);
  WriteNumber(section, "DisableTips", m_bDisableTips ? 1 : 0, file);
  WriteNumber(section, "MusicMute", m_bMusicMute ? 1 : 0, file);
  WriteNumber(section, "DidSaveGameWarning", m_bDidSaveGameWarning ? 1 : 0, file);
  WriteNumber(section, "DidFinishedGame", m_bDidFinishedGame ? 1 : 0, file);
  WriteNumber(section, "DidFinishedGamePerfect", m_bDidFinishedGamePerfect ? 1 : 0, file);
  WriteNumber(section, "AlreadyVoted", m_bAlreadyVoted ? 1 : 0, file);
  WriteNumber(section, "VotedCity", m_nVotedCity, file);
  WriteNumber(section, "GlobeBonusState", m_nGlobeBonusState, file);
  WriteNumber(section, "CareerEarnings", m_nCareerEarnings, file);
  // Tip counters keep counting past their two digits: the stored text is
  // clamped to 99 so that every later counter stays in its place.
  WriteInts(section, "AllTips", m_aryTips, USER_NUM_TIPS, TIP_DIGITS, file);
  WriteInts(section, "AllLevelStatus", m_aryLevelStatus, USER_NUM_LEVELS, LEVEL_STATUS_DIGITS, file);
  WriteInts(section, "AllLevelNumPlays", m_aryLevelNumPlays, USER_NUM_LEVELS, LEVEL_PLAYS_DIGITS, file);
  WriteInts(section, "AllLevelBestTimes", m_aryLevelBestTimes, USER_NUM_LEVELS, LEVEL_TIME_DIGITS, file);
  WriteBools(section, "AllCityGifts", m_aryCityGifts, USER_NUM_GIFTS, file);
  WriteBools(section, "AllHouseConstructs", m_aryHouseConstructs, USER_NUM_HOUSE_MODELS, file);
  WriteBools(section, "AllHouseUpgrades", m_aryHouseUpgrades, USER_NUM_HOUSE_UPGRADES, file);
  WriteInts(section, "AllCasualLevelStatus", m_aryCasualLevelStatus, USER_NUM_CASUAL, CASUAL_DIGITS, file);
  WriteInts(section, "AllCityRatings", m_aryCityRatings, USER_NUM_CITIES, RATING_DIGITS, file);
  return true;
}

// Every field is overwritten. A key missing from the section becomes 0, false or an empty text, so
// loading an empty section gives a blank profile.
bool CUser::Load(const char* section, const char* file) {
  if (!section || !file) return false;
  ReadUserText(section, "Name", m_sName, sizeof(m_sName), file);
  ReadUserText(section, "ScoreName", m_sScoreName, sizeof(m_sScoreName), file);
  ReadUserText(section, "SubmitName", m_sSubmitName, sizeof(m_sSubmitName), file);
  ReadUserText(section, "Guid", m_sGuid, sizeof(m_sGuid), file);
  m_nNumPlays = (int)GetPrivateProfileInt(section, "NumPlays", 0, file);
  m_bDisableTips = GetPrivateProfileInt(section, "DisableTips", 0, file) != 0;
  m_bMusicMute = GetPrivateProfileInt(section, "MusicMute", 0, file) != 0;
  m_bDidSaveGameWarning = GetPrivateProfileInt(section, "DidSaveGameWarning", 0, file) != 0;
  m_bDidFinishedGame = GetPrivateProfileInt(section, "DidFinishedGame", 0, file) != 0;
  m_bDidFinishedGamePerfect = GetPrivateProfileInt(section, "DidFinishedGamePerfect", 0, file) != 0;
  m_bAlreadyVoted = GetPrivateProfileInt(section, "AlreadyVoted", 0, file) != 0;
  m_nVotedCity = (int)GetPrivateProfileInt(section, "VotedCity", 0, file);
  m_nGlobeBonusState = (int)GetPrivateProfileInt(section, "GlobeBonusState", 0, file);
  // Read as 64 bits, because career totals run past the int range up to USER_MAX_CAREER_EARNINGS.
  m_nCareerEarnings = GetPrivateProfileInt64(section, "CareerEarnings", 0, file);
  ReadInts(section, "AllTips", m_aryTips, USER_NUM_TIPS, TIP_DIGITS, file);
  ReadInts(section, "AllLevelStatus", m_aryLevelStatus, USER_NUM_LEVELS, LEVEL_STATUS_DIGITS, file);
  ReadInts(section, "AllLevelNumPlays", m_aryLevelNumPlays, USER_NUM_LEVELS, LEVEL_PLAYS_DIGITS, file);
  ReadInts(section, "AllLevelBestTimes", m_aryLevelBestTimes, USER_NUM_LEVELS, LEVEL_TIME_DIGITS, file);
  // A level past the last (an older build could open one) is dropped: the
  // next write stores 0 in its place.
  for (int level = USER_LAST_LEVEL + 1; level < USER_NUM_LEVELS; level++)
    m_aryLevelStatus[level] = m_aryLevelNumPlays[level] = m_aryLevelBestTimes[level] = 0;
  ReadBools(section, "AllCityGifts", m_aryCityGifts, USER_NUM_GIFTS, file);
  ReadBools(section, "AllHouseConstructs", m_aryHouseConstructs, USER_NUM_HOUSE_MODELS, file);
  ReadBools(section, "AllHouseUpgrades", m_aryHouseUpgrades, USER_NUM_HOUSE_UPGRADES, file);
  ReadInts(section, "AllCasualLevelStatus", m_aryCasualLevelStatus, USER_NUM_CASUAL, CASUAL_DIGITS, file);
  ReadInts(section, "AllCityRatings", m_aryCityRatings, USER_NUM_CITIES, RATING_DIGITS, file);
  return true;
}

bool CUser::SaveFileNameOf(const char* guid, char* buffer, int mode) {
  if (!buffer || !guid) return false;
  // Saves live in the data folder and nowhere else (the working folder
  // would be the name alone).
  if (!g_sUserDataPath[0]) return false;
  // Mode 0 selects the campaign save and mode 1 the casual one; any other mode gives false with
  // the buffer unwritten.
  if (mode != 0 && mode != 1) return false;
  const int n = snprintf(buffer, USER_SAVE_NAME_SIZE, "%sGablewood2_%s_%s.sav", g_sUserDataPath,
                         mode == 0 ? "Campaign" : "Casual", guid);
  // snprintf returns the length it would have written. A path of USER_SAVE_NAME_SIZE characters or
  // more is cut short, and the call returns false even though the buffer holds text.
  return n > 0 && n < USER_SAVE_NAME_SIZE;
}

// A null text sets an empty score name.
void CUser::SetScoreName(const char* text) { Utils_CopyUTF8(m_sScoreName, text ? text : "", sizeof(m_sScoreName)); }

// ---------------------------------------------------------------------------
// Tips

int CUser::GetUserTip(int i) const { return (i >= 0 && i < USER_NUM_TIPS) ? m_aryTips[i] : 0; }

// Counts how often a tip was shown; an index outside 0 to 31 is ignored.
void CUser::IncUserTip(int i) {
  if (i >= 0 && i < USER_NUM_TIPS) m_aryTips[i]++;
}

// Sets the count to 1 instead of adding, so a tip counted several times goes back to 1.
void CUser::SetTipDisplayed(int i) {
  if (i >= 0 && i < USER_NUM_TIPS) m_aryTips[i] = 1;
}

void CUser::ResetTipsFlags() { memset(m_aryTips, 0, sizeof(m_aryTips)); }

// ---------------------------------------------------------------------------
// Levels

int CUser::GetLevelStatus(int level) const {
  // Levels run from 1 to USER_LAST_LEVEL; level 0 and anything past 43 read as locked.
  return (level >= 1 && level <= USER_LAST_LEVEL) ? m_aryLevelStatus[level] : 0;
}

bool CUser::SetLevelStatus(int level, int status) {
  // Campaign progress changes only when g_nPlayMode is 0; any other mode or an out-of-range level
  // returns false with nothing stored.
  if (level < 1 || level > USER_LAST_LEVEL || g_nPlayMode != 0) return false;
  m_aryLevelStatus[level] = status;
  return true;
}

bool CUser::SetLevelStatusIfBetter(int level, int status) {
  if (level < 1 || level > USER_LAST_LEVEL || g_nPlayMode != 0) return false;
  // True also when nothing changed. Example: a stored LEVEL_PERFECT (3) offered LEVEL_PASSED (2)
  // stays 3, and the call still returns true.
  if (m_aryLevelStatus[level] >= status) return true;
  m_aryLevelStatus[level] = status;
  return true;
}

// Level 1 always counts as open. The walk stops at the first locked level: with statuses 2, 2, 1,
// 0 for levels 1 to 4 it returns 3.
int CUser::GetHighestUnlockedLevel() const {
  int highest = 1;
  for (int level = 2; level <= USER_LAST_LEVEL; level++) {
    if (m_aryLevelStatus[level] == LEVEL_LOCKED) return highest;
    highest = level;
  }
  return highest > 43 ? 43 : highest;
}

int CUser::GetLevelNumPlays(int level) const {
  return (level >= 0 && level <= USER_LAST_LEVEL) ? m_aryLevelNumPlays[level] : 0;
}

void CUser::IncLevelNumPlays(int level) {
  if (level < 0 || level > USER_LAST_LEVEL || g_nPlayMode != 0) return;
  // Stops at 999 so the count stays within its three stored digits.
  if (m_aryLevelNumPlays[level] < 999) m_aryLevelNumPlays[level]++;
}

int CUser::GetLevelBestTime(int level) const {
  return (level >= 0 && level <= USER_LAST_LEVEL) ? m_aryLevelBestTimes[level] : 0;
}

bool CUser::SetLevelBestTimeIfBetter(int level, int ms) {
  if (level < 0 || level > USER_LAST_LEVEL || g_nPlayMode != 0) return false;
  // 0 means no time yet, so the first time is always taken. An equal time is not better: a stored
  // 45000 offered 45000 returns false.
  if (m_aryLevelBestTimes[level] != 0 && ms >= m_aryLevelBestTimes[level]) return false;
  m_aryLevelBestTimes[level] = ms;
  return true;
}

void CUser::UnlockLevels() {
  // Goes through SetLevelStatusIfBetter, so perfect levels keep their mark, and nothing changes
  // outside play mode 0.
  for (int level = 1; level <= 35; level++) SetLevelStatusIfBetter(level, LEVEL_PASSED);
}

void CUser::ForceAllLevelsPerfect() {
  for (int level = 1; level <= USER_LAST_LEVEL; level++) SetLevelStatusIfBetter(level, LEVEL_PERFECT);
  // Gifts 1 to 9 are set; gift 0 is left as it was.
  for (int city = 1; city <= 9; city++) SetCityGiftReceived(city);
}

// Writes the arrays directly, bypassing the play-mode check, so it applies in any mode.
void CUser::SkipEntireTutorial() {
  for (int level = 1; level <= 3; level++) {
    m_aryLevelStatus[level] = LEVEL_PERFECT;
    m_aryLevelNumPlays[level] = 1;
    m_aryLevelBestTimes[level] = 30000;
  }
  SetCityGiftReceived(1);
}

// Names, id, tips, settings, casual progress, vote and globe state are kept. Level 1 is left open
// so a new career has somewhere to start.
void CUser::ResetForNewCareer() {
  memset(m_aryLevelStatus, 0, sizeof(m_aryLevelStatus));
  memset(m_aryLevelNumPlays, 0, sizeof(m_aryLevelNumPlays));
  memset(m_aryLevelBestTimes, 0, sizeof(m_aryLevelBestTimes));
  memset(m_aryCityGifts, 0, sizeof(m_aryCityGifts));
  memset(m_aryHouseConstructs, 0, sizeof(m_aryHouseConstructs));
  memset(m_aryHouseUpgrades, 0, sizeof(m_aryHouseUpgrades));
  memset(m_aryCityRatings, 0, sizeof(m_aryCityRatings));
  m_nCareerEarnings = 0;
  m_bDidFinishedGame = false;
  m_bDidFinishedGamePerfect = false;
  m_aryLevelStatus[1] = LEVEL_UNLOCKED;
}

// "Stored" is also true when the status was already as good, so a replay can still improve the
// best time. Only the current profile is written through.
bool CUser::RecordLevelResult(int level, int status, int ms) {
  bool stored = SetLevelStatusIfBetter(level, status);
  if (stored) SetLevelBestTimeIfBetter(level, ms);
  if (stored && this == &g_User) CPlayerFiles::WriteThroughProfile();
  return stored;
}

// Casual results take no play-mode check. For map 9, map 10 reads as locked, but
// SetCasualLevelStatus refuses it, so nothing past 9 opens.
bool CUser::RecordCasualResult(int map) {
  if (!SetCasualLevelStatus(map, LEVEL_PASSED)) return false;
  if (GetCasualLevelStatus(map + 1) == LEVEL_LOCKED) SetCasualLevelStatus(map + 1, LEVEL_UNLOCKED);
  if (this == &g_User) CPlayerFiles::WriteThroughProfile();
  return true;
}

// ---------------------------------------------------------------------------
// Casual maps, cities, houses

// Opens every casual map; a map already passed keeps its mark.
void CUser::UnlockCasualLevels() {
  // The loop also reaches index 0, which the getter and setter never touch.
  for (int i = 0; i < USER_NUM_CASUAL; i++)
    if (m_aryCasualLevelStatus[i] < LEVEL_UNLOCKED) m_aryCasualLevelStatus[i] = LEVEL_UNLOCKED;
}

int CUser::GetCasualLevelStatus(int map) const { return (map >= 1 && map <= 9) ? m_aryCasualLevelStatus[map] : 0; }

bool CUser::SetCasualLevelStatus(int map, int status) {
  if (map < 1 || map > 9) return false;
  m_aryCasualLevelStatus[map] = status;
  return true;
}

int CUser::GetCityRating(int city) const { return (city >= 1 && city <= 8) ? m_aryCityRatings[city] : 0; }

// An out-of-range city returns 0 and stores nothing. Stars are clamped: 7 is stored and returned
// as 4, and -2 as 0.
int CUser::SetCityRating(int city, int stars) {
  if (city < 1 || city > 8) return 0;
  if (stars < 0) stars = 0;
  if (stars > 4) stars = 4;
  m_aryCityRatings[city] = stars;
  return stars;
}

bool CUser::IsCityGiftReceived(int i) const { return i >= 0 && i < USER_NUM_GIFTS && m_aryCityGifts[i]; }

void CUser::SetCityGiftReceived(int i) {
  if (i >= 0 && i < USER_NUM_GIFTS) m_aryCityGifts[i] = true;
}

// True means the model has not been built yet; an out-of-range model gives false.
bool CUser::IsFirstTimeHouseConstruction(int model) const {
  return model >= 0 && model < USER_NUM_HOUSE_MODELS && !m_aryHouseConstructs[model];
}

void CUser::SetHouseConstructed(int model) {
  if (model >= 0 && model < USER_NUM_HOUSE_MODELS) m_aryHouseConstructs[model] = true;
}

bool CUser::IsFirstHouseUpgrade(int upgrade) const {
  return upgrade >= 0 && upgrade < USER_NUM_HOUSE_UPGRADES && !m_aryHouseUpgrades[upgrade];
}

void CUser::SetHouseUpgradeDone(int upgrade) {
  if (upgrade >= 0 && upgrade < USER_NUM_HOUSE_UPGRADES) m_aryHouseUpgrades[upgrade] = true;
}

void CUser::AddCareerEarnings(int64_t amount) {
  // Earnings count only in play mode 0 and when g_nLevel is 4 or more.
  if (g_nPlayMode != 0 || g_nLevel < 4) return;
  // Saturating add: the total never passes the cap, whatever the amount.
  int64_t total = m_nCareerEarnings;
  // Example: with a total of 999999999000 and an amount of 5000, the total is above the cap minus
  // 5000 (999999994999), so it becomes the cap.
  if (amount > 0 && total > USER_MAX_CAREER_EARNINGS - amount) {
    total = USER_MAX_CAREER_EARNINGS;
  } else if (amount < 0 && total < INT64_MIN - amount) {
    total = INT64_MIN;
  } else {
    total += amount;
  }
  // Also catches a total that was already above the cap, for instance one loaded from the file,
  // when it is added to with a zero or negative amount.
  if (total >= 1000000000000LL) total = USER_MAX_CAREER_EARNINGS;
  m_nCareerEarnings = total;
}

// Both ends are included. An empty range, where first is above last, returns true.
bool CUser::AllLevels(int first, int last, int atLeast) const {
  for (int level = first; level <= last; level++) {
    if (m_aryLevelStatus[level] < atLeast) return false;
  }
  return true;
}

int CUser::GetNumBonusLevelsPassed() const {
  int n = 0;
  // Bonus levels are 36 to 43; both passed and perfect count.
  for (int level = 36; level <= 43; level++) {
    if (m_aryLevelStatus[level] >= LEVEL_PASSED) n++;
  }
  return n;
}

#undef TIP_DIGITS
#undef LEVEL_STATUS_DIGITS
#undef LEVEL_PLAYS_DIGITS
#undef LEVEL_TIME_DIGITS
#undef CASUAL_DIGITS
#undef RATING_DIGITS
#undef DIGIT_TEXT_SIZE
#undef DIGIT_READ_SIZE
