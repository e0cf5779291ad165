// The per-row pixel loops of the memory blits, on whole 32-bit pixels
// (bytes red, green, blue, alpha), four pixels at a time with SSE2 where the
// machine has it and one at a time otherwise; both give the same bytes.
// Every loop reads a pixel of the source before it writes the pixel of the
// destination at the same index, and nothing else: callers whose source and
// destination rows overlap at other offsets copy the source row first.
#pragma once

#include "platform/WinTypes.h"

// Source over destination by the source's alpha byte a: 0 leaves the
// pixel, 255 copies it, otherwise all four bytes become
// (d x (256 - a) + s x a) >> 8.
void PixelRow_Over(BYTE* pDest, const BYTE* pSrc, int nPixels);

// As PixelRow_Over on the colour bytes only (the destination keeps its
// alpha byte), and source pixels whose colour bytes equal kr, kg, kb are
// left out.
void PixelRow_OverKeyed(BYTE* pDest, const BYTE* pSrc, int nPixels, BYTE kr, BYTE kg, BYTE kb);

// Through a plane of weights (one byte a pixel), each first scaled to
// w x byOpacity / 255 (rounded down) unless byOpacity is 255: w <= 1 leaves
// the pixel, otherwise the colour bytes become (d x (256 - w) + s x w) >> 8
// and alpha 255.
void PixelRow_Plane(BYTE* pDest, const BYTE* pSrc, const BYTE* pWeights, int nPixels, BYTE byOpacity);

// A constant mix: all four bytes become (d x nDestShare + s x (256 -
// nDestShare)) >> 8 with nDestShare in 1..256; a destination pixel of alpha
// 0 counts as four zero bytes. With bKeyed, source pixels whose colour bytes
// equal kr, kg, kb are left out.
void PixelRow_Mix(BYTE* pDest, const BYTE* pSrc, int nPixels, unsigned nDestShare, bool bKeyed, BYTE kr, BYTE kg,
                  BYTE kb);

// Adds the source's colour bytes to the destination's, each capped at 255;
// the destination keeps its alpha byte.
void PixelRow_Add(BYTE* pDest, const BYTE* pSrc, int nPixels);

// Sets every pixel to the four bytes b0, b1, b2, b3.
void PixelRow_Fill(BYTE* pDest, int nPixels, BYTE b0, BYTE b1, BYTE b2, BYTE b3);

// Sets the alpha byte of every pixel.
void PixelRow_SetAlpha(BYTE* pDest, int nPixels, BYTE byAlpha);
