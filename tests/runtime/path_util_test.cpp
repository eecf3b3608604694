// Tests of the path helpers: splitting at the last slash, stripping extensions, finding the program's data.
#include "runtime/path_util.h"

#include "support/scoped_env.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>

namespace tarvek {
namespace {

using test::ScratchDir;

struct PathCase {
  const char* path;
  const char* expected;
};

TEST(PathUtilTest, splitsPathsAtTheLastSlash)
{
  const PathCase addSlash[] = {{"", "/"}, {"/a/b", "/a/b/"}, {"/a/b/", "/a/b/"}};
  for (const auto& c : addSlash)
    EXPECT_EQ(withTrailingSlash(c.path), c.expected) << "withTrailingSlash \"" << c.path << "\"";

  const PathCase name[] = {{"/a/b/c.xyz", "c.xyz"}, {"/a/b/", ""}, {"c.xyz", "c.xyz"}, {"", ""}};
  for (const auto& c : name)
    EXPECT_EQ(fileNamePart(c.path), c.expected) << "fileNamePart \"" << c.path << "\"";

  const PathCase folder[] = {{"/a/b/c.xyz", "/a/b/"}, {"c.xyz", "c.xyz"}, {"", ""}, {"/x", "/"}};
  for (const auto& c : folder)
    EXPECT_EQ(folderPart(c.path), c.expected) << "folderPart \"" << c.path << "\"";
}

// A dot in a folder name must not cut the path (the old search ran over the
// whole path and would give "/home/u/v1").
TEST(PathUtilTest, withoutExtensionRemovesOneExtensionOfTheLastComponent)
{
  const PathCase cases[] = {
    {"/a/b/tube.xyz", "/a/b/tube"},
    {"tube.tar.gz", "tube.tar"},
    {"/home/u/v1.2/tube", "/home/u/v1.2/tube"},
    {"tube", "tube"},
    {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(withoutExtension(c.path), c.expected) << "withoutExtension \"" << c.path << "\"";
}

TEST(PathUtilTest, programFolderPrefersOverrideThenInstallThenSourceData)
{
  ScratchDir dir;
  const std::string prefix = dir.path().string();
  std::filesystem::create_directories(dir.file("share/tarvek"));
  std::filesystem::create_directories(dir.file("bin"));
  std::filesystem::create_directories(dir.file("build/bin"));

  EXPECT_EQ(chooseProgramFolder("/opt/data", prefix + "/bin"), "/opt/data/");
  EXPECT_EQ(chooseProgramFolder("", prefix + "/bin"), prefix + "/share/tarvek/");
  EXPECT_EQ(chooseProgramFolder("", prefix + "/build/bin"), TARVEK_SOURCE_DATA_DIR "/");
  EXPECT_EQ(chooseProgramFolder("", ""), TARVEK_SOURCE_DATA_DIR "/");
}

// The test binary sits in the build tree, where no share/tarvek exists.
TEST(PathUtilTest, programFolderReadsTheEnvironment)
{
  {
    test::ScopedEnv env("TARVEK_DATA_DIR", "/srv/tarvek");
    EXPECT_EQ(findProgramFolder(), "/srv/tarvek/");
  }
  test::ScopedEnv env("TARVEK_DATA_DIR", std::nullopt);
  EXPECT_EQ(findProgramFolder(), TARVEK_SOURCE_DATA_DIR "/");
}

TEST(PathUtilTest, executableFolderHoldsTheRunningTest)
{
  const std::string folder = executableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(folder)
                                               / program_invocation_short_name));
}

// The home and configuration folders come from the environment byte for
// byte: a home named in bytes that are no UTF-8 keeps them, and the home
// never follows the configuration folder.
TEST(PathUtilTest, homeAndConfigFoldersKeepTheEnvironmentsBytes)
{
  const struct {
    std::optional<std::string> config;
    std::optional<std::string> home;
    std::string folder;
    std::string homeFolder;
  } cases[] = {
      {"/x/conf", "/home/u", "/x/conf", "/home/u"},
      {"", "/home/u", "/home/u/.config", "/home/u"},
      {std::nullopt, "/home/h\xFF" "end/", "/home/h\xFF" "end/.config", "/home/h\xFF" "end"},
      {std::nullopt, "/", "/.config", ""},
  };
  for (const auto& c : cases) {
    test::ScopedEnv config("XDG_CONFIG_HOME", c.config);
    test::ScopedEnv home("HOME", c.home);
    EXPECT_EQ(userConfigFolder(), c.folder) << c.folder;
    EXPECT_EQ(userHomeFolder(), c.homeFolder) << c.folder;
  }
}

// The cache folder (where Qt would keep its shader cache) is XDG_CACHE_HOME
// when that is set, whatever HOME holds; else the home's .cache; else none.
TEST(PathUtilTest, userCacheFolderTakesXdgCacheHomeBeforeTheHome)
{
  const struct {
    std::optional<std::string> cache;
    std::optional<std::string> home;
    std::string folder;
  } cases[] = {
      {"/x/c\xFF" "ache", "/home/u", "/x/c\xFF" "ache"},
      {"/x/cache", "/home/h\xFF" "end", "/x/cache"},
      {"/x/cache", std::nullopt, "/x/cache"},
      {"", "/home/u", "/home/u/.cache"},
      {std::nullopt, "/home/h\xFF" "end", "/home/h\xFF" "end/.cache"},
      {std::nullopt, "", ""},
      {std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    test::ScopedEnv cache("XDG_CACHE_HOME", c.cache);
    test::ScopedEnv home("HOME", c.home);
    EXPECT_EQ(userCacheFolder(), c.folder) << c.cache.value_or("(unset)") << " " << c.home.value_or("(unset)");
  }
}

} // namespace
} // namespace tarvek
