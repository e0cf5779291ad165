/*
 * Keeps the game's high-score boards: local, daily and all-time sets of one board per map, all
 * held in one array of CHighScoreMgr, each board a fixed-size list of CHighScoreEntry kept sorted
 * best first by completion time, then workers, then materials, lower being better. A board is
 * stored in the preferences and exchanged with a leaderboard server through two CZepNetScoresBase
 * links that Init creates. LoadEntries, SaveEntries and fetches use the first link; a post sends a
 * daily list on the first and an all-time list on the second. After a Begin call the caller polls
 * CommUpdate until it stops returning working, and CommUpdate then applies the result to the
 * board. Utils_AddScoreName adds a finished level's result to that level's local board and
 * remembers the entry in g_pLastGameEntry, whose game id marks the item whose server rank is
 * reported back.
 */
#include "game/app/HighScoreMgr.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/app/GameGlobals.h"
#include "game/app/GameOptions.h"
#include "game/app/GameUtils.h"
#include "lib/std/ZepTime.h"
#include "platform/Profile.h"

// The three const pointers below split this array into thirds: with 6 maps, local boards are 0..5,
// daily boards 6..11 and all-time boards 12..17.
CHighScoreMgr g_aryHighScoreMgrsRegularAll[3 * HIGHSCORE_NUM_MAPS];
CHighScoreMgr* const g_aryHighScoresLocal = &g_aryHighScoreMgrsRegularAll[0];
CHighScoreMgr* const g_aryHighScoresDaily = &g_aryHighScoreMgrsRegularAll[HIGHSCORE_NUM_MAPS];
CHighScoreMgr* const g_aryHighScoresAllTime = &g_aryHighScoreMgrsRegularAll[2 * HIGHSCORE_NUM_MAPS];
// Lists every board's address in array order; its 18 initialisers match the array only while
// HIGHSCORE_NUM_MAPS is 6.
CHighScoreMgr* g_aryHighScoresAllTypes[3 * HIGHSCORE_NUM_MAPS] = {
    &g_aryHighScoreMgrsRegularAll[0],  &g_aryHighScoreMgrsRegularAll[1],  &g_aryHighScoreMgrsRegularAll[2],
    &g_aryHighScoreMgrsRegularAll[3],  &g_aryHighScoreMgrsRegularAll[4],  &g_aryHighScoreMgrsRegularAll[5],
    &g_aryHighScoreMgrsRegularAll[6],  &g_aryHighScoreMgrsRegularAll[7],  &g_aryHighScoreMgrsRegularAll[8],
    &g_aryHighScoreMgrsRegularAll[9],  &g_aryHighScoreMgrsRegularAll[10], &g_aryHighScoreMgrsRegularAll[11],
    &g_aryHighScoreMgrsRegularAll[12], &g_aryHighScoreMgrsRegularAll[13], &g_aryHighScoreMgrsRegularAll[14],
    &g_aryHighScoreMgrsRegularAll[15], &g_aryHighScoreMgrsRegularAll[16], &g_aryHighScoreMgrsRegularAll[17]};
const char g_aryBoardNames[HIGHSCORE_NUM_MAPS][32] = {"casual_1", "casual_2", "casual_3",
                                                       "casual_4", "casual_5", "casual_6"};

// Points at a slot of a board's entry array, so a later sort or clear of that board changes what
// it sees.
CHighScoreEntry* g_pLastGameEntry = nullptr;
// The post passes these ranks' addresses to the server requests, which fill them in;
// Utils_AddScoreName resets all three to 0.
int g_nLastGameAllTimeRank = 0;
int g_nLastGameDailyRank = 0;
int g_nLastGameLocalRank = 0;
CHighScoreTownLink* g_pHighScoreTownLink = nullptr;
// Utils_GetScoreNameIfNeeded gives up while this is null.
PushScoreNameScreenFn g_pfnPushScoreNameScreen = nullptr;

// The publisher's own name is never posted.
static bool IsHouseName(const char* name) { return strcasecmp(name, "Vantorr") == 0; }

// ---------------------------------------------------------------------------
// Entries

CHighScoreEntryBase::CHighScoreEntryBase()
    : m_nType(0), m_nProgramStart(0), m_nGameStart(0), m_nGameEnd(0), m_nPostsDaily(0), m_nPostsAllTime(0) {
  m_sGameGuid[0] = 0;
  m_sInstallGuid[0] = 0;
}

// Type 1 is the only type AddEntry(const CHighScoreEntry*) accepts, and IsSame compares types
// before anything else.
CHighScoreEntry::CHighScoreEntry() {
  Clear();
  m_nType = 1;
}

// Resets every field except m_nType, so a cleared entry keeps its type.
void CHighScoreEntry::Clear() {
  m_sGameGuid[0] = 0;
  m_sInstallGuid[0] = 0;
  m_nProgramStart = m_nGameStart = m_nGameEnd = 0;
  m_nPostsDaily = m_nPostsAllTime = 0;
  m_sName[0] = 0;
  m_nCompletionTime = m_nWorkersEmployed = m_nMaterialsUsed = 0;
}

// A null name or a negative time returns false and leaves the entry unchanged; null ids become
// empty strings, and each string is cut to its buffer's size.
bool CHighScoreEntry::Init(const char* name, int time, int workers, int materials, const char* gameId,
                           const char* installId, int64_t programStart, int64_t gameStart, int64_t gameEnd,
                           int dailyPosts, int allTimePosts) {
  if (!name || time < 0) return false;
  Utils_CopyUTF8(m_sName, name, sizeof(m_sName));
  Utils_CopyUTF8(m_sGameGuid, gameId ? gameId : "", sizeof(m_sGameGuid));
  Utils_CopyUTF8(m_sInstallGuid, installId ? installId : "", sizeof(m_sInstallGuid));
  m_nCompletionTime = time;
  m_nWorkersEmployed = workers;
  m_nMaterialsUsed = materials;
  m_nProgramStart = programStart;
  m_nGameStart = gameStart;
  m_nGameEnd = gameEnd;
  m_nPostsDaily = dailyPosts;
  m_nPostsAllTime = allTimePosts;
  return true;
}

// Copies the whole entry, type included; copying onto itself is skipped.
bool CHighScoreEntry::Init(const CHighScoreEntry* other) {
  if (!other) return false;
  if (other != this) *this = *other;
  return true;
}

// Two entries match on type, the three scores and the name; ids and times are not compared.
bool CHighScoreEntry::IsSame(const CHighScoreEntryBase* other) const {
  if (!other || other->GetType() != m_nType) return false;
  const CHighScoreEntry* e = static_cast<const CHighScoreEntry*>(other);
  return e->m_nCompletionTime == m_nCompletionTime && e->m_nWorkersEmployed == m_nWorkersEmployed &&
         e->m_nMaterialsUsed == m_nMaterialsUsed && strcmp(e->m_sName, m_sName) == 0;
}

// Compares in strict order: against (100, 6, 10), an entry (100, 5, 20) wins on workers despite
// using more materials, and an equal entry is not better.
bool CHighScoreEntry::IsBetterThan(int time, int workers, int materials) const {
  if (m_nCompletionTime != time) return m_nCompletionTime < time;
  if (m_nWorkersEmployed != workers) return m_nWorkersEmployed < workers;
  return m_nMaterialsUsed < materials;
}

// ---------------------------------------------------------------------------
// Board

CHighScoreMgr::CHighScoreMgr() : m_pLink1(nullptr), m_pLink2(nullptr) { Clear(); }

// Term terminates and deletes both links.
CHighScoreMgr::~CHighScoreMgr() { Term(); }

// Resets the board to empty with room for HIGHSCORE_MAX_ENTRIES, no links and nothing pending; it
// sets the link pointers to null without deleting them.
void CHighScoreMgr::Clear() {
  for (CHighScoreEntry& e : m_aryEntries) e.Clear();
  m_nNumEntries = 0;
  m_nMaxEntries = HIGHSCORE_MAX_ENTRIES;
  m_sBoard[0] = 0;
  m_pLink1 = m_pLink2 = nullptr;
  m_bPosting = m_bFetching = false;
  m_bLink1Busy = m_bLink2Busy = false;
  m_nLink1Result = m_nLink2Result = ZEPNETSCORES_NOTHING_PENDING;
  m_nIterator = 0;
  m_bFlag = false;
  m_bLoadFailed = false;
}

// Term runs first, so a repeated Init releases the old links. Both new links must initialise, or
// both are freed and false is returned with the board left empty and linkless. The maximum is
// clamped into 0..HIGHSCORE_MAX_ENTRIES, so -3 gives 0.
bool CHighScoreMgr::Init(const char* name, bool flag, int maximum) {
  if (!name) return false;
  Term();
  CZepNetScoresBase* links[2] = {ZepNetScores_Create(), ZepNetScores_Create()};
  for (CZepNetScoresBase*& link : links) {
    if (link && !link->Init(g_pZepServerPost, g_sHighScoreServerBase, "/ZepLeaderBoard1Servlet/ZepLeaderBoard1Servlet",
                            "gwd2", g_sVersionStringWithTimeStamp, g_sLanguage, g_sRegion, 0, g_sPartnerID,
                            g_sChannelID)) {
      // Nulling the failed link lets the check below see the failure.
      delete link;
      link = nullptr;
    }
  }
  // Deleting a null pointer does nothing, so both are deleted whichever one failed.
  if (!links[0] || !links[1]) {
    delete links[0];
    delete links[1];
    return false;
  }
  m_pLink1 = links[0];
  m_pLink2 = links[1];
  m_nNumEntries = 0;
  m_nMaxEntries = maximum < HIGHSCORE_MAX_ENTRIES ? maximum : HIGHSCORE_MAX_ENTRIES;
  if (m_nMaxEntries < 0) m_nMaxEntries = 0;
  m_bFlag = flag;
  Utils_CopyUTF8(m_sBoard, name, sizeof(m_sBoard));
  return true;
}

// Keeps m_nMaxEntries and the board name, so only the entries, the links and the pending state are
// dropped.
void CHighScoreMgr::Term() {
  for (CHighScoreEntry& e : m_aryEntries) e.Clear();
  m_nNumEntries = 0;
  for (CZepNetScoresBase** link : {&m_pLink1, &m_pLink2}) {
    if (*link) {
      (*link)->Term();
      delete *link;
      *link = nullptr;
    }
  }
  m_bPosting = m_bFetching = false;
  m_bLink1Busy = m_bLink2Busy = false;
}

// Refuses a null or empty name and a full board; it never evicts, so callers make room first with
// MakeRoomFor. The entry goes into the first free slot and SortEntries moves it into its place.
bool CHighScoreMgr::AddEntry(const char* name, int time, int workers, int materials, const char* gameId,
                             const char* installId, int64_t programStart, int64_t gameStart, int64_t gameEnd,
                             int dailyPosts, int allTimePosts) {
  if (!name || !name[0] || IsFull()) return false;
  if (!m_aryEntries[m_nNumEntries].Init(name, time, workers, materials, gameId, installId, programStart, gameStart,
                                        gameEnd, dailyPosts, allTimePosts))
    return false;
  m_nNumEntries++;
  SortEntries();
  return true;
}

bool CHighScoreMgr::AddEntry(const CHighScoreEntry* entry) {
  // Only type-1 entries are copied in.
  if (!entry || IsFull() || entry->GetType() != 1) return false;
  m_aryEntries[m_nNumEntries].Init(entry);
  m_nNumEntries++;
  SortEntries();
  return true;
}

void CHighScoreMgr::RemoveAllEntries() {
  // Clears every slot up to the maximum, not just the used ones.
  for (int i = 0; i < m_nMaxEntries; i++) m_aryEntries[i].Clear();
  m_nNumEntries = 0;
}

void CHighScoreMgr::RemoveLowestEntry() {
  // The list is sorted best first, so dropping the count discards the worst entry; its data stays
  // in the slot until overwritten.
  if (m_nNumEntries > 0) m_nNumEntries--;
}

CHighScoreEntry* CHighScoreMgr::GetEntryAtIndex(int i) {
  // Returns null outside 0..count-1.
  return (i >= 0 && i < m_nNumEntries) ? &m_aryEntries[i] : nullptr;
}

CHighScoreEntry* CHighScoreMgr::GetFirstEntry() {
  m_nIterator = 0;
  return GetEntryAtIndex(0);
}

CHighScoreEntry* CHighScoreMgr::GetNextEntry() {
  // The iterator stops at the count, so once past the end every further call keeps returning null.
  if (m_nIterator < m_nNumEntries) m_nIterator++;
  return GetEntryAtIndex(m_nIterator);
}

bool CHighScoreMgr::SwapEntries(int a, int b) {
  // Equal indices return true without a range check.
  if (a == b) return true;
  if (a < 0 || b < 0 || a >= m_nNumEntries || b >= m_nNumEntries) return false;
  CHighScoreEntry t = m_aryEntries[a];
  m_aryEntries[a] = m_aryEntries[b];
  m_aryEntries[b] = t;
  return true;
}

// For each position i, any later entry that is better is swapped in, so slot i ends with the best
// of the rest. Times 30, 10, 20 become 10, 30, 20 at i = 0, then 10, 20, 30 at i = 1.
void CHighScoreMgr::SortEntries() {
  for (int i = 0; i + 1 < m_nNumEntries; i++) {
    for (int j = i + 1; j < m_nNumEntries; j++) {
      const CHighScoreEntry& a = m_aryEntries[i];
      if (m_aryEntries[j].IsBetterThan(a.GetCompletionTime(), a.GetWorkersEmployed(), a.GetMaterialsUsed()))
        SwapEntries(i, j);
    }
  }
}

bool CHighScoreMgr::IsHighScore(int time, int workers, int materials) const {
  // While there is room, or the board is empty, any result qualifies.
  if (!IsFull() || m_nNumEntries == 0) return true;
  const CHighScoreEntry& last = m_aryEntries[m_nNumEntries - 1];
  if (time != last.GetCompletionTime()) return time < last.GetCompletionTime();
  if (workers != last.GetWorkersEmployed()) return workers < last.GetWorkersEmployed();
  // A result equal to the worst entry on all three scores still qualifies: against a worst of
  // (100, 5, 20), (100, 5, 20) is true and (100, 5, 21) is false.
  return materials <= last.GetMaterialsUsed();
}

// Looks only at entries from index 20 on and drops the most posted one. Entry 20 with 3 and 1
// posts scores 4/6, entry 21 with 3 and 3 scores 1.0, so entry 21 goes. Ties keep the first, and
// an entry with no posts is never chosen.
bool CHighScoreMgr::RemoveHiddenEntry() {
  int chosen = -1;
  double best = 0.0;
  for (int i = 20; i < m_nNumEntries; i++) {
    const CHighScoreEntry& e = m_aryEntries[i];
    double value = (e.GetSuccessfulPostsAllTime() + e.GetSuccessfulPostsDaily()) / 6.0;
    if (value > best) {
      best = value;
      chosen = i;
    }
  }
  if (chosen < 0) return false;
  // Moving the chosen entry to the end leaves the list unsorted until the next AddEntry sorts it.
  SwapEntries(chosen, m_nNumEntries - 1);
  RemoveLowestEntry();
  return true;
}

// Returns true when there is room or room was made: first by dropping a much-posted entry past
// index 20, else by dropping the worst entry if the new result strictly beats it. A negative time
// never makes room.
bool CHighScoreMgr::MakeRoomFor(int time, int workers, int materials) {
  if (!IsFull()) return true;
  if (RemoveHiddenEntry()) return true;
  // Nothing was ever posted (offline, or world records off): a result that
  // sorts before the worst entry takes its place.
  if (m_nNumEntries > 0) {
    const CHighScoreEntry& last = m_aryEntries[m_nNumEntries - 1];
    // Only a temporary carrier for IsBetterThan.
    CHighScoreEntry probe;
    probe.Init("probe", time < 0 ? 0 : time, workers, materials, "", "", 0, 0, 0, 0, 0);
    if (time >= 0 && probe.IsBetterThan(last.GetCompletionTime(), last.GetWorkersEmployed(), last.GetMaterialsUsed())) {
      RemoveLowestEntry();
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Local boards in the preferences

int CHighScoreMgr::SaveEntries(const char* file) {
  // Returns the number of entries written, or 0.
  if (!m_pLink1 || !file) return 0;
  // A board that could not be read at start is never saved, so the unreadable stored copy is not
  // replaced by an empty one.
  if (m_bLoadFailed) {
    Utils_LogTrace("CHighScoreMgr::SaveEntries : %s was not read at start, the stored board is kept\n", m_sBoard);
    return 0;
  }
  // Drops the link's earlier output so only this board is written.
  m_pLink1->RemoveOutputEntries();
  for (int i = 0; i < m_nMaxEntries; i++) {
    const CHighScoreEntry& e = m_aryEntries[i];
    // Cleared slots have time 0 and are skipped; item numbers stay slot index + 1, so the
    // numbering can have gaps.
    if (e.GetCompletionTime() <= 0) continue;
    int n = i + 1;
    m_pLink1->AddEntryItem(n, "name", e.GetName());
    m_pLink1->AddEntryItem(n, "completiontime", e.GetCompletionTime());
    m_pLink1->AddEntryItem(n, "workersemployed", e.GetWorkersEmployed());
    m_pLink1->AddEntryItem(n, "materialsused", e.GetMaterialsUsed());
    m_pLink1->AddEntryItem(n, "gameguid", e.GetGameGuid());
    m_pLink1->AddEntryItem(n, "installguid", e.GetInstallGuid());
    m_pLink1->AddEntryItem(n, "progstart", e.GetProgramStart());
    m_pLink1->AddEntryItem(n, "gamestart", e.GetGameStart());
    m_pLink1->AddEntryItem(n, "gameend", e.GetGameEnd());
    // The full game: without the item a reader takes the entry for a demo's.
    m_pLink1->AddEntryItem(n, "demo", false);
    m_pLink1->AddEntryItem(n, "successfulpostsdaily", e.GetSuccessfulPostsDaily());
    m_pLink1->AddEntryItem(n, "successfulpostsalltime", e.GetSuccessfulPostsAllTime());
  }
  // An unnamed board is stored under the key "scores" in the "Scores" section.
  const char* key = m_sBoard[0] ? m_sBoard : "scores";
  return m_pLink1->WriteEntriesToIni(key, file, "Scores") ? m_nNumEntries : 0;
}

// Reads items 1..maximum. A missing number reads as an empty name and is then refused by AddEntry,
// as is anything past a full board. Server lists are read without post counts, so fetched entries
// start at zero posts.
void CHighScoreMgr::ReadReceivedEntries(CZepNetScoresBase* link, bool withPosts) {
  for (int n = 1; n <= m_nMaxEntries; n++) {
    char name[HIGHSCORE_NAME_SIZE] = "", gameId[HIGHSCORE_GUID_SIZE] = "", installId[HIGHSCORE_GUID_SIZE] = "";
    link->GetEntryItem(n, "name", name, sizeof(name));
    int time = link->GetEntryItemInt(n, "completiontime", 0);
    int workers = link->GetEntryItemInt(n, "workersemployed", 0);
    int materials = link->GetEntryItemInt(n, "materialsused", 0);
    link->GetEntryItem(n, "gameguid", gameId, sizeof(gameId));
    link->GetEntryItem(n, "installguid", installId, sizeof(installId));
    int64_t programStart = link->GetEntryItemInt64(n, "progstart", 0);
    int64_t gameStart = link->GetEntryItemInt64(n, "gamestart", 0);
    int64_t gameEnd = link->GetEntryItemInt64(n, "gameend", 0);
    int daily = withPosts ? link->GetEntryItemInt(n, "successfulpostsdaily", 0) : 0;
    int allTime = withPosts ? link->GetEntryItemInt(n, "successfulpostsalltime", 0) : 0;
    if (time >= 0)
      AddEntry(name, time, workers, materials, gameId, installId, programStart, gameStart, gameEnd, daily, allTime);
  }
}

int CHighScoreMgr::LoadEntries(const char* file) {
  // The board is emptied and the failure flag reset before anything is read, so every failure
  // below returns an empty board.
  RemoveAllEntries();
  m_bLoadFailed = false;
  if (!m_pLink1 || !file) return 0;
  m_pLink1->RemoveInputEntries();
  const char* key = m_sBoard[0] ? m_sBoard : "scores";
  if (!m_pLink1->GetEntriesFromIni(key, file, "Scores")) {
    // No stored board is an empty one; a stored board that cannot be read
    // stays as it is on disk.
    if (Profile_Exists("Scores", key)) {
      // The flag makes SaveEntries keep the stored board.
      m_bLoadFailed = true;
      Utils_LogTrace("CHighScoreMgr::LoadEntries : the stored board %s cannot be read\n", key);
    }
    return 0;
  }
  // The stored post counts are read back with the entries.
  ReadReceivedEntries(m_pLink1, true);
  return m_nNumEntries;
}

// ---------------------------------------------------------------------------
// Server exchange

void CHighScoreMgr::AddPostedItems(CZepNetScoresBase* link, int n, const CHighScoreEntry& e, int& counter) {
  link->AddEntryItem(n, "name", e.GetName());
  link->AddEntryItem(n, "completiontime", e.GetCompletionTime());
  link->AddEntryItem(n, "workersemployed", e.GetWorkersEmployed());
  link->AddEntryItem(n, "materialsused", e.GetMaterialsUsed());
  link->AddEntryItem(n, "gameguid", e.GetGameGuid());
  link->AddEntryItem(n, "installguid", e.GetInstallGuid());
  link->AddEntryItem(n, "progstart", e.GetProgramStart());
  link->AddEntryItem(n, "gamestart", e.GetGameStart());
  link->AddEntryItem(n, "gameend", e.GetGameEnd());
  link->AddEntryItem(n, "demo", false);
  link->AddEntryItem(n, "numruns", g_GameOptions.GetNumRuns());
  link->AddEntryItem(n, "numscoresubmits", counter++);
}

// Refuses while another exchange is pending or either link is missing. An empty list is not sent;
// if neither is sent it still returns true, posting stays off and CommUpdate reports idle.
bool CHighScoreMgr::BeginPutEntriesToServer() {
  if (m_bPosting || m_bFetching || !m_pLink1 || !m_pLink2) return false;
  Utils_LogTrace("CHighScoreMgr::BeginPutEntriesToServer : m_sBoard = %s\n", m_sBoard);
  m_pLink1->RemoveOutputEntries();
  int64_t now = (int64_t)Zep_GetSystemTime();
  int counter = g_GameOptions.GetNumScoreSubmits();
  m_bLink1Busy = m_bLink2Busy = false;
  m_nLink1Result = m_nLink2Result = ZEPNETSCORES_NOTHING_PENDING;

  // Daily list: games of the last 24 hours, at most 3 posts each.
  int included = 0, rankIndex = 0;
  for (int i = 0; i < m_nMaxEntries; i++) {
    CHighScoreEntry& e = m_aryEntries[i];
    if (IsHouseName(e.GetName())) continue;
    // An entry whose game ended more than a day ago is set past the limit of 3 daily posts.
    if (e.GetGameEnd() + HIGHSCORE_DAY_UNITS < now) {
      e.SetSuccessfulPostsDaily(4);
      continue;
    }
    // Only entries posted 0..2 times go out, so each is sent at most 3 times.
    if (e.GetSuccessfulPostsDaily() > 2) continue;
    included++;
    AddPostedItems(m_pLink1, included, e, counter);
    // The last game's entry, if never posted to this list, gets its item number passed as the rank
    // index; the server then writes its rank into g_nLastGameDailyRank. 0 marks none.
    if (g_pLastGameEntry && e.GetSuccessfulPostsDaily() == 0 && strcmp(e.GetGameGuid(), g_pLastGameEntry->GetGameGuid()) == 0)
      rankIndex = included;
  }
  // For example "casual_1" posts as "casual_1_daily"; the name is cut to 127 characters.
  std::string name = m_sBoard[0] ? std::string(m_sBoard) + "_daily" : "daily";
  if (name.size() > 127) name.resize(127);
  if (included > 0) {
    // A failed start returns false with nothing busy.
    if (m_pLink1->BeginPutToServer(name.c_str(), nullptr, 0, rankIndex, &g_nLastGameDailyRank, 0, nullptr) != 1) {
      m_bPosting = false;
      return false;
    }
    m_bLink1Busy = true;
    m_bPosting = true;
  }

  // All-time list: at most 3 posts each.
  m_pLink2->RemoveOutputEntries();
  included = 0;
  rankIndex = 0;
  for (int i = 0; i < m_nMaxEntries; i++) {
    CHighScoreEntry& e = m_aryEntries[i];
    // Unlike the daily list, entries with no positive completion time are left out.
    if (IsHouseName(e.GetName()) || e.GetSuccessfulPostsAllTime() > 2 || e.GetCompletionTime() <= 0) continue;
    included++;
    AddPostedItems(m_pLink2, included, e, counter);
    if (g_pLastGameEntry && e.GetSuccessfulPostsAllTime() == 0 &&
        strcmp(e.GetGameGuid(), g_pLastGameEntry->GetGameGuid()) == 0)
      rankIndex = included;
  }
  name = m_sBoard[0] ? std::string(m_sBoard) + "_alltime" : "alltime";
  if (name.size() > 127) name.resize(127);
  if (included > 0) {
    // Cancels the daily request already started, so a failed post leaves neither link busy.
    if (m_pLink2->BeginPutToServer(name.c_str(), nullptr, 0, rankIndex, &g_nLastGameAllTimeRank, 0, nullptr) != 1) {
      if (m_bLink1Busy) m_pLink1->CancelServerComm();
      m_bLink1Busy = false;
      m_bPosting = false;
      return false;
    }
    m_bLink2Busy = true;
    m_bPosting = true;
  }
  return true;
}

// Bumps each entry's count only for a list that reached the server, using the same conditions that
// selected it for that list. Each bump also increments the game's submit count. The time is read
// again, so an entry whose day ran out meanwhile is not counted.
void CHighScoreMgr::EndPutEntriesToServer(bool dailyDone, bool allTimeDone) {
  Utils_LogTrace("CHighScoreMgr::EndPutEntriesToServer : m_sBoard = %s\n", m_sBoard);
  int64_t now = (int64_t)Zep_GetSystemTime();
  // Only a list that reached the server counts as posted, so a failed post
  // is sent again next time.
  for (int i = 0; i < m_nMaxEntries; i++) {
    CHighScoreEntry& e = m_aryEntries[i];
    if (IsHouseName(e.GetName())) continue;
    if (dailyDone && e.GetGameEnd() + HIGHSCORE_DAY_UNITS >= now && e.GetSuccessfulPostsDaily() < 3) {
      e.SetSuccessfulPostsDaily(e.GetSuccessfulPostsDaily() + 1);
      g_GameOptions.IncrementNumScoreSubmits();
    }
    if (allTimeDone && e.GetCompletionTime() > 0 && e.GetSuccessfulPostsAllTime() < 3) {
      e.SetSuccessfulPostsAllTime(e.GetSuccessfulPostsAllTime() + 1);
      g_GameOptions.IncrementNumScoreSubmits();
    }
  }
  m_bPosting = false;
}

// Fetches through the first link only, under the board's own name.
bool CHighScoreMgr::BeginGetEntriesFromServer() {
  if (m_bPosting || m_bFetching || !m_pLink1) return false;
  Utils_LogTrace("CHighScoreMgr::BeginGetEntriesFromServer : m_sBoard = %s\n", m_sBoard);
  if (m_pLink1->BeginGetFromServer(m_sBoard, 1, 20, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0) != 1) {
    Utils_LogTrace("CHighScoreMgr::BeginGetEntriesFromServer : BeginGetFromServer failed!\n");
    return false;
  }
  m_bFetching = true;
  m_bLink1Busy = true;
  return true;
}

void CHighScoreMgr::EndGetEntriesFromServer() {
  Utils_LogTrace("CHighScoreMgr::EndGetEntriesFromServer : m_sBoard = %s\n", m_sBoard);
  // The received list replaces the board.
  RemoveAllEntries();
  ReadReceivedEntries(m_pLink1, false);
  m_bFetching = false;
}

// A list that was never sent stays at nothing pending and counts as good.
static bool IsGoodLinkResult(int r) { return r == ZEPNETSCORES_DONE || r == ZEPNETSCORES_NOTHING_PENDING; }

// Polls each busy link; started means the request is still running. Once neither is busy, the
// posted counts are applied and DONE returns only if both results are good. If the daily list is
// done and the all-time list fails, only the daily counts rise and FAILED is returned.
int CHighScoreMgr::CommUpdate() {
  if (m_bPosting) {
    // Each half is polled until it stops working; a failed request is
    // released so that the next post can start.
    CZepNetScoresBase* links[2] = {m_pLink1, m_pLink2};
    bool* busy[2] = {&m_bLink1Busy, &m_bLink2Busy};
    int* result[2] = {&m_nLink1Result, &m_nLink2Result};
    for (int k = 0; k < 2; k++) {
      if (!*busy[k]) continue;
      int r = links[k]->UpdateServerComm();
      if (r == ZEPNETSCORES_STARTED) continue;
      *busy[k] = false;
      *result[k] = r;
      if (!IsGoodLinkResult(r)) links[k]->CancelServerComm();
    }
    if (m_bLink1Busy || m_bLink2Busy) return HIGHSCORE_COMM_WORKING;
    EndPutEntriesToServer(m_nLink1Result == ZEPNETSCORES_DONE, m_nLink2Result == ZEPNETSCORES_DONE);
    return IsGoodLinkResult(m_nLink1Result) && IsGoodLinkResult(m_nLink2Result) ? HIGHSCORE_COMM_DONE
                                                                               : HIGHSCORE_COMM_FAILED;
  }
  if (m_bFetching) {
    // A fetch with no busy link counts as nothing pending and reads the link's current data.
    int r = m_bLink1Busy ? m_pLink1->UpdateServerComm() : ZEPNETSCORES_NOTHING_PENDING;
    if (r == ZEPNETSCORES_STARTED) return HIGHSCORE_COMM_WORKING;
    m_bLink1Busy = false;
    if (IsGoodLinkResult(r)) {
      EndGetEntriesFromServer();
      return HIGHSCORE_COMM_DONE;
    }
    // A failed fetch leaves the board empty.
    m_pLink1->CancelServerComm();
    Utils_LogTrace("CHighScoreMgr::EndGetEntriesFromServer : m_sBoard = %s\n", m_sBoard);
    RemoveAllEntries();
    m_bFetching = false;
    return HIGHSCORE_COMM_FAILED;
  }
  return HIGHSCORE_COMM_IDLE;
}

// Cancels without EndPutEntriesToServer, so no post count changes.
void CHighScoreMgr::CommCancel() {
  if (m_bPosting) {
    if (m_bLink1Busy) m_pLink1->CancelServerComm();
    if (m_bLink2Busy) m_pLink2->CancelServerComm();
    m_bLink1Busy = m_bLink2Busy = false;
    m_bPosting = false;
  } else if (m_bFetching) {
    if (m_bLink1Busy) m_pLink1->CancelServerComm();
    m_bLink1Busy = false;
    m_bFetching = false;
  }
}

// Empties a usable buffer and always returns true.
bool CHighScoreMgr::GetRatingsData(char* buffer, int size) {
  if (buffer && size > 0) buffer[0] = 0;
  return true;
}

// ---------------------------------------------------------------------------
// Game side

int Utils_GetScoresIndexForMode(int, int level) { return level - 1; }

// The mode is ignored: level 1..HIGHSCORE_NUM_MAPS picks local board level-1, so level 3 gives
// index 2; any other level gives null.
CHighScoreMgr* Utils_GetScoresForMode(int mode, int level) {
  int index = Utils_GetScoresIndexForMode(mode, level);
  return (index >= 0 && index < HIGHSCORE_NUM_MAPS) ? &g_aryHighScoresLocal[index] : nullptr;
}

// The second argument is ignored. The finished level's time counts as the completion time, and no
// result is stored without a town link.
bool Utils_AddScoreName(const char* name, bool) {
  if (!name || !name[0]) return false;
  CHighScoreMgr* board = Utils_GetScoresForMode(g_nPlayMode, g_nLevel);
  if (!board) return false;
  if (!g_pHighScoreTownLink) {
    Utils_LogTrace("Utils_AddScoreName : no town, no entry\n");
    return false;
  }
  int workers = g_pHighScoreTownLink->GetTotalWorkers();
  int materials = g_pHighScoreTownLink->GetNumMaterialsUsed();
  // The return value is not checked; if no room is made, AddEntry refuses on the full board and no
  // entry below matches.
  board->MakeRoomFor((int)g_dwLevelTime, workers, materials);
  board->AddEntry(name, (int)g_dwLevelTime, workers, materials, g_sGameGuid, g_sAppGuid, g_int64AppStartTime,
                  g_int64GameStartTime, (int64_t)Zep_GetSystemTime(), 0, 0);
  // Sorting may have moved the new entry, so it is found again by its game id.
  g_pLastGameEntry = nullptr;
  for (CHighScoreEntry* e = board->GetFirstEntry(); e; e = board->GetNextEntry()) {
    if (strcmp(e->GetGameGuid(), g_sGameGuid) == 0) {
      g_pLastGameEntry = e;
      break;
    }
  }
  // Ranks stay 0 until the next post fills them.
  g_nLastGameAllTimeRank = 0;
  g_nLastGameDailyRank = 0;
  g_nLastGameLocalRank = 0;
  return true;
}

// Cheaters and levels without a board get no name screen.
bool Utils_GetScoreNameIfNeeded(int mode, int level) {
  if (g_bCheater || !Utils_GetScoresForMode(mode, level)) return false;
  if (!g_pfnPushScoreNameScreen) {
    Utils_LogTrace("Utils_GetScoreNameIfNeeded : no score-name screen\n");
    return false;
  }
  g_pfnPushScoreNameScreen();
  return true;
}
