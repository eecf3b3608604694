// The program started as a user starts it, with its settings in a scratch folder.
#pragma once

#include "platform/qt_settings_store.h"
#include "shell/app_shell.h"
#include "shell/system_start.h"
#include "support/fake_prompts.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"
#include "window_controls.h"

#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tarvek::test {

// The program started as a user starts it, its home and configuration
// folder in a scratch folder (the per-user folder goes into the home).
struct StartRig {
  ScratchDir scratch;
  std::filesystem::path config = scratch.path() / "config";
  ScopedEnv homeEnv{"HOME", scratch.path().string()};
  ScopedEnv env{"XDG_CONFIG_HOME", config.string()};
  FakePrompts prompts;
  std::unique_ptr<AppShell> program;

  MainWindow& start()
  {
    program = startProgram(prompts, startUpFromSystem(prompts));
    EXPECT_NE(program, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&program->mainWindow()));
    return program->mainWindow();
  }
  std::filesystem::path file() const { return config / "tarvek/tarvek.conf"; }
  std::string stored(const std::string& name) const
  {
    QtSettingsStore store(file().string());
    return store.read(name);
  }
  void handWrite(const std::string& text) const
  {
    std::filesystem::create_directories(config / "tarvek");
    scratch.write("config/tarvek/tarvek.conf", "[General]\n" + text);
  }
};

} // namespace tarvek::test
