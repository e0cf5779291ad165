// The sprite logics of the logo screen: the bouncing ball, the twinkling
// star and the web address written out letter by letter.
#pragma once

class CDynamic;

// Sprite ids and places of the logo's pieces.
enum {
  LOGO_SPRITE_BALL = 101,
  LOGO_SPRITE_STAR = 102,
  LOGO_SPRITE_URL = 103,
};

// State 0 places the ball on image 5; then each call shows another of the
// images 1..4 (drawn again, at most twice, while it is the one shown). 20 ms
// between calls.
int LogoBallLogic(CDynamic* pObj);
// State 0 places the star on image 0; then the images go 0, 2, 1, 3, 0...
// with 1 ms more between calls each time.
int LogoStarLogic(CDynamic* pObj);
// State 0 places the address on image 1; then the next image until the
// set's last. 80 ms between calls.
int LogoUrlLogic(CDynamic* pObj);

// The star's pause after its last call (ms), and its image; the star keeps
// them between calls for the one star of the screen.
int LogoStar_GetDelay();
int LogoStar_GetImage();
