// A path made of other paths run one after another on the same position,
// each seeing what the earlier ones wrote.
#pragma once

#include "lib/funcs/ZepFuncBaseTXY.h"

class CZepFuncCombine : public CZepFuncBaseTXYDouble {
 public:
  CZepFuncCombine() = default;
  ~CZepFuncCombine() override;
  CZepFuncCombine(const CZepFuncCombine&) = delete;
  CZepFuncCombine& operator=(const CZepFuncCombine&) = delete;

  // Room for capacity sub-paths; with owns set, Term deletes them.
  bool Init(int capacity, bool owns);
  bool AddFunc(CZepFuncBaseTXY* path);
  void Term();

  using CZepFuncBaseTXYDouble::GetPos;
  // Always true, also with no sub-paths; their own answers are ignored.
  bool GetPos(double t, double& x, double& y) override;

  int GetCount() const { return m_nCount; }

 private:
  CZepFuncBaseTXY** m_pFuncs = nullptr;
  int m_nCount = 0;
  int m_nCapacity = 0;
  bool m_bOwns = false;
  bool m_bInit = false;
};
