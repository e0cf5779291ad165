// The sprite logics that put a person on screen: "PersonLogic" shows the
// person and lets it come and go, "PersonBlinkLogic" closes its eyes now and
// then, "PersonBubbleLogic" fades its speech bubble in and out around each
// line and lets a click cut a long line short. The CPerson decides; these
// follow it frame by frame on the game clock.
#pragma once

#include "platform/WinTypes.h"

class CDynamic;
class CPerson;
class CSprite;

// Logic states.
enum {
  PERSON_LOGIC_NEW = 0,
  PERSON_LOGIC_WAIT = 5,
  PERSON_LOGIC_DONE = 11,
  PERSON_LOGIC_SHOWN = 15,
  PERSON_LOGIC_FADEIN_START = 12041,
  PERSON_LOGIC_FADEIN = 12042,
  PERSON_LOGIC_FADEOUT_START = 12049,
  PERSON_LOGIC_FADEOUT = 12050
};

int PersonLogic(CDynamic* pObj);
int PersonBlinkLogic(CDynamic* pObj);
int PersonBubbleLogic(CDynamic* pObj);

// The bubble sprite shows the working picture of the person's bubble size,
// at that size's place.
void SetBubbleImageSet(CSprite* pSprite, const CPerson* pPerson);
void SetCoordForBubbleSize(CSprite* pSprite, const CPerson* pPerson);
void SetBlinkImage(CSprite* pSprite, const CPerson* pPerson);

// The sound cues the logics play: the game's Sounds_PersonAppear,
// Sounds_PersonLeave, Sounds_TextBubbleAppear, Sounds_TextBubbleLeave and
// Sounds_TextBubbleDismiss. Tests may put others in their place (null puts
// the game's back).
struct PersonCues {
  BOOL (*pPersonAppear)();
  BOOL (*pPersonLeave)();
  BOOL (*pBubbleAppear)();
  BOOL (*pBubbleLeave)();
  BOOL (*pBubbleDismiss)();
};
void PersonLogics_SetCues(const PersonCues* pCues);

// The people's logics join the game's list of named logics (once before
// start-up); Unregister takes them out again.
void PersonLogics_Register();
void PersonLogics_Unregister();
