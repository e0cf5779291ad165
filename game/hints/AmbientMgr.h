// CAmbientMgr: the one looping background recording under the music of the
// title and play screens (birds, the park, the town). It loads the track
// from the archive by path, plays it looping with a fade-in, stops, resumes,
// toggles and replaces it, follows the music volume, unloads a replaced
// track once it has faded out, and keeps the track in the saved game so that
// a continued game sounds as it did.
//
// Saved record (132 bytes): the path's first 64 bytes, the name's first 64
// bytes, and a 32-bit little-endian flag, 1 when the track was playing.
#pragma once

#include "platform/WinTypes.h"

class CSound;

#define AMBIENT_FIELD_SIZE 66
#define AMBIENT_PENDING_SIZE 64
#define AMBIENT_RECORD_BYTES 132

class CAmbientMgr {
 public:
  CAmbientMgr();
  ~CAmbientMgr();
  CAmbientMgr(const CAmbientMgr&) = delete;
  CAmbientMgr& operator=(const CAmbientMgr&) = delete;

  int Init(int nVolume);
  void Term();
  void Clear();

  // The named track becomes the current one and plays (a track of the same
  // name, in any letter case, is resumed instead).
  int PlayAmbientTrack(const char* sPath, const char* sName, DWORD dwFadeMs);
  int ResumeAmbientTrack(DWORD dwFadeMs);
  // The track stays current and can be resumed.
  int StopAmbientTrack(DWORD dwFadeMs);
  int ToggleAmbientTrack(DWORD dwFadeMs);
  // The current track fades out and is unloaded once silent (Update).
  int EndAmbientTrack(DWORD dwFadeMs);
  // Loaded, current, but silent.
  int PlayStopAmbientTrack(const char* sPath, const char* sName, DWORD dwFadeMs);
  bool IsAmbientTrackPlaying();
  void SetVolume(int nVolume);
  int GetVolume() const { return m_nVolume; }
  // Once a frame: unloads a replaced track that has fallen silent.
  void Update();

  // The record within [p, pEnd); null for a null cursor or a short buffer.
  BYTE* Save(BYTE* p, const BYTE* pEnd) const;
  const BYTE* Load(const BYTE* p, const BYTE* pEnd);

  CSound* GetAmbientSound() const;
  CSound* LoadAmbientSound(const char* sPath, const char* sName);
  int UnloadAmbientSound(const char* sName);
  int UnloadAmbientSoundIfNotPlaying(const char* sName);

  const char* GetPath() const { return m_sPath; }
  const char* GetName() const { return m_sName; }
  const char* GetPendingName() const { return m_sPending; }

 private:
  // The named track becomes the current one (the old one ending over
  // dwFadeMs) and is loaded; null, and no track, when it cannot be.
  CSound* MakeCurrent(const char* sPath, const char* sName, DWORD dwFadeMs);
  // Starts the current sound looping, faded in over dwFadeMs (at once
  // when 0).
  int StartCurrent(CSound* pSound, DWORD dwFadeMs);

  char m_sPath[AMBIENT_FIELD_SIZE];
  char m_sName[AMBIENT_FIELD_SIZE];
  int m_nVolume;
  char m_sPending[AMBIENT_PENDING_SIZE];
};

extern CAmbientMgr g_AmbientMgr;

// The three tracks the title and each level draw from: track 1..3 gives its
// archive path and sound name; false outside 1..3.
bool Ambient_GetTrack(int nTrack, const char** psPath, const char** psName);

