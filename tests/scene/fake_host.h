// A stand-in for the view that hosts a scene: fixed size, counts redraws, presses and timer changes.
#pragma once

#include "scene/host_control.h"

namespace tarvek::test {

// A host of a fixed size that counts what the scene asks of it.
class FakeHost : public HostControl {
public:
  void scheduleRepaint() override { ++redraws; }
  void repaintNow() override { ++repaints; }
  float viewWidth() const override { return width; }
  float viewHeight() const override { return height; }
  void notifyMousePress() override { ++presses; }
  void startAnimationTimer() override { timerRunning = true; }
  void stopAnimationTimer() override { timerRunning = false; }
  void setOwnsProjection(bool owns) override { ownsOwnProjection = owns; }
  bool ownsProjection() const override { return ownsOwnProjection; }

  float width = 400.0f;
  float height = 300.0f;
  int redraws = 0;
  int repaints = 0;
  int presses = 0;
  bool timerRunning = false;
  bool ownsOwnProjection = true;
};

} // namespace tarvek::test
