// What a building's timers and the worker trucks ask of the plot they
// belong to. The town map's plot (CMapPlot) is one; tests make their own.
#pragma once

#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CHouse;
class CHouseJob;

class CMapPlotBase {
 public:
  virtual ~CMapPlotBase() {}

  virtual int GetPlotIndex() const = 0;
  virtual int GetState() const = 0;
  // Enters the plot state (restarting its state time).
  virtual void SetState(int nState) = 0;
  virtual CHouse* GetHouse() = 0;
  virtual CHouseJob* GetJob() = 0;
  // Ends the job without its result.
  virtual void TermJob() = 0;

  // The route the workers drive to the plot: its points in order, the last
  // one just below the building. Outside 0..count-1 a point is (0, 0).
  virtual int GetNumPathPoints() const = 0;
  virtual POINT GetPathPoint(int i) const = 0;

  // The lead worker has arrived: the job's clock starts (1 when the job runs
  // or already ran, 0 without a job), and the plot's splash plays.
  virtual int StartJob() = 0;
  virtual void DoSplashAni() = 0;

  // Workers, materials and seconds of building the model here; false when
  // the model has no construction.
  virtual bool GetConstructJobResources(int nModel, int& nWorkers, int& nMaterials, int& nSeconds) = 0;
};
