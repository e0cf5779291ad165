// Motion paths of the double family: conversions of the path interface, the
// combined path, the figure eight, point lists and rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lib/funcs/ZepFuncCombine.h"
#include "lib/funcs/ZepFuncLemniscate.h"
#include "lib/funcs/ZepFuncPointList.h"
#include "lib/funcs/ZepFuncRotate.h"

namespace {

// A double path that answers a fixed position (or refuses) and records what it was asked.
class FixedDoublePath : public CZepFuncBaseTXYDouble {
 public:
  FixedDoublePath(bool answer, double x, double y) : m_bAnswer(answer), m_dX(x), m_dY(y) {}
  using CZepFuncBaseTXYDouble::GetPos;
  bool GetPos(double t, double& x, double& y) override {
    m_dAskedT = t;
    m_dAskedX = x;
    m_dAskedY = y;
    if (!m_bAnswer) return false;
    x = m_dX;
    y = m_dY;
    return true;
  }
  bool m_bAnswer;
  double m_dX, m_dY;
  double m_dAskedT = 0, m_dAskedX = 0, m_dAskedY = 0;
};

// An int path that answers its time as the position and counts deletions.
class EchoIntPath : public CZepFuncBaseTXYInt {
 public:
  explicit EchoIntPath(int* deleted = nullptr) : m_pDeleted(deleted) {}
  ~EchoIntPath() override {
    if (m_pDeleted) ++*m_pDeleted;
  }
  using CZepFuncBaseTXYInt::GetPos;
  bool GetPos(int t, int& x, int& y) override {
    m_nInX = x;
    x = t;
    y = -t;
    return true;
  }
  int* m_pDeleted;
  int m_nInX = 12345;
};

// (x^2 + y^2)^2 = a^2 (x^2 - y^2), relative to the size squared.
double LemniscateError(double x, double y, double a) {
  double lhs = (x * x + y * y) * (x * x + y * y);
  double rhs = a * a * (x * x - y * y);
  return std::fabs(lhs - rhs) / (a * a * a * a);
}

}  // namespace

TEST(ZepFuncBase, DoubleFamilyTruncatesTowardZeroAndKeepsValuesOnRefusal) {
  FixedDoublePath path(true, 10.9, -3.7);
  int x = 1, y = 2;
  ASSERT_TRUE(path.GetPos(1999, x, y));
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, -3);
  EXPECT_EQ(path.m_dAskedT, 1999.0);
  EXPECT_EQ(path.m_dAskedX, 1.0);  // the incoming point is passed on
  EXPECT_EQ(path.m_dAskedY, 2.0);

  long lx = 5, ly = 6;
  ASSERT_TRUE(path.GetPos(7L, lx, ly));
  EXPECT_EQ(lx, 10);
  EXPECT_EQ(ly, -3);
  float fx = 0, fy = 0;
  ASSERT_TRUE(path.GetPos(1.5f, fx, fy));
  EXPECT_EQ(fx, 10.9f);
  EXPECT_EQ(fy, -3.7f);
  EXPECT_EQ(path.m_dAskedT, 1.5);

  FixedDoublePath refusing(false, 10.9, -3.7);
  x = 77;
  y = -88;
  lx = 3;
  ly = 4;
  fx = 0.25f;
  fy = 0.5f;
  EXPECT_FALSE(refusing.GetPos(1999, x, y));
  EXPECT_FALSE(refusing.GetPos(1999L, lx, ly));
  EXPECT_FALSE(refusing.GetPos(1999.0f, fx, fy));
  EXPECT_EQ(x, 77);
  EXPECT_EQ(y, -88);
  EXPECT_EQ(lx, 3);
  EXPECT_EQ(ly, 4);
  EXPECT_EQ(fx, 0.25f);
  EXPECT_EQ(fy, 0.5f);

  // Results beyond the int range stop at its ends instead of wrapping.
  FixedDoublePath huge(true, 1e300, std::nan(""));
  ASSERT_TRUE(huge.GetPos(0, x, y));
  EXPECT_EQ(x, 2147483647);
  EXPECT_EQ(y, 0);
}

TEST(ZepFuncBase, IntFamilyTruncatesTheTimeAndIgnoresTheIncomingPoint) {
  EchoIntPath path;
  double x = 99, y = 99;
  ASSERT_TRUE(path.GetPos(-2.7, x, y));
  EXPECT_EQ(x, -2.0);
  EXPECT_EQ(y, 2.0);
  EXPECT_EQ(path.m_nInX, 0);
  float fx = 9, fy = 9;
  ASSERT_TRUE(path.GetPos(1999.9f, fx, fy));
  EXPECT_EQ(fx, 1999.0f);
  long lx = 9, ly = 9;
  ASSERT_TRUE(path.GetPos(123L, lx, ly));
  EXPECT_EQ(lx, 123);
  EXPECT_EQ(ly, -123);
}

TEST(ZepFuncCombine, RunsSubPathsInOrderOnTheSamePointAndOwnsThem) {
  int deleted = 0;
  {
    CZepFuncCombine combine;
    FixedDoublePath early(true, 0, 0);
    EXPECT_FALSE(combine.AddFunc(&early));  // before Init: no room
    EXPECT_EQ(combine.GetCount(), 0);
    double x = 3, y = 4;
    EXPECT_TRUE(combine.GetPos(0.0, x, y));  // an empty combination still answers
    EXPECT_EQ(x, 3);

    EXPECT_FALSE(combine.Init(0, true));
    ASSERT_TRUE(combine.Init(2, true));
    auto* rotate = new CZepFuncRotate;
    ASSERT_TRUE(rotate->Init(0, 0, 1000, 0, 0, true));
    ASSERT_TRUE(combine.AddFunc(new FixedDoublePath(true, 10, 0)));
    ASSERT_TRUE(combine.AddFunc(rotate));
    EXPECT_FALSE(combine.AddFunc(nullptr));
    EchoIntPath* extra = new EchoIntPath(&deleted);
    EXPECT_FALSE(combine.AddFunc(extra));  // full
    delete extra;
    EXPECT_EQ(deleted, 1);

    // The fixed path places the point at (10, 0); the rotation turns it a quarter.
    ASSERT_TRUE(combine.GetPos(250.0, x, y));
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 10, 1e-6);

    CZepFuncCombine owner;
    ASSERT_TRUE(owner.Init(1, true));
    ASSERT_TRUE(owner.AddFunc(new EchoIntPath(&deleted)));
    // An int sub-path reached through the double form.
    ASSERT_TRUE(owner.GetPos(41.9, x, y));
    EXPECT_EQ(x, 41);
    EXPECT_EQ(y, -41);
  }
  EXPECT_EQ(deleted, 2);

  // Without ownership the sub-paths survive.
  EchoIntPath kept(&deleted);
  {
    CZepFuncCombine borrower;
    ASSERT_TRUE(borrower.Init(1, false));
    ASSERT_TRUE(borrower.AddFunc(&kept));
  }
  EXPECT_EQ(deleted, 2);
}

TEST(ZepFuncLemniscate, TracesTheFigureEightFromTheLeftTip) {
  CZepFuncLemniscate path;
  double x = 0, y = 0;
  EXPECT_FALSE(path.GetPos(0.0, x, y));
  EXPECT_FALSE(path.Init(0, 0, 0, 100, 0, 0.0, false, false, false, 1));    // period 0
  EXPECT_FALSE(path.Init(0, 0, 0, 100, 1000, 0.0, false, false, false, 0)); // no table size
  EXPECT_FALSE(path.Init(0, 0, 0, 0, 1000, 0.0, false, false, false, 1));   // size 0
  ASSERT_TRUE(path.Init(0, 0, 0, 100, 1000, 0.0, false, false, false, 1));
  EXPECT_EQ(path.GetTable(), nullptr);

  struct {
    double t, x, y;
    double tolerance;
  } const kCases[] = {{0, -100, 0, 1e-9}, {500, 100, 0, 1e-9}, {1000, -100, 0, 1e-9}, {-300, -100, 0, 1e-9},
                      // the centre is steep in the angle: the short constants show
                      {250, 0, 0, 1e-3}};
  for (const auto& c : kCases) {
    ASSERT_TRUE(path.GetPos(c.t, x, y));
    EXPECT_NEAR(x, c.x, c.tolerance) << "t " << c.t;
    EXPECT_NEAR(y, c.y, c.tolerance) << "t " << c.t;
  }
  // The left lobe's lower half comes first, then the right lobe above.
  ASSERT_TRUE(path.GetPos(100.0, x, y));
  EXPECT_LT(x, 0);
  EXPECT_GT(y, 0);
  ASSERT_TRUE(path.GetPos(300.0, x, y));
  EXPECT_GT(x, 0);
  EXPECT_LT(y, 0);

  // Started at a point: the polar angle of (0, 50) is a half turn's half.
  CZepFuncLemniscate fromPoint;
  ASSERT_TRUE(fromPoint.Init(0, 0, 0, 100, 1000, 0.0, 50.0, false, false, false, 1));
  EXPECT_NEAR(fromPoint.GetPhase(), 1.57079632675 / 2, 1e-12);
}

TEST(ZepFuncLemniscate, ReversedAndMirroredPathsStayOnTheFigureBelowAngleZero) {
  struct {
    bool reverse, mirror, decreasing;
  } const kCases[] = {{true, false, true}, {false, true, true}, {true, true, false}};
  for (const auto& c : kCases) {
    CZepFuncLemniscate path;
    ASSERT_TRUE(path.Init(0, 20, -30, 100, 1000, -1.0, c.reverse, c.mirror, false, 1));
    EXPECT_EQ(path.IsDecreasing(), c.decreasing);
    EXPECT_GE(path.GetPhase(), 0);
    EXPECT_LE(path.GetPhase(), 6.283185307);
    double lastX = 0;
    int moved = 0;
    for (int t = 0; t <= 3000; t += 37) {
      double x, y;
      ASSERT_TRUE(path.GetPos(static_cast<double>(t), x, y));
      EXPECT_LT(LemniscateError(x - 20, y + 30, 100), 1e-9) << "t " << t;
      if (x != lastX) moved++;
      lastX = x;
    }
    EXPECT_GT(moved, 70);
  }
}

TEST(ZepFuncLemniscate, ConstantSpeedWalksEvenlyAlongItsTable) {
  CZepFuncLemniscate even, plain;
  ASSERT_TRUE(even.Init(0, 0, 0, 100, 1000, 0.0, false, false, true, 50000));
  ASSERT_TRUE(plain.Init(0, 0, 0, 100, 1000, 0.0, false, false, false, 50000));
  ASSERT_NE(even.GetTable(), nullptr);
  EXPECT_EQ(even.GetTableSize(), 50000);
  EXPECT_EQ(even.GetTable()[0], 0);
  // The whole figure eight of size a is about 5.244 a long.
  EXPECT_NEAR(even.GetTable()[49999], 524.41, 0.1);

  double x, y;
  ASSERT_TRUE(even.GetPos(0.0, x, y));
  EXPECT_NEAR(x, -100, 1e-6);
  ASSERT_TRUE(even.GetPos(500.0, x, y));
  EXPECT_NEAR(x, 100, 0.01);
  EXPECT_NEAR(y, 0, 0.5);

  auto spread = [](CZepFuncLemniscate& path) {
    double lo = 1e9, hi = 0, px = 0, py = 0;
    for (int t = 0; t <= 990; t += 10) {
      double x, y;
      path.GetPos(static_cast<double>(t), x, y);
      if (t > 0) {
        double step = std::hypot(x - px, y - py);
        lo = std::min(lo, step);
        hi = std::max(hi, step);
      }
      px = x;
      py = y;
    }
    return hi / lo;
  };
  EXPECT_LT(spread(even), 1.1);
  EXPECT_GT(spread(plain), 2.0);

  // Asked backward, the table cursor walks back and finds the same places
  // (to a sample or two: the lookup does not interpolate).
  double bx, by;
  ASSERT_TRUE(even.GetPos(200.0, bx, by));
  ASSERT_TRUE(even.GetPos(900.0, x, y));
  ASSERT_TRUE(even.GetPos(200.0, x, y));
  EXPECT_NEAR(x, bx, 0.05);
  EXPECT_NEAR(y, by, 0.05);
  // Past one period it goes round again.
  ASSERT_TRUE(even.GetPos(1200.0, x, y));
  EXPECT_NEAR(x, bx, 0.05);
  EXPECT_NEAR(y, by, 0.05);
}

TEST(ZepFuncPointList, InterpolatesHoldsAndFinishes) {
  CZepFuncPointList list;
  double x = 5, y = 6;
  EXPECT_FALSE(list.AddPoint(0, 0, 0));
  EXPECT_FALSE(list.Init(0, 0, false, 0));
  ASSERT_TRUE(list.Init(1000, 0, false, 4));
  EXPECT_FALSE(list.GetPos(1000.0, x, y));  // empty
  EXPECT_EQ(x, 5);
  ASSERT_TRUE(list.AddPoint(0, 0, 0));
  ASSERT_TRUE(list.AddPoint(100, 10, 20));
  ASSERT_TRUE(list.AddPoint(200, 30, 20));

  struct {
    double t, x, y;
    bool done;
  } const kCases[] = {
      {1050, 5, 10, false},  // midway between the first two
      {900, 0, 0, false},    // before the start: the first point
      {1100, 10, 20, false}, // exactly on a point
      {1150, 20, 20, false}, {1000, 0, 0, false},
      {1300, 30, 20, true},  // past the end: the last point, done
      {1150, 20, 20, true},  // done stays set
  };
  for (const auto& c : kCases) {
    ASSERT_TRUE(list.GetPos(c.t, x, y));
    EXPECT_DOUBLE_EQ(x, c.x) << "t " << c.t;
    EXPECT_DOUBLE_EQ(y, c.y) << "t " << c.t;
    EXPECT_EQ(list.Done(), c.done) << "t " << c.t;
  }
}

TEST(ZepFuncPointList, LoopsWrapByTheirSpan) {
  CZepFuncPointList list;
  ASSERT_TRUE(list.Init(0, 0, true, 3));
  ASSERT_TRUE(list.AddPoint(0, 0, 0));
  ASSERT_TRUE(list.AddPoint(100, 100, 0));
  ASSERT_TRUE(list.AddPoint(200, 100, 100));
  double x, y;
  ASSERT_TRUE(list.GetPos(250.0, x, y));
  EXPECT_DOUBLE_EQ(x, 50);
  EXPECT_DOUBLE_EQ(y, 0);
  EXPECT_DOUBLE_EQ(list.GetLoopOffset(), 200);
  EXPECT_FALSE(list.Done());
  ASSERT_TRUE(list.GetPos(475.0, x, y));  // one more loop: 475 - 400 = 75
  EXPECT_DOUBLE_EQ(list.GetLoopOffset(), 400);
  EXPECT_DOUBLE_EQ(x, 75);
  // Far ahead: many loops in one call.
  ASSERT_TRUE(list.GetPos(2e9 + 150, x, y));
  EXPECT_DOUBLE_EQ(list.GetLoopOffset(), 2e9);
  EXPECT_DOUBLE_EQ(x, 100);
  EXPECT_DOUBLE_EQ(y, 50);

  // A looping list of one point has no span: it holds the point.
  CZepFuncPointList single;
  ASSERT_TRUE(single.Init(0, 0, true, 2));
  ASSERT_TRUE(single.AddPoint(10, 7, 8));
  ASSERT_TRUE(single.GetPos(1e6, x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  ASSERT_TRUE(single.GetPos(1e300, x, y));
  EXPECT_EQ(x, 7);
}

TEST(ZepFuncPointList, AddersKeepTimeOrder) {
  CZepFuncPointList list;
  ASSERT_TRUE(list.Init(0, 0, false, 8));
  EXPECT_FALSE(list.AddPointTRel(10, 1, 1));  // relative adders need a last point
  EXPECT_FALSE(list.AddPause(10));
  ASSERT_TRUE(list.AddPoint(0, 0, 0));
  ASSERT_TRUE(list.AddPointVel(0.5, 30, 40));
  double t, x, y;
  ASSERT_TRUE(list.GetPoint(1, t, x, y));
  EXPECT_DOUBLE_EQ(t, 100);
  EXPECT_FALSE(list.AddPointVel(0, 60, 80));   // no speed
  EXPECT_FALSE(list.AddPointVel(1, 30, 40));   // no distance
  EXPECT_FALSE(list.AddPoint(100, 5, 5));      // same time
  ASSERT_TRUE(list.AddPoint(-50, 9, 9));       // earlier than all: first
  ASSERT_TRUE(list.AddPause(20));              // after the last point (30, 40) at 100
  ASSERT_TRUE(list.AddPointRelTRel(10, 1, 2)); // (31, 42) at 130
  ASSERT_TRUE(list.AddPointRel(200, -1, -2));  // (30, 40) at 200
  ASSERT_TRUE(list.AddPointTRel(5, 0, 0));     // at 205
  ASSERT_TRUE(list.AddPointRelVel(1, 3, 4));   // (3, 4) at 210
  EXPECT_FALSE(list.AddPoint(2000, 0, 0));     // full
  EXPECT_FALSE(list.AddPause(1));
  const double kExpect[][3] = {{-50, 9, 9},  {0, 0, 0},    {100, 30, 40}, {120, 30, 40}, {130, 31, 42},
                               {200, 30, 40}, {205, 0, 0}, {210, 3, 4}};
  ASSERT_EQ(list.GetCount(), 8);
  for (int i = 0; i < 8; i++) {
    ASSERT_TRUE(list.GetPoint(i, t, x, y));
    EXPECT_DOUBLE_EQ(t, kExpect[i][0]) << i;
    EXPECT_DOUBLE_EQ(x, kExpect[i][1]) << i;
    EXPECT_DOUBLE_EQ(y, kExpect[i][2]) << i;
  }
}

TEST(ZepFuncRotate, TurnsTheIncomingPointAboutTheCentre) {
  CZepFuncRotate rotate;
  double x = 15, y = 5;
  EXPECT_FALSE(rotate.GetPos(0.0, x, y));
  EXPECT_FALSE(rotate.Init(5, 5, 0, 0, 0, true));
  ASSERT_TRUE(rotate.Init(5, 5, 1000, 100, 0, true));
  ASSERT_TRUE(rotate.GetPos(350.0, x, y));
  EXPECT_NEAR(x, 5, 1e-6);
  EXPECT_NEAR(y, 15, 1e-6);

  CZepFuncRotate down;
  ASSERT_TRUE(down.Init(0, 0, 1000, 0, 3.14159265, false));
  int ix = 10, iy = 0;
  ASSERT_TRUE(down.GetPos(250, ix, iy));  // a half turn, then a quarter back
  EXPECT_EQ(ix, 0);
  EXPECT_EQ(iy, 10);
  x = 0;
  y = 0;
  ASSERT_TRUE(down.GetPos(250.0, x, y));  // a point at the centre stays there
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
}
