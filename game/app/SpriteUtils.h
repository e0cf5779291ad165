// The game's helpers over its engine (g_pTrov): finding, counting, removing and
// signalling dynamic sprites by id, brand and logic state; sprites that fly
// along a path and remove themselves; text onto the pages and into images,
// and images whose transparency comes from their text; darkening, blitting,
// copying and tiling images; fading a sound while the frame waits.
#pragma once

#include "platform/Geometry.h"
#include "platform/kitimage/KitImage.h"
#include "platform/WinTypes.h"

class CImage;
class CSprite;
struct ZepFontInfo_struct;

// The id of flying sprites.
#define UTILS_FLYING_SPRITE_ID 201

// ---------------------------------------------------------------------------
// Sprites by id, brand and logic state. With bNow the flagged objects are
// deleted at once, otherwise at the end of the next update pass.

int Utils_RemoveSpriteID(DWORD dwID, bool bNow);
int Utils_RemoveSpriteBrand(DWORD dwBrand, bool bNow);
int Utils_RemoveSpritesWithIDAndLogicState(DWORD dwID, DWORD dwState, bool bNow);
int Utils_RemoveSpritesWithIDAndNotLogicState(DWORD dwID, DWORD dwState, bool bNow);
int Utils_GetNumSpritesWithID(DWORD dwID);
int Utils_GetNumSpritesWithIDAndLogicState(DWORD dwID, DWORD dwState);
bool Utils_ExistSpriteID(DWORD dwID);
// low..high inclusive.
bool Utils_ExistSpriteIDRange(DWORD dwLow, DWORD dwHigh);
bool Utils_ExistSpriteWithIDAndLogicState(DWORD dwID, DWORD dwState);
CSprite* Utils_GetSpriteWithIDAndLogicState(DWORD dwID, DWORD dwState);
int Utils_SetStateForSpriteID(DWORD dwID, DWORD dwState);
int Utils_SetStateForSpriteIDIfNotState(DWORD dwID, DWORD dwState, DWORD dwExcept);
// Runs the logic once in the state and puts its former state back.
void Utils_SendStateToSprite(CSprite* pSprite, DWORD dwState);
int Utils_SendStateToSpriteID(DWORD dwID, DWORD dwState);
void Utils_SendStateToSpriteBrand(DWORD dwBrand, DWORD dwState);
void Utils_UpdateSpriteLogicFunction(CSprite* pSprite);
int Utils_UpdateSpriteLogicFunctionForID(DWORD dwID);
// The current image's rectangle centred on the sprite, grown by the margins
// on each side; edges included.
bool Utils_IsPointInSprite(CSprite* pSprite, int x, int y, int nMarginX, int nMarginY);

// ---------------------------------------------------------------------------
// Flying sprites (id 201); null when the engine cannot make one.

CSprite* Utils_AddFlyingSprite(int x0, int y0, int x1, int y1, int z, int nApexY, DWORD dwStart, DWORD dwEnd,
                               const char* sImageSet, int nImage, int nCommand, int nCommandParam,
                               bool bFramesForward, bool bFramesBackward, bool bTrail);
CSprite* Utils_AddFlyingAlphaSprite(int x0, int y0, int x1, int y1, int z, int nApexY, DWORD dwStart, DWORD dwEnd,
                                    const char* sImageSet, int nImage, BYTE byAlpha, int nCommand,
                                    int nCommandParam);
CSprite* Utils_AddDirectFlyingAlphaSprite(int x0, int y0, int x1, int y1, int z, DWORD dwStart, DWORD dwEnd,
                                          const char* sImageSet, int nImage, BYTE byAlpha, bool bStepFrames,
                                          int nCommand, int nCommandParam);

// ---------------------------------------------------------------------------
// Text on pages and images

bool Utils_DrawTextToPages(const char* sText, const char* sFont, int nSize, KITRGBQUAD colour, UINT nFormat,
                           RECT* pRect, bool bShadow, bool bKeepVertical);
bool Utils_DrawTextToPagesIncludingSysMemCopy(const char* sText, const char* sFont, int nSize, KITRGBQUAD colour,
                                              UINT nFormat, RECT* pRect, bool bShadow, bool bKeepVertical);
bool Utils_DrawTextToImage(CImage* pImage, const char* sText, const char* sFont, int nSize, KITRGBQUAD colour,
                           UINT nFormat, RECT* pRect, bool bShadow, bool bKeepVertical);
bool Utils_DrawTextToImageIncludingSysMemCopy(CImage* pImage, const char* sText, const char* sFont, int nSize,
                                              KITRGBQUAD colour, UINT nFormat, RECT* pRect, bool bShadow,
                                              bool bKeepVertical);
bool Utils_DrawZepTextToPages(const char* sText, RECT* pRect, const char* sFont, int nWidth, int nHeight,
                              DWORD dwColour, BYTE byAlpha, int nShadowX, int nShadowY, DWORD dwShadowColour,
                              BYTE byShadowAlpha, int nLineSpacing, UINT nFlags, int nCharSpacing);
bool Utils_DrawZepTextToPages(const char* sText, RECT* pRect, const ZepFontInfo_struct* pFont, int nCharSpacing);
bool Utils_DrawZepTextToImage(CImage* pImage, const char* sText, RECT* pRect, const char* sFont, int nWidth,
                              int nHeight, DWORD dwColour, BYTE byAlpha, int nShadowX, int nShadowY,
                              DWORD dwShadowColour, BYTE byShadowAlpha, int nLineSpacing, UINT nFlags,
                              int nCharSpacing);
bool Utils_DrawZepTextToImage(CImage* pImage, const char* sText, RECT* pRect, const ZepFontInfo_struct* pFont,
                              int nCharSpacing);
// The width in pixels of the text on one line in the font at that height
// (64ths of a pixel); 0 for a null or empty text or a font that cannot lay
// it out.
int Utils_GetZepTextWidth(const char* sText, const char* sFont, int nHeight, int nCharSpacing);
// The largest height from nHeight down to nMinHeight (64ths of a pixel, in
// steps of a sixteenth of nHeight) at which the text fits nWidth pixels on one
// line; nMinHeight when none does.
int Utils_FitZepTextHeight(const char* sText, const char* sFont, int nHeight, int nMinHeight, int nWidth,
                           int nCharSpacing);
// The image's pixels become black with the text's alpha, and the text is
// drawn over them in the record's colours: a picture that blends its text
// over the scene.
bool Utils_DrawZepTextToTransparentImage(const char* sText, CImage* pImage, const ZepFontInfo_struct* pFont);
bool Utils_DrawZepLeftMidRightTextToTransparentImage(const char* sLeft, const char* sMiddle, const char* sRight,
                                                     RECT* pLeftRect, RECT* pMiddleRect, RECT* pRightRect,
                                                     UINT nLeftFlags, UINT nMiddleFlags, UINT nRightFlags,
                                                     CImage* pImage, const ZepFontInfo_struct* pFont);

// ---------------------------------------------------------------------------
// Pages and images (false when an image, a surface or the engine is missing)

bool Utils_Darken(int nPercent);
bool Utils_DarkenRect(RECT* pRect, int nPercent);
bool Utils_ScreenImageToPagesBlit(CImage* pImage, RECT* pRect);
bool Utils_ImageToImageBlit(CImage* pDst, CImage* pSrc, int x, int y);
bool Utils_ImageToImageBlitTrans(CImage* pDst, CImage* pSrc, int x, int y);
bool Utils_ImageToImageBlitTrans(CImage* pDst, CImage* pSrc);
bool Utils_ImageToImageBlitTransWithAlpha(CImage* pDst, CImage* pSrc, int x, int y, int nAlpha);
bool Utils_ImageToImageBlit(CImage* pDst, RECT* pDstRect, CImage* pSrc, RECT* pSrcRect);
bool Utils_ImageToImageBlitTrans(CImage* pDst, RECT* pDstRect, CImage* pSrc, RECT* pSrcRect);
bool Utils_ImageToImageBlitCopyAlphaMask(CImage* pDst, CImage* pSrc, int x, int y);
bool Utils_ImageToImageBlitCopyAlphaMask(CImage* pDst, RECT* pDstRect, CImage* pSrc, RECT* pSrcRect);
bool Utils_ImageCopy(CImage* pDst, CImage* pSrc, bool bAlphaOnly);
bool Utils_CopyImage(CImage* pDst, CImage* pSrc, bool bCopyAlpha, bool bCreateAlpha);
void Utils_TileImage(CImage* pImage);
void Utils_TileImage(const char* sImageSet, int nIndex);
void Utils_TileImageToImage(CImage* pDst, RECT* pRect, CImage* pSrc);

// ---------------------------------------------------------------------------
// Sound

// Runs the sound manager's volume and pan effects for up to ms of the tick
// clock, pumping input between runs; returns as soon as no effect is left.
void Utils_UpdateSoundEffectsSnooze(DWORD dwMs);
// Fades the named playing sound to silence over ms, stops it, and waits for
// the fade.
void Utils_QuickFadeSound(const char* sName, DWORD dwMs);
