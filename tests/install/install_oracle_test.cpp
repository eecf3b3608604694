// The installation as the desktop, another program and a user meet it: menu entry, icon, the linkable PDF library, the program's data.
#include "formats/crc32.h"
#include "shell/part_library.h"
#include "support/require_tool.h"
#include "support/run_tool.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tarvek {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::requireTool;
using test::runTool;

constexpr const char* kPrefix = "/opt/tarvek-install-check";

std::vector<std::string> splitWords(const std::string& text)
{
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

// One `cmake --install` of this build tree into a scratch DESTDIR, shared by
// the tests, with a prefix other than the configured one; root() is where
// that prefix lies in the DESTDIR.
class InstallOracleTest : public testing::Test {
protected:
  static void SetUpTestSuite()
  {
    s_destDir = std::make_unique<test::ScratchDir>();
    test::ScopedEnv destDir("DESTDIR", s_destDir->path().string());
    const auto result =
        runTool(TARVEK_CMAKE_COMMAND, {"--install", TARVEK_BUILD_DIR, "--prefix", kPrefix});
    s_installLog = result.out + result.err;
    s_installed = result.exitCode == 0;
  }
  static void TearDownTestSuite() { s_destDir.reset(); }

  void SetUp() override { ASSERT_TRUE(s_installed) << s_installLog; }

  static fs::path destDir() { return s_destDir->path(); }
  static fs::path root() { return destDir() / fs::path(kPrefix).relative_path(); }

private:
  static inline std::unique_ptr<test::ScratchDir> s_destDir;
  static inline bool s_installed = false;
  static inline std::string s_installLog;
};

// The menu entry passes the desktop's own validator and points at the
// installed program and a 256-pixel PNG icon in the hicolor theme.
TEST_F(InstallOracleTest, desktopEntryAndIconAreWhatTheMenuNeeds)
{
  if (!requireTool("desktop-file-validate", "desktop-file-utils") ||
      !requireTool("identify", "imagemagick"))
    return;
  const fs::path entry = root() / "share/applications/tarvek.desktop";
  const auto validation = runTool("desktop-file-validate", {entry.string()});
  EXPECT_EQ(validation.exitCode, 0) << validation.out << validation.err;
  EXPECT_EQ(validation.out.find("error:"), std::string::npos) << validation.out;

  const std::string text = readBytes(entry);
  for (const char* line : {"\nExec=tarvek\n", "\nIcon=tarvek\n",
                           "\nCategories=Science;Chemistry;Education;\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_TRUE(fs::is_regular_file(root() / "bin/tarvek"));

  const fs::path icon = root() / "share/icons/hicolor/256x256/apps/tarvek.png";
  const auto format = runTool("identify", {"-format", "%m %w %h %A", icon.string()});
  ASSERT_EQ(format.exitCode, 0) << format.err;
  // A PNG of 256 x 256 pixels with an alpha channel, so the tube sits on
  // the menu's own background.
  EXPECT_EQ(splitWords(format.out),
            (std::vector<std::string>{"PNG", "256", "256", "True"}))
      << format.out;
}

// Other programs, one in C++ and one in C, compile against the installed
// header and library with only the flags pkg-config gives, load the library
// by its SONAME and each write a one-page PDF that qpdf accepts.
TEST_F(InstallOracleTest, otherProgramsLinkTheLibraryThroughPkgConfig)
{
  if (!requireTool("pkg-config", "pkg-config") || !requireTool("qpdf", "qpdf"))
    return;
  const fs::path lib = root() / "lib";
  const auto dynamic = runTool("readelf", {"-d", (lib / "libquillet.so").string()});
  ASSERT_EQ(dynamic.exitCode, 0) << dynamic.err;
  EXPECT_NE(dynamic.out.find("[libquillet.so.1]"), std::string::npos) << dynamic.out;
  EXPECT_TRUE(fs::is_regular_file(root() / "include/quillet/quillet.h"));

  std::vector<std::string> flags;
  {
    // Only the DESTDIR's pkg-config folder, its prefix read inside the DESTDIR.
    test::ScopedEnv libDir("PKG_CONFIG_LIBDIR", (lib / "pkgconfig").string());
    test::ScopedEnv path("PKG_CONFIG_PATH", std::nullopt);
    test::ScopedEnv sysroot("PKG_CONFIG_SYSROOT_DIR", destDir().string());
    const auto config = runTool("pkg-config", {"--cflags", "--libs", "quillet"});
    ASSERT_EQ(config.exitCode, 0) << config.err;
    flags = splitWords(config.out);
  }
  EXPECT_NE(std::find(flags.begin(), flags.end(), "-lquillet"), flags.end()) << flags.size();

  struct Client {
    const char* compiler;
    const char* sanitizerFlags;
    std::vector<std::string> standard;
    const char* source;
    const char* sanitizerLibs;
  };
  const Client clients[] = {
      {TARVEK_CXX_COMPILER, TARVEK_CLIENT_FLAGS, {"-std=c++20"}, TARVEK_CLIENT_SOURCE, ""},
      {TARVEK_C_COMPILER, TARVEK_C_CLIENT_FLAGS,
       {"-std=c11", "-pedantic", "-Wall", "-Wextra", "-Werror"}, TARVEK_C_CLIENT_SOURCE,
       TARVEK_C_CLIENT_LIBS},
  };
  for (const Client& c : clients) {
    SCOPED_TRACE(c.source);
    test::ScratchDir work;
    const std::string client = (work.path() / "quillet_client").string();
    std::vector<std::string> compile = splitWords(c.sanitizerFlags);
    compile.insert(compile.end(), c.standard.begin(), c.standard.end());
    compile.insert(compile.end(), {c.source, "-o", client});
    compile.insert(compile.end(), flags.begin(), flags.end());
    for (const std::string& lib : splitWords(c.sanitizerLibs))
      compile.push_back(lib);
    const auto built = runTool(c.compiler, compile);
    ASSERT_EQ(built.exitCode, 0) << built.out << built.err;
    const auto needed = runTool("readelf", {"-d", client});
    EXPECT_NE(needed.out.find("Shared library: [libquillet.so.1]"), std::string::npos)
        << needed.out;

    const std::string pdf = (work.path() / "page.pdf").string();
    {
      test::ScopedEnv loader("LD_LIBRARY_PATH", lib.string());
      const auto ran = runTool(client, {pdf});
      ASSERT_EQ(ran.exitCode, 0) << ran.out << ran.err;
    }
    const auto check = runTool("qpdf", {"--check", pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    const auto pages = runTool("qpdf", {"--show-npages", pdf});
    EXPECT_EQ(splitWords(pages.out), std::vector<std::string>{"1"}) << pages.out << pages.err;
  }
}

// The installed program, started with no TARVEK_DATA_DIR, reads the
// material list and the structure-part library of its own prefix. The
// installed material list gets a material the shipped one lacks, so a
// program that fell back to the source tree's data would miss it.
TEST_F(InstallOracleTest, installedProgramFindsItsDataThroughItsPrefix)
{
  if (!requireTool("xvfb-run", "xvfb"))
    return;
  const fs::path programFolder = root() / "share/tarvek";
  {
    std::ofstream materials(programFolder / "tarvek.dat", std::ios::binary | std::ios::app);
    materials << "B - C: 1.56\r\n";
  }
  const PartLibrary parts = vetPartLibrary(programFolder.string() + "/", Crc32{});
  ASSERT_TRUE(parts.shown);
  ASSERT_FALSE(parts.items.empty());

  test::ScratchDir home;
  // The user folder exists, so no first-start message waits for a click.
  fs::create_directories(home.path() / "config");
  fs::create_directories(home.path() / "tarvek");
  fs::create_directories(home.path() / "tmp");
  const std::string report = (home.path() / "report.txt").string();
  std::string preload = TARVEK_START_PROBE;
  if (std::string keep = TARVEK_KEEP_LOADED; !keep.empty())
    preload = keep + ":" + preload;
  const auto ran = runTool(
      "xvfb-run", {"-a", "-s", "-screen 0 1280x1024x24", "env", "-u", "TARVEK_DATA_DIR",
                   "QT_QPA_PLATFORM=xcb", "HOME=" + home.path().string(),
                   "XDG_CONFIG_HOME=" + (home.path() / "config").string(),
                   "TMP=" + (home.path() / "tmp").string(), "LD_PRELOAD=" + preload,
                   "TARVEK_START_PROBE=" + report, (root() / "bin/tarvek").string()});
  ASSERT_EQ(ran.exitCode, 0) << ran.out << ran.err;

  std::string expected = "material C - C\nmaterial B - N\nmaterial Ga - N\nmaterial Al - N\n"
                         "material B - C\npart menu shown\n";
  for (const PartItem& part : parts.items)
    expected += "part " + part.caption + "\n";
  expected += "part Edit Colors\n";
  EXPECT_EQ(readBytes(report), expected) << ran.err;
}

} // namespace
} // namespace tarvek
