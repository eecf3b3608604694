// Finding a font's file by family name through fontconfig, and the process's shared locator.
#include "pdfwriter/font_locator.h"

#include <fontconfig/fontconfig.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace quillet {

struct FontconfigLocator::Config {
  FcConfig* config = nullptr;
  std::mutex mutex;
  // The configuration is a snapshot taken at construction, so each family's
  // match stays what it was first found to be.
  std::map<std::string, std::optional<FontFileName>> matches;
};

namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

std::optional<std::vector<std::uint8_t>> readWholeFile(const char* path)
{
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in && errno == ENOMEM)
    throw std::bad_alloc();
  if (!in)
    return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad())
    return std::nullopt;
  return bytes;
}

// fontconfig's start that has not ended after this long is taken as stuck:
// one allocation failing inside it can leave a lock of its cache held, and
// the start then waits on it for ever. A sound start reads its caches in a
// moment and scans a large font folder without them in a few seconds.
constexpr std::chrono::seconds kLongestFontconfigStart{30};

// fontconfig's configuration, loaded on a thread of its own so that a start
// that never ends does not hold the caller; std::bad_alloc when it could not
// be loaded or did not end in time.
FcConfig* loadConfiguration()
{
  struct Start {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    FcConfig* config = nullptr;
  };
  const auto start = std::make_shared<Start>();
  try {
    std::thread([start] {
      FcConfig* config = FcInitLoadConfigAndFonts();
      const std::lock_guard lock(start->mutex);
      start->config = config;
      start->done = true;
      start->ended.notify_one();
    }).detach();
  } catch (const std::system_error&) {
    throw std::bad_alloc();
  }
  std::unique_lock lock(start->mutex);
  // Even a broken configuration file loads as the default one, so only
  // memory running out leaves none.
  if (!start->ended.wait_for(lock, kLongestFontconfigStart, [&] { return start->done; })
      || start->config == nullptr)
    throw std::bad_alloc();
  return start->config;
}

} // namespace

FontconfigLocator::FontconfigLocator()
  : m_config(std::make_unique<Config>())
{
  m_config->config = loadConfiguration();
}

FontconfigLocator::~FontconfigLocator()
{
  if (m_config->config != nullptr)
    FcConfigDestroy(m_config->config);
}

std::optional<LocatedFont> FontconfigLocator::locate(const std::string& family) const
{
  const auto file = fileOf(family);
  if (!file)
    return std::nullopt;
  auto bytes = readWholeFile(file->path.c_str());
  if (!bytes)
    return std::nullopt;
  return LocatedFont{std::move(*bytes), file->faceIndex};
}

std::optional<FontFileName> FontconfigLocator::fileOf(const std::string& family) const
{
  const std::lock_guard lock(m_config->mutex);
  const auto known = m_config->matches.find(family);
  if (known != m_config->matches.end())
    return known->second;
  // One look-up, kept for the process. A match of the family itself is
  // sound: every step that ran out of memory said so. fontconfig does not
  // always tell a substitute, or no font, chosen for want of memory from a
  // true one, so those are kept only when a second look-up agrees. One
  // that ran out of memory throws before anything is kept, so the family
  // is asked for again next time.
  const Match found = match(family);
  if (!found.sameFamily) {
    const Match again = match(family);
    if (found.file.has_value() != again.file.has_value()
        || (found.file && (found.file->path != again.file->path
                           || found.file->faceIndex != again.file->faceIndex)))
      throw std::bad_alloc();
  }
  m_config->matches.emplace(family, found.file);
  return found.file;
}

FontconfigLocator::Match FontconfigLocator::match(const std::string& family) const
{
  FcConfig* config = m_config->config;
  if (config == nullptr)
    return {};
  // fontconfig answers a failed allocation as a failed step; none of these
  // steps fails otherwise.
  // Not FcNameParse: a face name holding "-" or ":" would be read as properties.
  const auto* name = reinterpret_cast<const FcChar8*>(family.c_str());
  PatternPtr pattern(FcPatternCreate());
  if (!pattern || !FcPatternAddString(pattern.get(), FC_FAMILY, name))
    throw std::bad_alloc();
  if (!FcConfigSubstitute(config, pattern.get(), FcMatchPattern))
    throw std::bad_alloc();
  // FcDefaultSubstitute says nothing when it cannot add a default: a
  // pattern without the regular weight and upright slant would match any
  // face of the family.
  FcDefaultSubstitute(pattern.get());
  FcValue value{};
  for (const char* object : {FC_WEIGHT, FC_SLANT, FC_WIDTH})
    if (FcPatternGet(pattern.get(), object, 0, &value) != FcResultMatch)
      throw std::bad_alloc();
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(config, pattern.get(), &result));
  // A match found but not copied out (result Match, no pattern) ran out
  // of memory as well.
  if (result == FcResultOutOfMemory || (!match && result == FcResultMatch))
    throw std::bad_alloc();
  if (!match)
    return {};
  FcChar8* file = nullptr;
  const FcResult named = FcPatternGetString(match.get(), FC_FILE, 0, &file);
  if (named == FcResultOutOfMemory)
    throw std::bad_alloc();
  if (named != FcResultMatch || file == nullptr)
    return {};
  int index = 0;
  if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultMatch)
    index = 0;
  Match found{FontFileName{reinterpret_cast<const char*>(file), index}, false};
  FcChar8* matched = nullptr;
  for (int i = 0; !found.sameFamily
                  && FcPatternGetString(match.get(), FC_FAMILY, i, &matched) == FcResultMatch;
       ++i)
    found.sameFamily = FcStrCmpIgnoreCase(matched, name) == 0;
  return found;
}

std::shared_ptr<const FontLocator> systemFontLocator()
{
  static std::mutex mutex;
  // Keyed by FONTCONFIG_FILE, "=" before a set value so that an empty one
  // differs from none.
  static std::map<std::string, std::shared_ptr<const FontLocator>> byConfigFile;
  // A load that ran out of memory or did not end can leave fontconfig's
  // process-wide state half made, a lock of its cache still held, and the
  // next call would wait on it for ever: after one failed load fontconfig is
  // not asked again.
  static bool loadFailed = false;
  const char* configFile = std::getenv("FONTCONFIG_FILE");
  const std::string key = configFile ? "=" + std::string(configFile) : std::string();
  const std::lock_guard lock(mutex);
  if (loadFailed)
    throw FontconfigUnavailable();
  auto& locator = byConfigFile[key];
  if (!locator) {
    try {
      locator = std::make_shared<FontconfigLocator>();
    } catch (const std::bad_alloc&) {
      loadFailed = true;
      throw FontconfigUnavailable();
    }
  }
  return locator;
}

const char* FontconfigUnavailable::what() const noexcept
{
  return "fontconfig could not load its configuration";
}

} // namespace quillet
