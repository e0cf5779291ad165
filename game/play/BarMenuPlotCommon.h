// Small pieces the plot-tab menus (plot, construct, house, paint) share: the
// foreman's refusals, the plot's header and picture, and button texts made
// from language keys.
#pragma once

#include <initializer_list>

#include "game/app/GameUtils.h"
#include "game/play/BarMenuBase.h"

class CMapPlot;
class CHouse;

// The bar's plot tab.
#define BARTAB_PLOT_TYPE 5
// Every bar button row is centred on this line, with its hit area widened.
#define BARMENU_BUTTON_Y 704
#define BARMENU_BUTTON_WIDEN 5

// A level's tutorial is running: disabled clicks go unanswered then.
bool BarMenu_IsTutorialRunning();
// The foreman speaks the topic (nothing while the foreman is not part of
// the play screen).
void BarMenu_WorkerSay(const char* sTopic);
// The same; true when the foreman took the line (false while he talks or
// when no talk file holds the topic).
bool BarMenu_WorkerTrySay(const char* sTopic);
// The foreman's topic for a job the player lacks hands or materials for, as
// the panel marks them short: "Worker_Short_" and the missing things; null
// when neither is short.
const char* BarMenu_ShortTopic(bool bWorkersShort, bool bMaterialsShort);
// Removes the controls from the play screen's GUI manager, present or not.
void BarMenu_RemoveControls(std::initializer_list<int> ids);
// Upper-cases the text in place.
void BarMenu_Upper(char* s);
// The building's name, and the plot state's name in parentheses when the
// plot is not in its normal state, upper-cased, as the menu's header.
bool BarMenu_DrawPlotHeader(CBarMenuBase& menu, CMapPlot* pPlot);
// The bar picture of the model (frame: the owner), then the building's
// status icons when bIcons.
bool BarMenu_DrawModelPicture(CBarMenuBase& menu, int nModel, int nOwner, bool bIcons);

// The button text of the key formatted with the arguments (the key's text
// must take them, or nothing is drawn and the key is logged).
template <class... Args>
bool BarMenu_DrawButtonTextZif(CBarMenuBase& menu, const char* sKey, const Args&... args) {
  if (!sKey) return false;
  char sText[256];
  zifsprintf(sText, sKey, args...);
  return menu.DrawButtonText(sText);
}

// Cleans the plate and lays the plot tab's panel on it.
bool BarMenu_BeginPlotPlate(CBarMenuBase& menu);

// The ways to buy what the town owns: at full value, offer-less and
// low-ball (Buy alone, centred, on a tutorial level).
enum { BARBUY_FULL = 0, BARBUY_OFFERLESS, BARBUY_LOWBALL };
void BarMenu_AddTownBuyButtons(CBarMenuBase& menu, CMapPlot* pPlot, const int (&ids)[3]);
// Line n of a buy plate: the price of that way to buy, met when the player
// can pay it. Only while the town offers the plot.
bool BarMenu_DrawBuyLine(CBarMenuBase& menu, CMapPlot* pPlot, int n, int nWay);
// The button text of the key, with the money text of nMoney when it is not
// negative.
bool BarMenu_DrawButtonTextMoney(CBarMenuBase& menu, const char* sKey, int nMoney);
