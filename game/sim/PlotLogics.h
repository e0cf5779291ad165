// The workers' trucks: one sprite per worker of a new job drives along the
// plot's route; the lead truck's arrival starts the job's clock.
#pragma once

#include "platform/WinTypes.h"

class CDynamic;
class CMapPlotBase;
class CZepFuncPointList;

// The id of the trucks.
#define PLOT_TRUCK_SPRITE_ID 5306
// The truck's logic state while it drives its path to the plot.
#define PLOT_TRUCK_STATE_DRIVE 38006
// Where a truck waits before its path is made.
#define PLOT_TRUCK_START_X 191
#define PLOT_TRUCK_START_Y 616

// The truck's logic (registered as "PlotHardhatDriveLogic").
int PlotHardhatDriveLogic(CDynamic* pObj);
// The truck's timed path from the plot's first route point to its last,
// starting at dwStartTime; null when the plot has no route. The caller owns
// it.
CZepFuncPointList* CreateHardhatDriveProjectile(DWORD dwStartTime, CMapPlotBase* pPlot);
// Sends one truck per worker of the plot's job, the first after 250 ms and
// each later one a step after it (400 ms for one worker down to 200 ms for
// ten or more); the first is the lead. With bTest a single lead truck.
// Answers the number of trucks sent.
int PlotLogics_DoHardhatDriveAni(CMapPlotBase* pPlot, bool bTest = false);
// The markers, pop-up icons, fireworks, particles and glows of the plots.
class CMapPlot;
class CSprite;
int PlotSelectionLogic(CDynamic* pObj);
int PlotHoverLogic(CDynamic* pObj);
bool SetPlotSelectImage(CSprite* pSprite, CMapPlot* pPlot);
int PlotCollectRentAniLogic(CDynamic* pObj);
int PlotSoldAniLogic(CDynamic* pObj);
int PlotRejectOfferAniLogic(CDynamic* pObj);
int PlotCompoundAniLogic(CDynamic* pObj);
int PlotFireworkLogic(CDynamic* pObj);
int PlotStarLogic(CDynamic* pObj);
int PlotFlowerLogic(CDynamic* pObj);
int PlotGlowLogic(CDynamic* pObj);
int PlotPaintGlowLogic(CDynamic* pObj);
int PlotLandscapeGlowLogic(CDynamic* pObj);
// A glow's steps for the house sets of sBase ("<sBase>_HOUSE<model>_<sKind>",
// at the paint colour with bPaint): 500 ms in, 1500 ms held, 500 ms out;
// bClip keeps it within the play area.
int PlotLogics_RunGlow(CDynamic* pObj, const char* sBase, const char* sKind, bool bPaint, bool bClip);
// The model and paint colour a glow shows.
void PlotLogics_SetGlow(CSprite* pSprite, int nModel, int nColor);
// Fills the game's logic registry with the plot logics, the house sprite
// logics and the radius circle (before start-up registers the logics with
// the engine).
void PlotLogics_Install();
