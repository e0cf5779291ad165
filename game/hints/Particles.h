// Sprite effects that throw pictures outwards: particles flying in straight
// lines from an inner rectangle out towards an outer one, and a picture
// broken into prepared pieces (the images of a set) that each fly their own
// arc while they fade, the way a firework ball bursts.
#pragma once

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CDynamic;

#define PARTICLE_SPRITE_ID 201

// count particles from random points of inner towards outer at speed px/s
// (above 0), each starting within maxDelay ms; the set's image nImage, with
// bAnimate stepping through the set over the flight and bFade fading it out.
// Returns the count asked for; 0 for a speed of 0 or less.
int Particles_AddRandomInToOut(int nCount, int nSpeed, int z, const RECT& inner, const RECT& outer, DWORD dwReserved,
                               DWORD dwMaxDelay, const char* sSetName, int nImage, bool bAnimate, bool bFade);

// Piece i (image i + 1 of the set) has its top-left corner at (xOffsets[i],
// yOffsets[i]) within the width x height picture centred at (x, y). Each
// rises riseMin..riseMax px, lands dropMin..dropMax px lower and
// spreadMin..spreadMax px sideways (at least 5 up, 5 down and 1 sideways),
// over duration ms from now + delay, opaque until fadeStart ms, then fading
// out. 0 for null arguments, no pieces or a reversed range.
int ExplodeImagePieces(const char* sSetName, const int* xOffsets, const int* yOffsets, int nCount, int x, int y, int z,
                       int nWidth, int nHeight, int nRiseMin, int nRiseMax, int nDropMin, int nDropMax,
                       int nSpreadMin, int nSpreadMax, DWORD dwDuration, DWORD dwDelay, DWORD dwFadeStart,
                       DWORD dwSpriteID, int xShift, int yShift);

int ExplodeImagePiecesLogic(CDynamic* pObj);
