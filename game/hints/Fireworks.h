// CFireworks: firework balls launched from below the screen at a rate that
// grows the longer the show runs, at most five in the air, until it is
// stopped or its duration is over; each ball flies up an arc and bursts
// into its sixteen pieces. Nothing in the game starts a show: the globe's
// celebration of a voted city uses plot firework sprites of its own.
#pragma once

#include "platform/WinTypes.h"

class CDynamic;

#define FIREWORKS_BALL_ID 1201
#define FIREWORKS_PIECE_ID 1202
#define FIREWORKS_MAX_BALLS 5

class CFireworks {
 public:
  // 0 for a negative duration (seconds; 0 runs until stopped).
  int Init(double dDuration);
  void Term();
  void Start();
  // Removes every ball and piece at once.
  void Stop();
  // Stops launching and lets what flies finish.
  void StopNoRemove();
  // Stopped, and no ball or piece is left.
  bool IsFinished();
  void Update();
  void MakeFirework();

  bool IsStarted() const { return m_bStarted; }
  bool IsStopped() const { return m_bStopped; }

 private:
  void UpdateFinishedFlag();

  bool m_bInit = false;
  bool m_bFinished = false;
  bool m_bStarted = false;
  bool m_bStopped = false;
  double m_dDuration = 0;
  DWORD m_dwLaunchBase = 0;
  DWORD m_dwStart = 0;
};

// Balls alive.
int Fireworks_GetNumBalls();
int FireworksBallLogic(CDynamic* pObj);
