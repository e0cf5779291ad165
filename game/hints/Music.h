// The music: one track at a time, looping, changed between screens by
// fading the old track out and the new one in.
//
// Tracks are numbered: 0 "MUSIC_TITLE" (title and scores), 99 "MUSIC_GLOBE"
// (globe and casual map select), any other n "MUSIC_PLAY<n>" (the play
// screen passes the city, 1..8). The name is both the sound's name in the
// engine's sound manager and the archive path of its item (WAV tried before
// OGG). A track is loaded when it is first asked for, with type flag 2 (so
// the music volume applies to it and play's "stop every sound but music"
// leaves it running), and unloaded by the music loader once it has been
// faded out and its buffer has stopped.
//
// Main thread only; the fades advance in the sound manager's effect update.
#pragma once

#include "platform/WinTypes.h"

class CSound;

// The internal track index: the number of every track Sounds_MusicTrack
// starts (initially 1; the play state resets and saves it) is g_nMusicTrack
// of the options (GameOptions.h). The number of the track started last:
// stopping and volume changes address it.
extern int g_nLastMusicTrack;

// Stops the current track with a fade of dwFadeMs and starts track nTrack
// from its beginning at volume 1, looping, fading up to the music volume
// over dwFadeMs (at once with 0). Nonzero when the new track started; when
// it cannot be loaded only the old track stops and the indexes keep their
// values.
BOOL Sounds_MusicTrack(int nTrack, DWORD dwFadeMs);
// Fades the last started track to 0 over dwFadeMs, stops it at the end of
// the fade and queues it for unloading; nothing when it is already queued.
// With 0 the volume drops at once and the buffer goes on silently until
// something stops it.
BOOL Sounds_StopMusicTrack(DWORD dwFadeMs);
// Fades the last started track to nPercent of the music volume (scaled as
// a cue, Sounds_ScaleMusicVolumeToMaster) without stopping it; 0 when that
// track is not loaded.
BOOL Sounds_ScaleMusicTrackVolume(int nPercent, DWORD dwFadeMs);
int Sounds_GetInternalMusicTrackIndex();
// The index becomes 1 or 2 at random.
void Sounds_SetRandomMusicTrack();
// The next of play tracks 1 and 2, and the bonus track 3.
BOOL Sounds_NextMusicTrack(DWORD dwFadeMs);
BOOL Sounds_BonusMusicTrack(DWORD dwFadeMs);
// The sound name of a track ("MUSIC_TITLE", "MUSIC_GLOBE", "MUSIC_PLAY<n>")
// into sOut of nSize bytes.
void Sounds_GetMusicTrackName(int nTrack, char* sOut, size_t nSize);

#define MUSIC_QUEUE_SIZE 20
#define MUSIC_NAME_SIZE 100

// Loads tracks on demand and unloads them once they have fallen silent.
// Names are compared ignoring case. A name of MUSIC_NAME_SIZE characters or
// more is refused by the queue (the game queues only its short track names).
class CMusicLoader {
 public:
  CMusicLoader() { Clear(); }
  ~CMusicLoader() { Term(); }

  BOOL Init();
  void Term() { Clear(); }
  void Clear();

  // The loaded sound of that name, or the archive item at sPath (WAV, else
  // OGG) added under sName through the registered decoders with type flag
  // 2. Null for a null argument, a missing item or a sound that cannot be
  // made.
  CSound* LoadMusicFromRez(const char* sPath, const char* sName);
  // 0 for a null or empty name, a full queue or a name not loaded.
  BOOL QueueMusicForUnloading(const char* sName);
  BOOL RemoveMusicFromUnloadQueue(const char* sName);
  BOOL IsMusicQueuedForUnloading(const char* sName) const;
  // Removes the sound when it is loaded and its main buffer is silent.
  BOOL UnloadMusicIfNotPlaying(const char* sName);
  // Once a frame: unloads every queued track whose buffer has stopped.
  void Update();

  int GetCount() const { return m_nCount; }

 private:
  int m_nCount;
  char m_aryQueue[MUSIC_QUEUE_SIZE][MUSIC_NAME_SIZE];
};

extern CMusicLoader g_MusicLoader;

// Two names joined by an underscore ("MUSIC" and "TITLE" give "MUSIC_TITLE").
class CMusicItem {
 public:
  CMusicItem() : m_byFlag(0) { m_sFirst[0] = m_sSecond[0] = 0; }
  // 0 for a null name; each is kept to 63 characters.
  BOOL Init(const char* sFirst, const char* sSecond);
  void FormatTrackName(char* sOut, size_t nSize) const;

 private:
  char m_sFirst[66];
  char m_sSecond[66];
  BYTE m_byFlag;
};
