/*
 * Wraps the engine and text-library calls that start-up and shutdown make, so the program builds
 * whether or not a manager offers each member. Each public function checks its manager for null,
 * then calls a Try helper with the literal 0. Overload resolution prefers the int overload, which
 * exists only when the member call compiles, and otherwise picks the long fallback. Fallbacks
 * answer -1 or false or do nothing, and most log one line the first time. The text calls switch at
 * compile time on whether the text header is present.
 */
#include "game/app/GameEngineCalls.h"

#include "engine/core/AniMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameUtils.h"
#include "game/app/OggVorbisDecoder.h"

#if __has_include("lib/font/ZepText.h")
#define GAME_HAS_TEXT 1
#include "lib/font/ZepFont.h"
#include "lib/font/ZepText.h"
#else
#define GAME_HAS_TEXT 0
#endif

namespace {

// Each fallback owns its own static flag, so one missing feature is logged once however often it
// is called, while other missing features still log.
void LogMissing(bool& bLogged, const char* pWhat) {
  if (bLogged) return;
  bLogged = true;
  Utils_LogTrace("%s is not part of this build\n", pWhat);
}

// Each pair: the call when the manager has it (preferred through the int
// argument), else the fallback.
template <class M>
auto TryAddImageSets(M* m, CRezDir* d, const char* p, const char* s, int) -> decltype(int(m->AddImageSets(d, p, s))) {
  // This overload exists only when m->AddImageSets(d, p, s) compiles and converts to int; its int
  // parameter is the exact match for the literal 0, so it wins over the long fallback.
  return int(m->AddImageSets(d, p, s));
}
template <class M>
int TryAddImageSets(M*, CRezDir*, const char*, const char*, long) {
  // Reached when the manager has no AddImageSets: it answers -1, the same answer a null manager
  // gets.
  static bool s_bLogged = false;
  LogMissing(s_bLogged, "Loading image sets");
  return -1;
}

template <class M>
auto TryAddSounds(M* m, CRezDir* d, const char* p, const char* s, int) -> decltype(int(m->AddSounds(d, p, s))) {
  return int(m->AddSounds(d, p, s));
}
template <class M>
int TryAddSounds(M*, CRezDir*, const char*, const char*, long) {
  static bool s_bLogged = false;
  LogMissing(s_bLogged, "Loading sounds");
  return -1;
}

template <class M>
auto TryAddAnis(M* m, CRezDir* d, const char* p, const char* s, int) -> decltype(int(m->AddAnis(d, p, s))) {
  return int(m->AddAnis(d, p, s));
}
template <class M>
int TryAddAnis(M*, CRezDir*, const char*, const char*, long) {
  static bool s_bLogged = false;
  LogMissing(s_bLogged, "Loading animations");
  return -1;
}

template <class M>
auto TrySetMasterVolume(M* m, int v, int) -> decltype(m->SetMasterVolume(v), void()) {
  m->SetMasterVolume(v);
}
// Unlike the other fallbacks, a missing volume control logs nothing.
template <class M>
void TrySetMasterVolume(M*, int, long) {}

template <class M>
auto TrySetSoundOff(M* m, int) -> decltype(m->SetSoundOff(), void()) {
  m->SetSoundOff();
}
template <class M>
void TrySetSoundOff(M*, long) {
  static bool s_bLogged = false;
  LogMissing(s_bLogged, "Switching sound off");
}

template <class M>
auto TrySetPrimary(M* m, int a, int b, int) -> decltype(bool(m->SetPrimaryBufferFormat(a, b))) {
  return m->SetPrimaryBufferFormat(a, b) != 0;
}
template <class M>
bool TrySetPrimary(M*, int, int, long) {
  // Without SetPrimaryBufferFormat the answer is false, as from a manager that refused the format.
  return false;
}

template <class M>
auto TryNoReplay(M* m, const char* n, DWORD ms, int) -> decltype(m->GetSound(n)->SetNoReplayTime(ms), void()) {
  // A sound that GetSound does not find is skipped.
  if (auto* pSound = m->GetSound(n)) pSound->SetNoReplayTime(ms);
}
template <class M>
void TryNoReplay(M*, const char*, DWORD, long) {}

#if GAME_HAS_SOUND_DECODERS
// Only compiled with GAME_HAS_SOUND_DECODERS set; it pairs overloads the same way for adding and
// removing decoders.
template <class M>
auto TryAddSoundFormat(M* m, CSoundDecoderBase* d, int) -> decltype(bool(m->AddSoundFormat(d))) {
  return m->AddSoundFormat(d) != 0;
}
template <class M>
bool TryAddSoundFormat(M*, CSoundDecoderBase*, long) {
  return false;
}
template <class M>
auto TryRemoveSoundFormat(M* m, CSoundDecoderBase* d, int) -> decltype(m->RemoveSoundFormat(d), void()) {
  m->RemoveSoundFormat(d);
}
template <class M>
void TryRemoveSoundFormat(M*, CSoundDecoderBase*, long) {}
#endif

}  // namespace

int GameEngine_AddImageSets(CImageMgr* pMgr, CRezDir* pDir, const char* pPrefix, const char* pSeparator) {
  return pMgr ? TryAddImageSets(pMgr, pDir, pPrefix, pSeparator, 0) : -1;
}

int GameEngine_AddSounds(CSoundMgr* pMgr, CRezDir* pDir, const char* pPrefix, const char* pSeparator) {
  return pMgr ? TryAddSounds(pMgr, pDir, pPrefix, pSeparator, 0) : -1;
}

int GameEngine_AddAnis(CAniMgr* pMgr, CRezDir* pDir, const char* pPrefix, const char* pSeparator) {
  return pMgr ? TryAddAnis(pMgr, pDir, pPrefix, pSeparator, 0) : -1;
}

void GameEngine_SetMasterVolume(CSoundMgr* pMgr, int nPercent) {
  if (pMgr) TrySetMasterVolume(pMgr, nPercent, 0);
}

void GameEngine_SetSoundOff(CSoundMgr* pMgr) {
  if (pMgr) TrySetSoundOff(pMgr, 0);
}

bool GameEngine_SetPrimaryBufferFormat(CSoundMgr* pMgr, int bMakeStereo, int bLoop) {
  // The && stops a null manager before TrySetPrimary, so the answer is false.
  return pMgr && TrySetPrimary(pMgr, bMakeStereo, bLoop, 0);
}

void GameEngine_SetNoReplayTime(CSoundMgr* pMgr, const char* pName, DWORD dwMs) {
  // A null name is dropped here, before GetSound sees it.
  if (pMgr && pName) TryNoReplay(pMgr, pName, dwMs, 0);
}

void GameEngine_AddOggDecoder(CSoundMgr* pMgr) {
#if GAME_HAS_SOUND_DECODERS
  // An existing decoder ends the call, so repeated calls keep a single decoder and a second
  // manager is not given it.
  if (g_pOggVorbisDecoder) return;
  CZepOggVorbisDecoderTrov32* pDecoder = new CZepOggVorbisDecoderTrov32;
  // Kept in the global even when pMgr is null or refuses it, so GameEngine_DeleteOggDecoder still
  // frees it.
  g_pOggVorbisDecoder = pDecoder;
  if (pMgr && !TryAddSoundFormat(pMgr, pDecoder, 0)) Utils_LogTrace("The sound manager took no Ogg Vorbis decoder\n");
#else
  (void)pMgr;
  static bool s_bLogged = false;
  LogMissing(s_bLogged, "Decoding Ogg Vorbis sounds");
#endif
}

void GameEngine_DeleteOggDecoder() {
#if GAME_HAS_SOUND_DECODERS
  if (!g_pOggVorbisDecoder) return;
  // Taken out of g_Trov's sound manager before deletion, so that manager keeps no pointer to freed
  // memory; this is g_Trov's manager, not necessarily the one passed when adding.
  if (g_Trov.GetSoundMgr()) TryRemoveSoundFormat(g_Trov.GetSoundMgr(), g_pOggVorbisDecoder, 0);
  delete g_pOggVorbisDecoder;
  // Cleared so a second delete returns early and a later add makes a new decoder.
  g_pOggVorbisDecoder = nullptr;
#endif
}

void GameText_InitFreeType() {
#if GAME_HAS_TEXT
  CZepFont::InitFreeTypeLibrary();
#else
  static bool s_bLogged = false;
  LogMissing(s_bLogged, "The font library");
#endif
}

void GameText_TermFreeType() {
#if GAME_HAS_TEXT
  CZepFont::TermFreeTypeLibrary();
#endif
}

void GameText_Init() {
#if GAME_HAS_TEXT
  g_ZepText.Init(&g_ZepInfo, &g_ZepRezWrapRezMgr, "c:\\windows\\fonts\\", true);
#else
  static bool s_bLogged = false;
  LogMissing(s_bLogged, "Text drawing");
#endif
}

void GameText_Term() {
#if GAME_HAS_TEXT
  g_ZepText.Term();
#endif
}

IZimText* GameText_GetZimText() {
#if GAME_HAS_TEXT
  return &g_ZepText;
#else
  // Callers must check for null: a build without the text library has no text object.
  return nullptr;
#endif
}
