// A scene in a real view for the gl tests: its model, settings and host, lists compiled before it shows.
#pragma once

#include "model/display_settings.h"
#include "model/model.h"
#include "runtime/math_util.h"
#include "scene/gl_host.h"
#include "scene/scene_object.h"
#include "support/fake_abort.h"
#include "support/fake_prompts.h"
#include "support/scratch_dir.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>

namespace tarvek::test {

// A scene in a real view, about 400 x 300, lists compiled before it shows.
struct ViewFixture {
  Model model;
  DisplaySettings display;
  Preferences preferences;
  FakeAbort abort;
  FakePrompts prompts;
  ScratchDir dir;
  std::unique_ptr<GlHost> host = std::make_unique<GlHost>(prompts);
  std::unique_ptr<Scene> scene;

  explicit ViewFixture(int width = 400, int height = 300)
  {
    model.structureKind = StructureKind::Tube;
    model.covalentRadius[6] = 0.77f;
    display.atomRadiusScale = 2.0f;
    display.orthoProjection = false;
    preferences.carbonColor = packColor(255, 0, 0);
    scene = std::make_unique<Scene>(model, display, preferences, abort, abort, host->gl(), *host,
                                   dir.file("tmp.xyz").string(), dir.file("tmp.zyx").string());
    scene->attachHost(*host);
    host->setScene(scene.get());
    host->resize(width, height);
  }
  ~ViewFixture()
  {
    host->setScene(nullptr);
    host.reset();
  }

  void addAtom(float x, float y, float z)
  {
    model.atomX.push_back(x);
    model.atomY.push_back(y);
    model.atomZ.push_back(z);
    model.atomType.push_back(3);
    ++model.atomCount;
  }
  void compile()
  {
    scene->clearScene();
    scene->setBackground();
    scene->setAtomData();
    scene->setBondData();
  }
  bool show()
  {
    host->show();
    return QTest::qWaitForWindowExposed(host.get());
  }
  // A fresh frame, with GL's error state checked after it.
  QImage frame()
  {
    host->repaint();
    return lastFrame();
  }
  // The frame drawn last.
  QImage lastFrame()
  {
    const QImage image = host->grabFramebuffer().convertToFormat(QImage::Format_RGB888);
    host->makeCurrent();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return image;
  }
};

} // namespace tarvek::test
