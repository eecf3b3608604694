// The ways a pass of the view is drawn, in the order they are considered, and which one a pass takes.
#pragma once

#include <cstddef>

namespace tarvek {

// The first way whose condition holds is taken:
//  1. Stopped: Escape stopped the frame's first eye; the second eye draws
//     nothing.
//  2. OverBudget: the budget is on and the shapes would shade more pixels
//     than it allows. Drawn front-most first in pieces with Escape polled
//     between them, in rounds; after each round what is left is tested
//     against the depth drawn and only what may show stays. Past the
//     budget rounds go on while the depth each draws hides at least a
//     quarter as many shapes as it drew. Leaves out what may show only
//     when one does not (the frame is then simplified), or what Escape
//     stops.
//  3. Skipping: a large scene, skipping on, a GL whose depth reads are cheap,
//     and the hidden-shape policy asks for it. Leaves out only shapes the
//     depth drawn shows hidden: the same picture.
//  4. CulledWhole: a large scene, culling on, a GL whose depth reads are
//     cheap. Leaves out only runs of shapes wholly outside the viewport.
//  5. Plain: everything.
enum class PassWay { Stopped, OverBudget, Skipping, CulledWhole, Plain };

// What a pass knows when it starts.
struct PassFacts {
  // Escape stopped this frame's first eye.
  bool stopped = false;
  // Spheres and cylinders shown, and the viewport's pixels.
  std::size_t shapes = 0;
  double viewPixels = 0.0;
  // The frame pixel budget; 0 turns it off.
  double budget = 0.0;
  // Shapes from which a scene is large.
  std::size_t largeScene = 0;
  bool skippingOn = false;
  bool cullingOn = false;
  bool depthReadCheap = false;
};

// The way of a pass. pixels() estimates what the shapes would shade; it is
// asked only when they could pass the budget at all (each filling the
// view). skipNow() asks the hidden-shape policy, only for a large scene
// with skipping on and cheap depth reads; a pass that did not ask it is
// not one the policy knows of.
template <typename Pixels, typename SkipNow>
PassWay planPass(const PassFacts& facts, Pixels pixels, SkipNow skipNow)
{
  if (facts.stopped)
    return PassWay::Stopped;
  if (facts.budget > 0.0 && static_cast<double>(facts.shapes) * facts.viewPixels > facts.budget
      && pixels() > facts.budget)
    return PassWay::OverBudget;
  const bool large = facts.shapes >= facts.largeScene;
  if (large && facts.skippingOn && facts.depthReadCheap && skipNow())
    return PassWay::Skipping;
  if (large && facts.cullingOn && facts.depthReadCheap)
    return PassWay::CulledWhole;
  return PassWay::Plain;
}

} // namespace tarvek
