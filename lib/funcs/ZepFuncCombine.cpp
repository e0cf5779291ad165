/*
 * Keeps an array of sub-paths, filled by AddFunc after Init, and runs them in order on one
 * position. Term frees the array and, when the combine owns them, the sub-paths.
 */
#include "lib/funcs/ZepFuncCombine.h"

#include <new>

CZepFuncCombine::~CZepFuncCombine() {
  if (m_bInit) Term();
}

bool CZepFuncCombine::Init(int capacity, bool owns) {
  if (capacity <= 0) return false;
  // Allocated before Term, so a failed allocation leaves the existing list in place.
  CZepFuncBaseTXY** funcs = new (std::nothrow) CZepFuncBaseTXY*[capacity];
  if (!funcs) return false;
  if (m_bInit) Term();
  m_pFuncs = funcs;
  m_nCount = 0;
  m_nCapacity = capacity;
  m_bOwns = owns;
  m_bInit = true;
  return true;
}

bool CZepFuncCombine::AddFunc(CZepFuncBaseTXY* path) {
  if (!path || m_nCount >= m_nCapacity) return false;
  m_pFuncs[m_nCount++] = path;
  return true;
}

void CZepFuncCombine::Term() {
  if (!m_bInit) return;
  if (m_bOwns) {
    for (int i = 0; i < m_nCount; i++) delete m_pFuncs[i];
  }
  delete[] m_pFuncs;
  m_pFuncs = nullptr;
  m_nCount = 0;
  m_nCapacity = 0;
  m_bInit = false;
}

bool CZepFuncCombine::GetPos(double t, double& x, double& y) {
  // An integer-family sub-path that makes a position writes it outright, so only the paths after
  // it build on its answer.
  for (int i = 0; i < m_nCount; i++) m_pFuncs[i]->GetPos(t, x, y);
  return true;
}
