// The image-set, animation and page calls of the states and the frame, made
// on whatever the running build's managers offer: a manager that cannot
// load trees of sets (or animations, or screen pages) answers -1 or 0 here
// and nothing is loaded.
#pragma once

#include <type_traits>
#include <utility>

#include "platform/WinTypes.h"

class CRezDir;
class CRezItm;

namespace imagesetcalls {

template <class M, class = void>
struct HasSets : std::false_type {};
template <class M>
struct HasSets<M, std::void_t<decltype(std::declval<M&>().AddImageSets((CRezDir*)nullptr, "", ""))>>
    : std::true_type {};
template <class M, class = void>
struct HasAnis : std::false_type {};
template <class M>
struct HasAnis<M, std::void_t<decltype(std::declval<M&>().AddAnis((CRezDir*)nullptr, "", ""))>> : std::true_type {};
template <class M, class = void>
struct HasPages : std::false_type {};
template <class M>
struct HasPages<M, std::void_t<decltype(std::declval<M&>().AddPage((CRezItm*)nullptr, 0))>> : std::true_type {};

}  // namespace imagesetcalls

// The sets of a folder tree under prefix + separator; the count or -1.
template <class M>
int Game_AddImageSets(M* pMgr, CRezDir* pDir, const char* sPrefix, const char* sSeparator = "_") {
  if constexpr (imagesetcalls::HasSets<M>::value)
    return pMgr && pDir ? pMgr->AddImageSets(pDir, sPrefix, sSeparator) : -1;
  else
    return -1;
}
template <class M>
int Game_RemoveImageSets(M* pMgr, const char* sPrefix, const char* sSeparator = "_") {
  if constexpr (imagesetcalls::HasSets<M>::value)
    return pMgr ? pMgr->RemoveImageSets(sPrefix, sSeparator) : 0;
  else
    return 0;
}
template <class M>
void Game_RemoveImageSet(M* pMgr, const char* sName) {
  if constexpr (imagesetcalls::HasSets<M>::value) {
    if (pMgr) pMgr->RemoveImageSet(sName);
  }
}
// bReCreate: re-create (after a screen switch), else restore (after lost
// surfaces); the count or -1.
template <class M>
int Game_RenewImageSets(M* pMgr, CRezDir* pDir, const char* sPrefix, bool bReCreate, const char* sSeparator = "_") {
  if constexpr (imagesetcalls::HasSets<M>::value) {
    if (!pMgr || !pDir) return -1;
    return bReCreate ? pMgr->ReCreateImageSets(pDir, sPrefix, sSeparator)
                     : pMgr->RestoreImageSets(pDir, sPrefix, sSeparator);
  } else {
    return -1;
  }
}
template <class M>
int Game_AddAnis(M* pMgr, CRezDir* pDir, const char* sPrefix) {
  if constexpr (imagesetcalls::HasAnis<M>::value)
    return pMgr && pDir ? pMgr->AddAnis(pDir, sPrefix, "_") : -1;
  else
    return -1;
}
template <class M>
int Game_RemoveAnis(M* pMgr, const char* sPrefix) {
  if constexpr (imagesetcalls::HasAnis<M>::value)
    return pMgr ? pMgr->RemoveAnis(sPrefix, "_") : 0;
  else
    return 0;
}
template <class M>
BOOL Game_AddPage(M* pMgr, CRezItm* pItem, int nPage) {
  if constexpr (imagesetcalls::HasPages<M>::value)
    return pMgr ? pMgr->AddPage(pItem, nPage) : 0;
  else
    return 0;
}
