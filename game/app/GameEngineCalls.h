// The calls start-up and shutdown make on the engine's image, sound and
// animation managers and on the text library. Each answers what the manager
// answers; where the running build's manager cannot do it (a loader still
// being built), the call does nothing, answers -1 or false, and the log says
// so once.
#pragma once

#include "platform/WinTypes.h"

class CAniMgr;
class CImageMgr;
class CRezDir;
class CSoundMgr;
class IZimText;

// Loaders of a folder tree, prefix + separator + name: the number added, or
// -1 when the manager cannot load them.
int GameEngine_AddImageSets(CImageMgr* pMgr, CRezDir* pDir, const char* pPrefix, const char* pSeparator);
int GameEngine_AddSounds(CSoundMgr* pMgr, CRezDir* pDir, const char* pPrefix, const char* pSeparator);
int GameEngine_AddAnis(CAniMgr* pMgr, CRezDir* pDir, const char* pPrefix, const char* pSeparator);

void GameEngine_SetMasterVolume(CSoundMgr* pMgr, int nPercent);
void GameEngine_SetSoundOff(CSoundMgr* pMgr);
bool GameEngine_SetPrimaryBufferFormat(CSoundMgr* pMgr, int bMakeStereo, int bLoop);
// Sets the no-replay time of the named sound when it exists.
void GameEngine_SetNoReplayTime(CSoundMgr* pMgr, const char* pName, DWORD dwMs);

// Creates the Ogg Vorbis decoder (g_pOggVorbisDecoder) and gives it to the
// sound manager; deleting it takes it away first.
void GameEngine_AddOggDecoder(CSoundMgr* pMgr);
void GameEngine_DeleteOggDecoder();

// The font library and the text registry (g_ZepText).
void GameText_InitFreeType();
void GameText_TermFreeType();
void GameText_Init();
void GameText_Term();
// The text object Zim scripts draw their texts with, or null.
IZimText* GameText_GetZimText();
