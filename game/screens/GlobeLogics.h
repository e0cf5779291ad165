// The sprite logics of the globe: the glow over the current level's button,
// a city's name fading in during its introduction, a gift fading in, the
// award of a finished campaign, the trophy at the voted city, and a drifting
// cloud. Registered by Screens_Register.
#pragma once

class CDynamic;

int GlobeButtonGlowLogic(CDynamic* pObj);
int GlobeCityNameIntroLogic(CDynamic* pObj);
int GlobeGiftLogic(CDynamic* pObj);
int GlobeAwardLogic(CDynamic* pObj);
int GlobeTrophyLogic(CDynamic* pObj);
int GlobeCloudLogic(CDynamic* pObj);

// Logic states of the globe's sprites.
enum {
  GLOBELOGIC_IDLE = 5,
  GLOBELOGIC_SHOWN = 15,
  GLOBELOGIC_FADEIN = 12041,
  GLOBELOGIC_FADINGIN = 12042,
  GLOBELOGIC_FADEOUT = 12049,
  GLOBELOGIC_FADINGOUT = 12050
};

// The trophy's logic word that asks it to fade in (set when it is made).
enum { GLOBE_TROPHY_FADEIN_VAR = 4 };
