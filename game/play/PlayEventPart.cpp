/*
 * Adapts the global event manager g_EventMgr to the play state's event-part interface. It also
 * answers the events' questions about goals and letters through CEventLinks.
 * Events_RegisterPlayPart fills g_PlayParts.pEvents and g_pEventLinks only where they are empty,
 * so anything installed earlier keeps its place. Events_UnregisterPlayPart clears each slot only
 * while it still holds this file's object.
 */
#include "game/play/PlayEventPart.h"

#include "game/play/PlayParts.h"
#include "game/sim/EventLinks.h"
#include "game/sim/EventMgr.h"

namespace {

class CEventMgrPart : public CEventPart {
 public:
  bool Init() override { return g_EventMgr.Init(); }
  void Term() override { g_EventMgr.Term(); }
  void Update() override { g_EventMgr.Update(); }
  void SetMinTimers(DWORD dwMillis) override { g_EventMgr.SetMinTimers(dwMillis); }
  bool ForceDamageEvent() override { return g_EventMgr.ForceDamageEvent(); }
  bool ForceOfferEvent() override { return g_EventMgr.ForceOfferEvent(); }
  bool ForceSellEvent() override { return g_EventMgr.ForceSellEvent(); }
  bool ForceTaxEvent() override { return g_EventMgr.ForceTaxEvent(); }
  bool ForceMailEvent() override { return g_EventMgr.ForceMailEvent(); }
};

class CPlayEventLinks : public CEventLinks {
 public:
  // False when no goal part is installed, so the events see the goals as unmet instead of reaching
  // through a null pointer.
  bool AreAllGoalsMet() override {
    CGoalPart* pGoals = g_PlayParts.pGoals;
    return pGoals && pGoals->AreAllGoalsMet();
  }
  bool HasTriggeredLetter(int nLevel) override {
    CMailPart* pMail = PlayMail();
    return pMail && pMail->HasTriggeredLetter(nLevel);
  }
  bool HasUnsentLetter(int nLevel) override {
    CMailPart* pMail = PlayMail();
    return pMail && pMail->HasUnsentLetter(nLevel);
  }
};

CEventMgrPart s_EventPart;
CPlayEventLinks s_Links;

}  // namespace

void Events_RegisterPlayPart() {
  if (!g_PlayParts.pEvents) g_PlayParts.pEvents = &s_EventPart;
  if (!g_pEventLinks) g_pEventLinks = &s_Links;
}

void Events_UnregisterPlayPart() {
  if (g_PlayParts.pEvents == &s_EventPart) g_PlayParts.pEvents = nullptr;
  if (g_pEventLinks == &s_Links) g_pEventLinks = nullptr;
}
