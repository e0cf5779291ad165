// The player's files: the preferences (profiles, options, score tables), the
// saved games and the log, and what the game does so that nothing a player
// made is lost.
//
// - One running copy per player: a second start tells the player that the
//   game runs already, asks the running copy to show its window, and ends
//   without touching any file.
// - The data folder is the only place for saved games and the log: when it
//   cannot be made the player is told and nothing is saved this run.
// - A file that cannot be read is kept aside under a new name beside it and
//   the player is told where; it is never written over.
// - Leaving play writes the town first; when that fails the player is told
//   why and chooses between going back to the town and leaving unsaved.
// - The town and the preferences move as one: the preferences that go with
//   a staged town name it, and a start after a kill finishes or drops it,
//   so the saved town and the career on disk always come from one moment.
// - The log keeps the current run and the one before, each of bounded size.
#pragma once

#include <cstddef>
#include <string>

struct CProfileData;

class CPlayerFiles {
 public:
  // ---- Start-up ----
  // Takes the lock of the preferences' folder and of the data folder. False
  // when another copy holds one: the player has been told, that copy was
  // asked to show its window, and nothing was written.
  static bool TakeInstanceLock();
  static void ReleaseInstanceLock();
  // Sets g_sUserDataPath to the data folder (made when missing), or empties
  // it when the folder cannot be made; false then.
  static bool FindDataFolder();
  // Once the texts are loaded: the boxes about a data folder that could not
  // be made, about preferences that could not be read (kept aside first,
  // written again only after the player has seen the box) and about
  // preferences that cannot be written; then FinishOrDropStagedTowns.
  static void CheckAtStart();
  // The towns a killed way out of play left staged beside their saves
  // ("<save>.tmp"): those the preferences name (the kill came between the
  // preferences' rename and the town's, or the town waited to be put in
  // place) take their saves' places; any other is removed. Either way the
  // preferences and the saves on disk come from one moment. When a named
  // one cannot take its place (its folder read-only, or not there), it
  // stays, the preferences keep naming it for a later start (see
  // CSaveGame::AddPendingStagedMark), and the player is told.
  static void FinishOrDropStagedTowns();
  // Before the log opens at sPath: a log grown past its bound is moved to
  // "<log>.old" (replacing the one before), so the log holds this run and
  // at most the one before it.
  static void PrepareLog(const char* sPath);
  // Whether a preferences key ("section:key") is one the game keeps: a
  // profile's section ("User<n>") or one of the options' sections. A
  // preferences file with none of them is not the game's (see Profile.h).
  static bool IsGameKey(const std::string& key);
  // 0 when preferences read are whole as the game writes them; EBADMSG when
  // a file without the writer's closing line (an older one) was cut in or
  // before the profiles' sections it counts ("Misc:NumUsers"): the last
  // counted section lacks its name, or begins as a profile the game wrote
  // and lacks the profile's last key (its keys are sorted, the profiles'
  // sections last), or names no profile at all while the data folder holds
  // profiles' saved games. See Profile_SetWholeFileTest.
  static int WhyPreferencesNotWhole(const CProfileData& data);
  static const long kLogMaxBytes = 4L * 1024 * 1024;

  // ---- Play ----
  // Before play is left (a quit, the window closed, another screen): the
  // profile and the town are written. When that fails the player is told
  // why and asked whether to leave without saving: true to leave, false to
  // stay in the town (nothing changes).
  static bool ConfirmLeavingPlay();
  // Whether play was last left with its town unsaved (the write failed and
  // the player chose to leave, or the game was told to end): the game's
  // exit status says so, on whatever screen the game ends. Only a town
  // written clears it (NoteTownSaved).
  static bool IsTownLeftUnsaved();
  static void NoteTownSaved();
  // Which file the last failed write of play failed on: the preferences
  // (the town beside them was then not committed) or the town. The boxes
  // name the file and its folder.
  static void NoteWriteFailedIn(bool bPreferences);
  // A level passed (bPassed) or failed could not be written (nErr: why, an
  // errno value): the player is told at once, in the words of the ways out
  // of play.
  static void TellLevelEndNotSaved(int nErr, bool bPassed);
  // Writes the current profile (and the list it belongs to) to the
  // preferences at once; nothing when it is not one of the list read at
  // start. False when the file could not be written.
  static bool WriteThroughProfile();
  // The saved game of the mode could not be loaded (nErr: why, an errno
  // value, or 0 when its contents are damaged): it is moved aside and the
  // player is told once. True when it was moved.
  static bool KeepUnreadableSave(int nMode, int nErr);

  // ---- Texts ----
  // Why a file could not be read or written, for the player (nErr an errno
  // value; 0 for damaged contents).
  static void ReasonText(int nErr, char* sText, size_t nSize);

 private:
  // Why play's last write failed, for the boxes: the reason alone for the
  // town, or the preferences' path and the reason; *pFolder (when given)
  // becomes the folder of the preferences in that case.
  static void FailureText(int nErr, char* sText, size_t nSize, std::string* pFolder);
};
