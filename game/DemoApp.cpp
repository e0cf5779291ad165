/*
 * Gives the framework the demo's window and manager; destruction calls Term.
 */
#include "game/DemoApp.h"

#include "game/DemoMgr.h"
#include "game/DemoWnd.h"

CDemoApp::~CDemoApp() { Term(); }

CZepGameWnd* CDemoApp::OnCreateGameWindow() { return new CDemoWnd; }

CZepGameMgr* CDemoApp::OnCreateGameManager() { return new CDemoMgr; }
