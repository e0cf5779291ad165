// A person on screen: the mayor of the city (g_Person; on the globe the
// globe guide), the foreman (g_Worker). A person comes on, speaks talk
// topics one line at a time in a speech bubble, takes the mood of each
// line, and leaves after a short silence. Its three sprites (the person, its
// blinking eyes, its bubble) follow it through the logics of PersonLogics.
//
// Times are the game clock g_dwGameTime and the frame step g_dwDeltaTime.
#pragma once

#include "game/hints/TalkMgr.h"
#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CImageSet;
class CSprite;

// Person numbers: 1..8 the mayors of the eight cities, 9 the globe guide,
// 10 the foreman.
enum { PERSON_GLOBER = 9, PERSON_WORKER = 10 };
// Moods: the frames of the person's pictures.
#define PERSON_NUM_MOODS 5
// Bytes of the person's record in the saved game.
#define PERSON_SAVE_SIZE 643
// Sprite ids of the mayor; the foreman's are +3, the globe guide's +6.
enum { PERSON_SPRITE_ID = 5701, PERSON_BLINK_SPRITE_ID = 5702, PERSON_BUBBLE_SPRITE_ID = 5703 };
enum { PERSON_Z = 2500, PERSON_BLINK_Z = 2501, PERSON_BUBBLE_Z = 2502 };
// A line started to stay lasts this long unless it is ended.
#define PERSON_STAY_TIME 1999999

class CPerson {
 public:
  CPerson() { Clear(); }
  ~CPerson() {}
  CPerson(const CPerson&) = delete;
  CPerson& operator=(const CPerson&) = delete;

  // 0 for a number outside 1..10 (nothing changes); otherwise starts afresh
  // as that person, with its sprite when bAddSprites.
  int Init(int nNumber, bool bAddSprites);
  void Term();
  void Clear();

  // Talking. StartTalking: 1 when a line of the topic started (after the
  // delay, plus 400 ms to come on for a person who is off screen); 0 while
  // talking, for an unknown or used-up topic, or when the bubble cannot be
  // drawn.
  int StartTalking(const char* sTopic, DWORD dwDelay, bool bStay);
  void StopTalking();
  void EndTalking();
  void EndTalkingDelay(DWORD dwMs);
  void DoTalkClick() { EndTalking(); }
  int DoLastTalk();
  // Once a frame, by the owner.
  void Update();

  bool IsTalking() const { return m_bTalking; }
  // A sign of the level is up: the line waits and its bubble is hidden
  // (set by Update).
  bool IsHeldBySign() const { return m_bHeldBySign; }
  bool IsReallyTalking() const;
  bool IsNoStopTalking() const;
  DWORD GetTalkStartTime() const { return m_dwTalkStartTime; }
  DWORD GetTalkStopTime() const { return m_dwTalkStopTime; }
  int GetTalkBubbleSize() const { return m_nBubbleSize; }
  int GetTalkFontColor() const { return m_nFontColor; }
  DWORD GetTalkCurTime() const;
  const char* GetTopicName() const { return m_sTopic; }
  const CTalkItem& GetCurrentItem() const { return m_CurItem; }
  bool IsAppear() const { return m_bAppear; }
  void SetAlwaysAppear() { m_bAlwaysAppear = true; }
  void ClearAlwaysAppear() { m_bAlwaysAppear = false; }
  bool IsAlwaysAppear() const { return m_bAlwaysAppear; }
  DWORD GetAppearTime() const { return m_dwAppearTime; }
  int GetMood() const { return m_nMood; }
  int SetMood(int nMood);
  DWORD GetMoodTime() const { return m_dwMoodTime; }
  void SetMoodTime(DWORD dwMs) { m_dwMoodTime = dwMs; }
  DWORD GetSilentTime() const { return m_dwSilentTime; }
  int GetNumTalksStarted() const { return m_nNumTalksStarted; }
  int GetID() const { return m_nNumber; }
  bool IsWorker() const { return m_nNumber == PERSON_WORKER; }
  bool IsGlober() const { return m_nNumber == PERSON_GLOBER; }
  static bool IsValidPersonID(int n) { return n >= 1 && n <= 10; }
  static bool IsValidMood(int n) { return n >= 0 && n < PERSON_NUM_MOODS; }

  // Pictures.
  static const char* GetImageSetDirStringForID(int nNumber);
  const char* GetImageSetDirString() const { return GetImageSetDirStringForID(m_nNumber); }
  CImageSet* GetMoodImageSet() const;
  int SetImageForSprite(CSprite* pSprite) const;
  int SetBlinkImageForSprite(CSprite* pSprite) const;
  void GetBlinkCoordAdj(int& dx, int& dy) const {
    dx = 0;
    dy = 0;
  }
  // The sprite ids and the place of this person's role.
  DWORD GetPersonSpriteID() const { return PERSON_SPRITE_ID + RoleOffset(); }
  DWORD GetBlinkSpriteID() const { return PERSON_BLINK_SPRITE_ID + RoleOffset(); }
  DWORD GetBubbleSpriteID() const { return PERSON_BUBBLE_SPRITE_ID + RoleOffset(); }
  void GetPersonCoord(int& x, int& y) const;

  // The screen.
  void AddPersonSprites();
  void RemovePersonSprites();
  // Draws the current line into the working image of the bubble of the
  // line's size; 0 when the bubble pictures are missing.
  int DrawTalkTextToBubbleImage();
  int OnScreenChange() { return DrawTalkTextToBubbleImage(); }
  int OnRestore() { return DrawTalkTextToBubbleImage(); }

  // The 643-byte record. Save: null for a null cursor or too little room.
  // Load: null for a null cursor, a record running past pEnd or a mood or
  // bubble size no picture has (the person is then left as it was).
  BYTE* Save(BYTE* p, const BYTE* pEnd) const;
  const BYTE* Load(const BYTE* p, const BYTE* pEnd);

 private:
  DWORD RoleOffset() const { return IsWorker() ? 3 : (IsGlober() ? 6 : 0); }
  void OnTalkingDone();
  // One frame of waiting for a sign: the line's times move on with the
  // clock, a line on show back to its start.
  void HoldForSign();

  int m_nNumber;
  int m_nMood;
  DWORD m_dwMoodTime;
  DWORD m_dwSilentTime;
  int m_nNumTalksStarted;
  bool m_bTalking;
  char m_sTopic[65];
  DWORD m_dwTalkStartTime;
  DWORD m_dwTalkStopTime;
  int m_nTopicMood;
  int m_nBubbleSize;
  int m_nFontColor;
  CTalkItem m_CurItem;
  bool m_bAppear;
  bool m_bAlwaysAppear;
  DWORD m_dwAppearTime;
  bool m_bHeldBySign;
};

// The bubble pictures of each size: the set, where the bubble sprite
// stands, the text box inside the picture and the character height (64ths
// of a pixel). Null for a size outside 0..3.
struct PersonBubbleInfo {
  const char* sImageSet;
  int x, y;
  RECT rcText;
  int nCharHeight;
};
const PersonBubbleInfo* Person_GetBubbleInfo(int nSize);

// The mayor (the globe guide on the globe) and the foreman.
extern CPerson g_Person;
extern CPerson g_Worker;
// The left button went down on the play screen in this frame (the play
// screen and the globe set it and clear it after their update).
extern bool g_bRawLeftClick;
// The id of the play screen's control that took this frame's left click, 0
// when no control took it: a click is the control's that took it, and no
// control made later in the frame (a menu opened by that very click) reads
// it as its own.
extern int g_nRawLeftClickControl;
