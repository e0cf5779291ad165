/*
 * Evaluates Lagrange interpolation over up to MAX_POINTS stored points, recomputing every basis
 * product on each F call. The TXY class holds two such polynomials plus three non-zero parameters,
 * and its Init and Term reset both polynomials together.
 */
#include "lib/funcs/ZepLangrangianPolyN.h"

#include "lib/funcs/ZepFuncBaseTXY.h"

bool CZepLangrangianPolyN::Init() {
  m_bInit = true;
  m_nCount = 0;
  return true;
}

bool CZepLangrangianPolyN::AddNoCheck(int value, int abscissa) {
  if (!m_bInit || m_nCount >= MAX_POINTS) return false;
  for (int i = 0; i < m_nCount; i++) {
    if (m_aValues[i] == value && m_aAbscissae[i] == abscissa) return false;
  }
  m_aValues[m_nCount] = value;
  m_aAbscissae[m_nCount] = abscissa;
  m_nCount++;
  return true;
}

int CZepLangrangianPolyN::F(int t) const {
  if (!m_bInit) return 0;
  double sum = 0;
  // The points (0, 0), (1, 1) and (2, 4) at t 3 give basis terms 0, -3 and 12, so F is 9.
  for (int i = 0; i < m_nCount; i++) {
    double num = 1, den = 1;
    for (int j = 0; j < m_nCount; j++) {
      if (j == i) continue;
      num *= static_cast<double>(t) - m_aAbscissae[j];
      den *= static_cast<double>(m_aAbscissae[i]) - m_aAbscissae[j];
    }
    // A zero denominator means a repeated abscissa, and that point is skipped.
    if (den == 0) continue;
    sum += m_aValues[i] * num / den;
  }
  return ZepFunc_TruncToInt(sum);
}

bool CZepLangrangianPolyN_TXY::Init(int a, int b, int c) {
  if (a == 0 || b == 0 || c == 0) return false;
  m_aParams[0] = a;
  m_aParams[1] = b;
  m_aParams[2] = c;
  m_PolyFirst.Init();
  m_PolySecond.Init();
  m_bInit = true;
  return true;
}

void CZepLangrangianPolyN_TXY::Term() {
  if (!m_bInit) return;
  m_PolyFirst.Term();
  m_PolySecond.Term();
  m_bInit = false;
}
