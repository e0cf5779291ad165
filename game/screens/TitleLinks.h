// What the title screen calls in parts of the game that live elsewhere or
// are still to come: the little town behind the title, the music and the
// ambient birds, and the tell-a-friend form's results. Those parts install
// their side (g_pTitleLinks) when they are built into the program; while
// none is installed the title draws a still picture of the town, plays no
// music or birds, and says once in the log what it went without. Tests
// install fakes.
#pragma once

class CTitleLinks {
 public:
  virtual ~CTitleLinks() {}

  // The town: false from InitTown when there is none (the title then shows
  // its still picture).
  virtual bool InitTown() = 0;
  virtual void TermTown() = 0;
  // Once a frame: the town's sprites and its self-playing plots.
  virtual void UpdateTown() = 0;
  // Composes the town picture and places it as a fixed tile.
  virtual void DrawTown(bool bForce) = 0;
  virtual void TownOnScreenChange() = 0;
  virtual void TownOnRestore() = 0;

  // Music: the title track, looping; stopping the current track with a fade.
  virtual bool PlayTitleMusic() = 0;
  virtual void StopMusicTrack(int nFadeMs) = 0;
  // The ambient birds: track 1..3 with a fade-in; once a frame; the end.
  virtual void PlayAmbientTrack(int nTrack, int nFadeMs) = 0;
  virtual void UpdateAmbient() = 0;
  virtual void TermAmbient() = 0;

  // The tell-a-friend form and exchange: whether the form's values were
  // bad or ready to send, the mails the exchange sent and whether the
  // player cancelled it.
  virtual bool TellFriendBadParams() = 0;
  virtual bool TellFriendReadyToSend() = 0;
  virtual int TellFriendMailsSent() = 0;
  virtual bool TellFriendCanceled() = 0;
};

// The installed links, or null while none of those parts is built in.
extern CTitleLinks* g_pTitleLinks;
