// Tests of the program's start: the decimal comma from the locale, the user folder and its sample files.
#include "shell/system_start.h"

#include "support/fake_prompts.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace tarvek {
namespace {

namespace fs = std::filesystem;

TEST(SystemStartTest, decimalCommaFollowsTheLocale)
{
  const QLocale old;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_TRUE(probeDecimalComma());
  QLocale::setDefault(QLocale::c());
  EXPECT_FALSE(probeDecimalComma());
  QLocale::setDefault(old);
}

// The per-user folder is "tarvek" in the home folder, filled from the
// program folder, wherever the configuration folder lies: outside the home
// (where the folder above it may not even be writable), inside it, or
// unset.
TEST(SystemStartTest, userFolderInTheHomeWhereverTheConfigurationLies)
{
  const struct {
    const char* name;
    std::optional<std::string> config; // below the scratch folder
  } cases[] = {
      {"outside the home", "srv/cfg"},
      {"inside the home", "home/.config"},
      {"unset", std::nullopt},
  };
  for (const auto& c : cases) {
    test::ScratchDir tmp;
    fs::create_directories(tmp.path() / "program" / "IMPORT");
    fs::create_directories(tmp.path() / "home");
    std::ofstream(tmp.path() / "program" / "IMPORT" / "sample.xyz") << "1\n\nC 0 0 0\n";
    const fs::path config = c.config ? tmp.path() / *c.config : tmp.path() / "home/.config";
    test::ScopedEnv home("HOME", (tmp.path() / "home").string() + "/");
    test::ScopedEnv configEnv("XDG_CONFIG_HOME",
                              c.config ? std::optional<std::string>(config.string()) : std::nullopt);
    test::ScopedEnv data("TARVEK_DATA_DIR", (tmp.path() / "program").string());
    test::FakePrompts prompts;
    const auto state = startUpFromSystem(prompts);
    EXPECT_EQ(state.userFolder, (tmp.path() / "home/tarvek").string() + "/") << c.name;
    EXPECT_EQ(state.styledButtonsMarker, (config / "tarvek/styled_buttons").string()) << c.name;
    ASSERT_EQ(prompts.calls.size(), 1u) << c.name;
    EXPECT_EQ(prompts.calls[0].title, "Folder Setup") << c.name;
    EXPECT_TRUE(fs::exists(state.importFolder + "sample.xyz")) << c.name;
    if (config.parent_path() != tmp.path() / "home") {
      EXPECT_FALSE(fs::exists(config.parent_path() / "tarvek")) << c.name;
    }
  }
}

// A first start over the program folder as shipped gives the user
// something to import in each of the folders its message names samples for.
TEST(SystemStartTest, firstStartCopiesTheShippedSamples)
{
  test::ScratchDir tmp;
  test::ScopedEnv home("HOME", tmp.path().string());
  test::ScopedEnv config("XDG_CONFIG_HOME", (tmp.path() / "cfg").string());
  test::ScopedEnv data("TARVEK_DATA_DIR", std::string(TARVEK_TEST_SOURCE_DIR) + "/../data");
  test::FakePrompts prompts;
  const auto state = startUpFromSystem(prompts);
  ASSERT_EQ(prompts.calls.size(), 1u);
  EXPECT_NE(prompts.calls[0].text.find("sample files"), std::string::npos) << prompts.calls[0].text;
  for (const std::string& file : {state.importFolder + "tube_10_0.xmol",
                                  state.importFolder + "sheet_10_0.xy",
                                  state.imagesFolder + "lattice_10_0.jpg"})
    EXPECT_GT(fs::file_size(file), 0u) << file;
}

} // namespace
} // namespace tarvek
