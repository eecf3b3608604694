// libFuzzer entry point of the settings loader: any bytes as the settings
// file, read through the real settings store, load without a crash.
#include "platform/qt_settings_store.h"
#include "shell/user_settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// Receives every value the loader sets and discards it, so loadSettings can run with no window or
// widgets behind it and only the parsing of the store is exercised.
struct IgnoringSetters : tarvek::OptionSetters {
  void setColorOption(int, std::uint32_t) override {}
  void setToolPath(int, const std::string&) override {}
  void setGeneralField(int, const std::string&) override {}
  void setAxis(std::int16_t) override {}
  void setOptionBoxes() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  // mkdtemp replaces the six X's in place and creates the folder; if it fails, the input is
  // skipped and 0 is returned, as libFuzzer expects for every input.
  char folder[] = "/tmp/tarvek-fuzz-ini-XXXXXX";
  if (!::mkdtemp(folder))
    return 0;
  const std::string file = std::string(folder) + "/TARVEK.conf";
  if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
    // Settings are loaded only when all bytes were written and the file closed cleanly, so a short
    // or failed write never feeds a partial file to the store.
    const bool written = std::fwrite(data, 1, size, out) == size;
    if (std::fclose(out) == 0 && written) {
      tarvek::Preferences preferences = tarvek::blankPreferences();
      tarvek::QtSettingsStore store(file);
      IgnoringSetters setters;
      tarvek::SettingsContext context{preferences, store, setters,
                                      std::string(folder) + "/styled_buttons",
                                      "/opt/tarvek/tarvek"};
      tarvek::loadSettings(context);
    }
  }
  // The error_code overload keeps a failed cleanup from throwing out of the fuzzer entry point.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
