// Finding the file of an installed font by family name, behind an interface tests can replace.
#pragma once

// Internal to the PDF writer: finds the file of an installed font by family
// name. The document asks a FontLocator, so tests can hand it fixture fonts.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

// The whole file that holds a font, and which face of it is meant (0 unless
// the file is a collection).
struct LocatedFont {
  std::vector<std::uint8_t> bytes;
  int faceIndex = 0;
};

// Where a located font's file is, without reading it.
struct FontFileName {
  std::string path;
  int faceIndex = 0;
};

class FontLocator {
public:
  virtual ~FontLocator() = default;

  // The file locate would read for the family, so that callers may keep
  // what they made of it; nullopt when the locator does not read fonts from
  // named files.
  virtual std::optional<FontFileName> fileOf(const std::string& /*family*/) const
  {
    return std::nullopt;
  }

  // The font the system would use for the family: the family itself when it
  // is installed, a substitute otherwise. nullopt when there is none at all or
  // its file cannot be read; std::bad_alloc when memory ran out.
  virtual std::optional<LocatedFont> locate(const std::string& family) const = 0;
};

// Asks fontconfig, with its own copy of the system's configuration (which
// honours FONTCONFIG_FILE at construction). The family is matched literally:
// "-" or ":" in it are part of the name, never properties. Each family's
// file is found once and kept; a look-up that ran out of memory is not
// kept. Safe to share between threads.
class FontconfigLocator final : public FontLocator {
public:
  FontconfigLocator();
  ~FontconfigLocator() override;
  FontconfigLocator(const FontconfigLocator&) = delete;
  FontconfigLocator& operator=(const FontconfigLocator&) = delete;

  std::optional<LocatedFont> locate(const std::string& family) const override;
  std::optional<FontFileName> fileOf(const std::string& family) const override;

private:
  struct Match {
    std::optional<FontFileName> file;
    // The face found carries the family asked for, not a substitute.
    bool sameFamily = false;
  };
  Match match(const std::string& family) const;

  struct Config;
  std::unique_ptr<Config> m_config;
};

// fontconfig could not load its configuration, memory having run out or its
// start not having ended, and is not asked again in this process.
class FontconfigUnavailable : public std::exception {
public:
  const char* what() const noexcept override;
};

// The process's fontconfig locator for the current value of FONTCONFIG_FILE,
// made at first use, once: loading a configuration costs more than writing a
// page. FontconfigUnavailable once a load has failed.
std::shared_ptr<const FontLocator> systemFontLocator();

} // namespace quillet
