/*
 * Defines the installed links, null until some part installs them.
 */
#include "game/app/LogicLinks.h"

CLogicLinks* g_pLogicLinks = nullptr;
