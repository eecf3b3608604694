// Tests of the pass plan: which way a pass takes, and when the hidden-shape policy turns skipping off.
#include "scene/hidden_shape_policy.h"
#include "scene/pass_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace tarvek {
namespace {

// The ways in the header's order, each where the ways before it do not
// apply; the pixel estimate and the policy asked only where they decide.
TEST(PassPlanTest, thePassTakesTheFirstWayThatApplies)
{
  PassFacts large;
  large.shapes = 100000;
  large.viewPixels = 1e6;
  large.budget = 1e9;
  large.largeScene = 50000;
  large.skippingOn = true;
  large.cullingOn = true;
  large.depthReadCheap = true;
  const auto with = [&](auto change) {
    PassFacts f = large;
    change(f);
    return f;
  };
  const struct {
    const char* what;
    PassFacts facts;
    double pixels;
    bool skip;
    PassWay way;
    bool pixelsAsked;
    bool policyAsked;
  } cases[] = {
      {"stopped", with([](PassFacts& f) { f.stopped = true; }), 2e9, true, PassWay::Stopped, false, false},
      {"over the budget", large, 2e9, true, PassWay::OverBudget, true, false},
      {"within the budget, skipping", large, 5e8, true, PassWay::Skipping, true, true},
      {"within the budget, the policy says whole", large, 5e8, false, PassWay::CulledWhole, true, true},
      {"too few shapes to pass the budget", with([](PassFacts& f) { f.viewPixels = 1000.0; }), 2e9, true,
       PassWay::Skipping, false, true},
      {"budget off", with([](PassFacts& f) { f.budget = 0.0; }), 2e9, true, PassWay::Skipping, false, true},
      {"skipping off", with([](PassFacts& f) { f.skippingOn = false; }), 5e8, true, PassWay::CulledWhole, true,
       false},
      {"depth reads dear", with([](PassFacts& f) { f.depthReadCheap = false; }), 5e8, true, PassWay::Plain, true,
       false},
      {"culling off", with([](PassFacts& f) { f.cullingOn = false; }), 5e8, false, PassWay::Plain, true, true},
      {"small", with([](PassFacts& f) { f.largeScene = 200000; }), 5e8, true, PassWay::Plain, true, false},
  };
  for (const auto& c : cases) {
    bool pixelsAsked = false, policyAsked = false;
    const PassWay way = planPass(
        c.facts,
        [&] {
          pixelsAsked = true;
          return c.pixels;
        },
        [&] {
          policyAsked = true;
          return c.skip;
        });
    EXPECT_EQ(way, c.way) << c.what;
    EXPECT_EQ(pixelsAsked, c.pixelsAsked) << c.what;
    EXPECT_EQ(policyAsked, c.policyAsked) << c.what;
  }
}

// The ways of passes, W or S, with the given skipping passes' costs fed
// back: seconds, the estimate of a whole pass (negative: none), and
// whether it opened the view. A whole pass costs `whole` seconds.
std::string ways(HiddenShapePolicy& policy, const std::vector<std::tuple<double, double, bool>>& skips, double whole,
                 int passes)
{
  std::string out;
  double now = 0.0;
  std::size_t next = 0;
  for (int i = 0; i < passes; ++i) {
    if (policy.next(now) == HiddenShapePolicy::Way::Whole) {
      out += 'W';
      now += whole;
      continue;
    }
    out += 'S';
    const auto [seconds, estimate, opened] = skips[std::min(next++, skips.size() - 1)];
    now += seconds;
    policy.skipped(seconds, estimate, opened);
  }
  return out;
}

// A pass that opened the view is not judged on its own; two in a row are:
// skipping that costs more than whole passes, opening the view or not, is
// turned off, and probed again after ever longer waits.
TEST(PassPlanTest, twoPassesInARowThatOpenTheViewAreJudged)
{
  const int wait = HiddenShapePolicy::kFirstWait;
  const struct {
    const char* what;
    std::vector<std::tuple<double, double, bool>> skips;
    std::string ways;
  } cases[] = {
      {"one opening pass, dear, then paying ones", {{10.0, 5.0, true}, {4.0, 5.0, false}}, "SSSS"},
      {"opening passes, dear", {{10.0, 5.0, true}}, "SS" + std::string(wait, 'W') + "S"},
      {"opening passes that pay", {{4.0, 5.0, true}}, "SSSS"},
      // Close up and askew while turning: skipping culls little and costs
      // more than a whole pass measured between its probes.
      {"dearer than whole passes", {{6.23, 5.73, false}}, "S" + std::string(wait, 'W') + "S" + std::string(2 * wait, 'W') + "S"},
  };
  for (const auto& c : cases) {
    HiddenShapePolicy policy;
    EXPECT_EQ(ways(policy, c.skips, 5.0, static_cast<int>(c.ways.size())), c.ways) << c.what;
  }
}

} // namespace
} // namespace tarvek
