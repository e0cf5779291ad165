// The interpolating polynomial through up to 100 integer points, and a pair
// of them for paths of x and y over time.
#pragma once

class CZepLangrangianPolyN {
 public:
  enum { MAX_POINTS = 100 };

  bool Init();
  // Appends the point (abscissa, value); refused when full or when the same
  // pair is already held. Equal abscissae with other values are accepted.
  bool AddNoCheck(int value, int abscissa);
  // The polynomial at t, truncated toward zero; 0 before Init. Points that
  // share an abscissa drop out of the sum.
  int F(int t) const;
  void Term() {}

  int GetCount() const { return m_nCount; }

 private:
  bool m_bInit = false;
  int m_nCount = 0;
  int m_aValues[MAX_POINTS] = {};
  int m_aAbscissae[MAX_POINTS] = {};
};

class CZepLangrangianPolyN_TXY {
 public:
  // The three parameters are kept for the users; all must be non-zero.
  bool Init(int a, int b, int c);
  void Term();

  bool IsInit() const { return m_bInit; }
  CZepLangrangianPolyN& First() { return m_PolyFirst; }
  CZepLangrangianPolyN& Second() { return m_PolySecond; }
  int GetParam(int i) const { return i >= 0 && i < 3 ? m_aParams[i] : 0; }

 private:
  bool m_bInit = false;
  CZepLangrangianPolyN m_PolyFirst;
  CZepLangrangianPolyN m_PolySecond;
  int m_aParams[3] = {};
};
