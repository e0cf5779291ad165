// The parts of play that live in other folders and are stepped by the play
// screen: the bottom bar, the top bar, the random events, the goals, the
// tips and tutorial, the level signs and confetti, the ambient sound, the
// mail, the appeal radius, the two characters (the mayor g_Person and the
// foreman g_Worker), their talk, and the music and sound cues.
//
// Each part installs itself in g_PlayParts when it is built into the
// program. While a part is missing the play screen runs without it: its
// steps are skipped, its questions get the answer of a town where it does
// not exist (no goal is met, no sign shows, nobody talks, the tutorial is
// off), and the first skipped call of each part is named in the log.
//
// Saved records these parts write into the saved game, in bytes: tips 808,
// ambient sound 132; the bar, goals, events, signs, talk, people and mail
// write records whose length depends on what they hold. The ambient sound,
// the mail and the radius write theirs through their part (Save, Load);
// while one of them is missing the saved game holds its empty record, and a
// saved game whose record is not the empty one cannot be loaded without it.
#pragma once

#include "platform/WinTypes.h"

class CBarPart {
 public:
  virtual ~CBarPart() {}
  virtual int GetTheme() = 0;
  virtual bool Init(int nTheme, int nThemeAgain) = 0;
  virtual void Term() = 0;
  virtual void Update() = 0;
  virtual void Draw() = 0;
  // Menu nType; deferred menus open when the posted command arrives.
  virtual void SetMenu(int nType, bool bDeferred) = 0;
  virtual int GetMenuType() = 0;
  virtual void OnDataChange() = 0;
  virtual void DoTabArrivalSplash(int nTab) = 0;
  virtual void DisableAllInput() = 0;
  virtual void EnableAllInput() = 0;
  virtual void SetIgnoreMouseEvents() = 0;
  virtual bool OnLButtonDown(UINT nFlags, int x, int y) = 0;
  virtual bool OnLButtonUp(UINT nFlags, int x, int y) = 0;
  virtual void StopLoopingSounds() = 0;
};

class CTopBarPart {
 public:
  virtual ~CTopBarPart() {}
  virtual bool Init(int nMode) = 0;
  virtual void Term() = 0;
  virtual void Update() = 0;
  virtual void Draw() = 0;
  virtual void SetDirty() = 0;
};

class CEventPart {
 public:
  virtual ~CEventPart() {}
  virtual bool Init() = 0;
  virtual void Term() = 0;
  virtual void Update() = 0;
  virtual void SetMinTimers(DWORD dwMillis) = 0;
  // The developer's forced events; true when the event happened.
  virtual bool ForceDamageEvent() = 0;
  virtual bool ForceOfferEvent() = 0;
  virtual bool ForceSellEvent() = 0;
  virtual bool ForceTaxEvent() = 0;
  virtual bool ForceMailEvent() = 0;
};

class CGoalPart {
 public:
  virtual ~CGoalPart() {}
  virtual bool Init() = 0;
  virtual void Term() = 0;
  virtual bool AddGoalFromRawData(int nCode, int nData1, int nData2) = 0;
  virtual void ReadHiddenGoals() = 0;
  virtual void UpdateMiniGoalSpriteText() = 0;
  virtual void Update() = 0;
  virtual bool AreAllGoalsMet() = 0;
  virtual bool AreAllGoalsMetExceptRent() = 0;
  virtual void OnScreenChange() = 0;
};

class CTipPart {
 public:
  virtual ~CTipPart() {}
  virtual bool Init() = 0;
  virtual void Term() = 0;
  virtual void ReInitForLevel(int nLevel) = 0;
  virtual void Update() = 0;
  virtual bool IsTutorialActive() = 0;
  // The tutorial's instructions are skipped (the play screen's button).
  virtual void SkipTutorialInstructions() {}
};

class CSignPart {
 public:
  virtual ~CSignPart() {}
  virtual bool Init() = 0;
  virtual void Term() = 0;
  virtual void Update() = 0;
  // Sign 1 intro, 2 fail, 3 pass, shown after dwDelay ms.
  virtual bool StartSign(int nSign, DWORD dwDelay) = 0;
  virtual bool IsSignActive() = 0;
  virtual void StartConfetti() = 0;
  virtual void EndConfetti(bool bNow) = 0;
  virtual bool ExistConfettiSprites() = 0;
  virtual void DoStarBurst(int nKind) = 0;
  virtual void OnScreenChange() = 0;
  // The signs' buttons (19501..19508); true when a sign took the command.
  virtual bool OnCommand(int nID) = 0;
};

class CAmbientPart {
 public:
  virtual ~CAmbientPart() {}
  virtual bool Init(int nVolume) = 0;
  virtual void Term() = 0;
  virtual void Update() = 0;
  virtual bool PlayAmbientTrack(const char* sName, const char* sFolder, DWORD dwFade) = 0;
  virtual void ToggleAmbientTrack(DWORD dwFade) = 0;
  // The part's record in the saved game, between p and pEnd; null when it
  // cannot be written or read. A part that keeps no record refuses.
  virtual BYTE* Save(BYTE*, const BYTE*) { return nullptr; }
  virtual const BYTE* Load(const BYTE*, const BYTE*) { return nullptr; }
};

// The mail manager and the mail screen.
class CMailPart {
 public:
  virtual ~CMailPart() {}
  virtual bool Init() = 0;
  virtual void Term() = 0;
  // A letter of the level held for a trigger that has fired, and one not
  // sent yet (CMailMgr::GetTriggeredItemForLevel, GetRandomUnusedItemForLevel).
  virtual bool HasTriggeredLetter(int nLevel) = 0;
  virtual bool HasUnsentLetter(int nLevel) = 0;
  // The mail screen opened from the plot at (x, y): its letter, or the
  // royalty cheque.
  virtual void ShowLetter(int x, int y) = 0;
  virtual void ShowRoyaltyCheck(int x, int y) = 0;
  // The part's record in the saved game, between p and pEnd; null when it
  // cannot be written or read. A part that keeps no record refuses.
  virtual BYTE* Save(BYTE*, const BYTE*) { return nullptr; }
  virtual const BYTE* Load(const BYTE*, const BYTE*) { return nullptr; }
};

// The popup tips: a stored tip shown as a box, a floating sprite or a sign,
// and the sign's fade when its buttons are pressed.
class CPopupTipPart {
 public:
  virtual ~CPopupTipPart() {}
  virtual bool Do(int nTip, int x, int y) = 0;
  virtual bool DoSprite(int nTip, int x, int y, int nAnchor) = 0;
  virtual bool DoSign(int nTip) = 0;
  virtual void RemoveSignFade() = 0;
  // The pages were rebuilt or restored: the sign's text is drawn again.
  virtual void OnScreenChange() {}
  virtual void OnRestore() {}
};

class CRadiusPart {
 public:
  virtual ~CRadiusPart() {}
  virtual bool Init() = 0;
  virtual void Term() = 0;
  virtual void Update() = 0;
  // The part's record in the saved game, between p and pEnd; null when it
  // cannot be written or read. A part that keeps no record refuses.
  virtual BYTE* Save(BYTE*, const BYTE*) { return nullptr; }
  virtual const BYTE* Load(const BYTE*, const BYTE*) { return nullptr; }
};

// One character: the mayor or the foreman.
class CPersonPart {
 public:
  virtual ~CPersonPart() {}
  virtual bool Init(int nPerson, bool bFlag) = 0;
  virtual void Term() = 0;
  virtual void Update() = 0;
  virtual void SetAlwaysAppear() = 0;
  virtual bool IsTalking() = 0;
  virtual bool IsReallyTalking() = 0;
  // Cuts the current line short (it ends 250 ms later).
  virtual void DoTalkClick() = 0;
  // The line ends at most dwMillis + 250 ms from now.
  virtual void EndTalkingDelay(DWORD dwMillis) = 0;
  // Game time at which the current line stops.
  virtual DWORD GetTalkStopTime() = 0;
  virtual bool StartTalking(const char* sTopic, DWORD dwDelay) = 0;
  virtual void OnScreenChange() = 0;
};

class CTalkPart {
 public:
  virtual ~CTalkPart() {}
  virtual bool Init(int nLevel, int nHood, int nPerson) = 0;
  virtual void Term() = 0;
};

// Music and the sound cues of play.
class CPlaySoundsPart {
 public:
  virtual ~CPlaySoundsPart() {}
  virtual void MusicTrack(int nCity, DWORD dwFade) = 0;
  virtual void StopMusicTrack(DWORD dwFade) = 0;
  virtual void ScaleMusicTrackVolume(int nPercent, DWORD dwFade) = 0;
  virtual void GoalsCompleted(bool bFade) = 0;
  // The goals-completed sound fades to nPercent of the master volume (0
  // stops it at the end).
  virtual void FadeGoalsCompleted(int nPercent, DWORD dwFade) = 0;
};

// The saved-game body's reader: restores the whole game from the plain save
// buffer (nSize bytes); false when the body cannot be read.
class CSaveBodyPart {
 public:
  virtual ~CSaveBodyPart() {}
  virtual bool Load(const BYTE* pData, DWORD nSize) = 0;
};

struct PlayParts_struct {
  CBarPart* pBar;
  CTopBarPart* pTopBar;
  CEventPart* pEvents;
  CGoalPart* pGoals;
  CTipPart* pTips;
  CSignPart* pSigns;
  CAmbientPart* pAmbient;
  CMailPart* pMail;
  CRadiusPart* pRadius;
  CPersonPart* pMayor;
  CPersonPart* pWorker;
  CTalkPart* pTalk;
  CPlaySoundsPart* pSounds;
  CSaveBodyPart* pBody;
  CPopupTipPart* pPopupTips;
};

extern PlayParts_struct g_PlayParts;

// The part, or null after naming the missing part in the log (once per
// part and run).
CBarPart* PlayBar();
CTopBarPart* PlayTopBar();
CEventPart* PlayEvents();
CGoalPart* PlayGoals();
CTipPart* PlayTips();
CSignPart* PlaySigns();
CAmbientPart* PlayAmbient();
CMailPart* PlayMail();
CRadiusPart* PlayRadius();
CPersonPart* PlayMayor();
CPersonPart* PlayWorker();
CTalkPart* PlayTalk();
CPlaySoundsPart* PlaySounds();
CSaveBodyPart* PlayBody();
CPopupTipPart* PlayPopupTips();
// Forgets which parts were already named (tests).
void PlayParts_ResetLog();
