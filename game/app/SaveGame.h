// The saved-game container: one file per profile and play mode in the data
// folder, always 190000 bytes. The body (the whole running game, written by
// the play screen) is enciphered as text from offset 0; two clear bytes
// follow at fixed offsets: the save version (12) at 189905 and the play mode
// (0 campaign, 1 casual) at 189910. The other bytes have no meaning.
//
// A file is written to a temporary file beside it (flushed, its name
// flushed) and renamed over it (the folder flushed again), so a failed save
// leaves the last good one in place and a power cut keeps the order of the
// writes.
#pragma once

#include <string>
#include <vector>

#include "platform/WinTypes.h"

#define SAVEGAME_FILE_SIZE 190000
#define SAVEGAME_VERSION 12
#define SAVEGAME_VERSION_OFFSET 189905
#define SAVEGAME_MODE_OFFSET 189910
// The longest body whose text (two letters a byte, a check byte, a zero)
// ends before the version byte.
#define SAVEGAME_MAX_BODY_SIZE 94951
// The preferences' key that names the staged towns ("Misc" section; see
// CSaveGame::GetStagedMarks): one mark a town, joined by
// SAVEGAME_MARK_SEPARATOR, which no file name holds. Older files name one.
#define SAVEGAME_STAGED_KEY "StagedTown"
#define SAVEGAME_MARK_SEPARATOR '/'

// The plain save image: the body the play screen wrote, or the body a load
// read back.
extern BYTE g_SaveData[SAVEGAME_FILE_SIZE];
// Bytes of the body held in g_SaveData (0: none; a new game sets 0).
extern DWORD g_dwSaveDataSize;
// Set by a successful load: the play screen restores itself from g_SaveData.
extern bool g_bUseSaveGameData;

// The running game's side of a save: the play screen installs it while it
// exists (g_pSaveGameBody, null outside play). Save writes the body into the
// buffer of nCapacity bytes and answers the end of what it wrote, or null
// on failure.
class CSaveGameBody {
 public:
  virtual ~CSaveGameBody() {}
  virtual BYTE* Save(BYTE* pBuffer, DWORD nCapacity) = 0;
  // Play is being left, or the display is gone (bTakeImage false: only the
  // last memory image, no new one): the profile and the town go to their
  // files. 0 when written (or when there is no game to write), else why
  // not (an errno value).
  virtual int WriteOnLeaving(bool /*bTakeImage*/) { return 0; }
  // The town could not be written and the player chose to stay in it.
  virtual void OnStayInTown() {}
};
extern CSaveGameBody* g_pSaveGameBody;

// The container's operations (the game manager's save and load commands run
// them). Each answers true on success.
class CSaveGame {
 public:
  // The play screen writes the body into g_SaveData; g_dwSaveDataSize
  // becomes its length.
  static bool SaveGameDataToMemory();
  // Writes the g_dwSaveDataSize bytes of g_SaveData as the save of the
  // current play mode.
  static bool SaveGameDataToFile();
  // SaveGameDataToFile in two steps, so that another file can be written
  // between them: the town is written whole (and flushed) to a temporary
  // file beside the save, the save untouched; then the commit renames it
  // over the save, or the discard removes it. A failed stage leaves no
  // temporary file behind.
  static bool StageGameDataToFile();
  static bool CommitStagedGameData();
  static void DiscardStagedGameData();
  // What names the staged towns, for the preferences ("" when none): the
  // mark of the town staged now (its save's file name, its length and a
  // sum of its bytes) and of every town the preferences named at start
  // that waits to be put in place. The preferences written between a
  // stage and its commit hold them, so that a start after a kill between
  // the two renames finishes the commit (the preferences name the staged
  // file) or drops the staged file (they do not); a town that waits stays
  // named whatever other town is written meanwhile.
  static std::string GetStagedMarks();
  // The marks of a value of the preferences' key, each on its own, and
  // the value of marks.
  static std::vector<std::string> SplitMarks(const std::string& sMarks);
  static std::string JoinMarks(const std::vector<std::string>& marks);
  // A staged town the preferences named at start could not be put in its
  // save's place (nErr: why, an errno value; its folder read-only, a folder
  // in the save's place, or no data folder this run): it stays beside its
  // save and the preferences keep naming it. Until it is put in place,
  // each use of the saves tries again first; the town it would replace is
  // not written over, and a load reads the staged town (the one the
  // preferences go with).
  static void AddPendingStagedMark(const std::string& sMark, int nErr);
  static void ClearPendingStagedMarks();
  // The save at sSavePath goes with its profile: no town of it waits any
  // more.
  static void ForgetPendingStagedTown(const char* sSavePath);
  // Tries again to put the waiting towns in place: true when none waits
  // any more.
  static bool FinishPendingStagedTowns();
  // The mark of the staged file at sTemp ("<save>.tmp"): "" when it is not
  // a whole save.
  static std::string MarkOfStagedFile(const char* sTemp);
  // Whether the staged file at sTemp is the one sMark names, byte for byte.
  static bool IsStagedFileMarked(const char* sTemp, const char* sMark);
  // Renames the staged file at sTemp over its save, durably (the commit a
  // kill interrupted). False (errno says why) when the save is untouched.
  static bool FinishStagedFile(const char* sTemp);
  // As SaveGameDataToFile, after filling g_SaveData with random bytes and
  // having the play screen write the body (g_dwSaveDataSize is kept).
  static bool SaveGame();
  // Reads the save of the current play mode into g_SaveData and starts the
  // play screen from it.
  static bool LoadGame();
  // Whether something stands at the save path of the mode: a file that can
  // be read, or one that cannot (the load then keeps it aside and says so).
  // The content is not looked at.
  static bool ExistValidSaveFile(int nMode);
  static bool DeleteSaveFile(int nMode);
  // Why the last write of a save file failed (an errno value).
  static int GetLastError();
  // Whether the last failed load kept the file aside (and told the player).
  static bool WasKeptAside();

  // The file image of a body: the enciphered text from offset 0, the version
  // and mode bytes. The rest of the image is left as it was. False when the
  // body is empty or longer than SAVEGAME_MAX_BODY_SIZE.
  static bool MakeFileImage(const BYTE* pBody, DWORD nBody, int nMode, BYTE* pImage);
  // Checks a file image read from a file of nRead bytes and deciphers it into
  // pOut (SAVEGAME_FILE_SIZE bytes); logs why when it refuses. *pnMode
  // receives the mode byte as soon as it is checked (before deciphering).
  static bool ReadFileImage(const BYTE* pImage, DWORD nRead, BYTE* pOut, DWORD* pnBody, int* pnMode);
  // Writes the image to a temporary file beside the path and renames it
  // over the path. False (errno, and GetLastError, say why) when the path
  // still holds what it held.
  static bool WriteFileReplacing(const char* sPath, const BYTE* pImage, DWORD nSize);

 private:
  // The two halves of WriteFileReplacing: the temporary file written whole
  // (removed again when that fails), and its rename over the path.
  static bool WriteTempFile(const char* sPath, const BYTE* pImage, DWORD nSize);
  static bool RenameTempFile(const char* sPath);
  static bool WriteBody(const BYTE* pBody, DWORD nBody, BYTE* pImage);
};
