// The short-lived sprites of the title town: the hard-hat truck that drives
// to each job, the rent and sold icons, and the glows under a house after
// an upgrade, a painting or a landscaping. The spawners are members of
// CTitleMapPlot; the fireworks, stars, flowers and sparkles are the play
// map's own logics under the title's names.
#pragma once

#include "platform/WinTypes.h"

class CDynamic;
class CTitleMapPlot;
class CZepFuncPointList;

#define TITLE_TRUCK_SPRITE_ID 5306
#define TITLE_EFFECT_SPRITE_ID 1701
// Truck speeds in px per ms.
#define TITLE_TRUCK_SPEED 0.25
#define TITLE_TRUCK_SPEED_LIGHTNING 0.35

// The truck's timed route from the plot's first path point to its last;
// null without a plot or path points. The caller owns it.
CZepFuncPointList* TitleCreateHardhatDriveProjectile(DWORD dwStartTime, CTitleMapPlot* pPlot);

int TitlePlotHardhatDriveLogic(CDynamic* pObj);
int TitlePlotCollectRentAniLogic(CDynamic* pObj);
int TitlePlotSoldAniLogic(CDynamic* pObj);
int TitlePlotGlowLogic(CDynamic* pObj);
int TitlePlotPaintGlowLogic(CDynamic* pObj);
int TitlePlotLandscapeGlowLogic(CDynamic* pObj);

// Installs (or with false removes) the effect logics in the game's list.
void TitlePlotEffects_Register(bool bOn);
