// CBaseTrop: the base of the world's trops (tile behaviours), indexed by
// trop number in the world manager.
#pragma once

class CBaseTrop {
 public:
  CBaseTrop() {}
  virtual ~CBaseTrop() {}
};
