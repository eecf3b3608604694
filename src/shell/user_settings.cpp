// The settings routines: values read into the preferences and options, defaults, paddings, window place.
#include "shell/user_settings.h"

#include "runtime/int_convert.h"
#include "runtime/number_parse.h"
#include "runtime/print_form.h"
#include "runtime/runtime_error.h"
#include "runtime/split.h"
#include "shell/startup.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvek {

namespace {

// Default colours in colourField order (background, site 1, site 2, carbon, bond);
// writeDefaultSettings copies them by index.
constexpr std::uint32_t kDefaultColours[5] = {packColor(0, 122, 185), packColor(255, 0, 0),
                                              packColor(0, 255, 0), packColor(193, 193, 193),
                                              packColor(255, 255, 255)};
// How many option flags saveSettings writes into WHITE, one digit each.
constexpr int kUsedFlags = 11;

// The colour at index of a Preferences, const or not.
template <class P> auto& colourField(P& p, int index)
{
  // Index 0 to 4 picks the background, site 1, site 2, carbon or bond colour; any other index is
  // outside the array. The template keeps the field const for a const Preferences, so saveSettings
  // can read through it.
  const std::array fields{&p.backgroundColor, &p.site1Color, &p.site2Color, &p.carbonColor,
                          &p.bondColor};
  return *fields[index];
}

std::string commaToPoint(std::string text)
{
  // Lets a number saved with a comma decimal separator, such as "1,5", read as 1.5.
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

// A stored number for a float field; one beyond the float range fails the
// load like any other value that does not fit.
float storedFloat(const std::string& text)
{
  const float value = static_cast<float>(leadingNumberOrZero(commaToPoint(text)));
  // A text beyond the float range turns non-finite here; the throw makes loadSettings fall back to
  // the defaults instead of keeping an infinite value.
  if (!std::isfinite(value))
    throw RuntimeError("The number " + text + " is too large.");
  return value;
}

void readOptionFlags(Preferences& p, std::string text)
{
  // A text shorter than 10 characters gets "10" appended, so the flag just past its old end turns
  // on: "0101" becomes "010110", which sets flags 1, 3 and 4.
  if (text.size() < 10)
    text += "10";
  // Flags the text does not reach are off, so no earlier value survives.
  p.optionFlags.fill(false);
  // The pass one beyond the text clears that flag.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // The loop reaches index text.size(), so a text as long as optionFlags or longer throws, and
    // loadSettings falls back to the defaults.
    if (i >= p.optionFlags.size())
      throw RuntimeError("The option flags are too long.");
    // Each character is read as a number of its own; a character whose number rounds to 0 leaves
    // its flag off.
    p.optionFlags[i] = i < text.size() && roundToInt16(leadingNumberOrZero(text.substr(i, 1))) != 0;
  }
}

// Writes one value; a value that cannot be made is skipped.
template <class Make> void writeValue(SettingsStore& store, const char* name, Make make)
{
  // A RuntimeError thrown by make or by the write skips only this name; the caller goes on writing
  // the others.
  try {
    store.write(name, make());
  } catch (const RuntimeError&) {
  }
}

} // namespace

Preferences blankPreferences()
{
  Preferences p;
  // Only the five colours and the rotation step are zeroed; every other field keeps the value that
  // Preferences gives it.
  for (int i = 0; i < 5; ++i)
    colourField(p, i) = 0;
  p.rotationStep = 0.0f;
  return p;
}

std::optional<WindowPlacement> restorablePlacement(const std::string& text,
                                                   const std::vector<ScreenArea>& screens)
{
  const std::vector<std::string> parts = splitSpaces(text);
  // Anything other than four blank-separated parts is refused.
  if (parts.size() != 4)
    return std::nullopt;
  std::array<int, 4> v{};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::optional<double> number = leadingNumber(parts[i]);
    // Values beyond a million are refused before rounding, which keeps sums such as p.left +
    // p.width well inside an int.
    if (!number || std::fabs(*number) > 1e6)
      return std::nullopt;
    v[i] = static_cast<int>(std::lround(*number));
  }
  // The state is 0, the normal state; only the place and size come from the text.
  const WindowPlacement p{v[0], v[1], v[2], v[3], 0};
  if (p.width < 100 || p.height < 100)
    return std::nullopt;
  // The strip tested is the placement's top 30 units across its full width. For example, "100 80
  // 848 700" on a 1920 x 1080 screen at 0,0 gives a strip from 100 to 948 and from 80 to 110, 848
  // by 30, so it is restored. With the top at 1070 the strip is only 10 high, and the next screen
  // is tried.
  for (const ScreenArea& s : screens) {
    const int left = std::max(p.left, s.left);
    const int right = std::min(p.left + p.width, s.left + s.width);
    const int top = std::max(p.top, s.top);
    const int bottom = std::min(p.top + 30, s.top + s.height);
    if (right - left >= 100 && bottom - top >= 30)
      return p;
  }
  return std::nullopt;
}

std::string windowPlacementText(const WindowPlacement& w)
{
  std::string text;
  for (const int v : {w.left, w.top, w.width, w.height}) {
    if (!text.empty())
      text += ' ';
    // Non-negative numbers get an extra blank, so {-8, 0, 848, 700} gives "-8  0  848  700".
    if (v >= 0)
      text += ' ';
    text += std::to_string(v);
  }
  return text;
}

float optionNumber(const std::string& text)
{
  // Unlike storedFloat, a non-finite value or a RuntimeError from the parse gives 0 instead of
  // failing.
  try {
    const float value = static_cast<float>(leadingNumberOrZero(commaToPoint(text)));
    return std::isfinite(value) ? value : 0.0f;
  } catch (const RuntimeError&) {
    return 0.0f;
  }
}

void readPadding(const std::string& text, std::array<float, 3>& padding)
{
  const std::vector<std::string> parts = paddingParts(text);
  // A part beyond the float range throws from storedFloat, and any entries before it have already
  // been changed.
  for (std::size_t i = 0; i < parts.size(); ++i)
    padding[i] = storedFloat(parts[i]);
}

std::vector<std::string> paddingParts(const std::string& text)
{
  std::vector<std::string> parts = splitSpaces(commaToPoint(text));
  // A lone empty part counts as no parts, so readPadding changes nothing.
  if (parts.size() == 1 && parts[0].empty())
    return {};
  // Parts after the third are dropped, which keeps readPadding's index inside its three-entry
  // array.
  parts.resize(std::min<std::size_t>(3, parts.size()));
  return parts;
}

std::string paddingText(const std::array<float, 3>& padding)
{
  return numberText(padding[0]) + " " + numberText(padding[1]) + " " + numberText(padding[2]);
}

void loadSettings(SettingsContext& context)
{
  Preferences& p = context.preferences;
  SettingsStore& store = context.store;
  OptionSetters& setters = context.setters;
  // Counted before the try, so the recursive load below sees 2, and a second failure is swallowed,
  // leaving whatever had been read up to that point.
  ++context.loadRetryCount;
  try {
    // An empty COL0 is taken as a store never written, so the defaults are written before anything
    // is read.
    if (store.read("COL0").empty())
      writeDefaultSettings(context);
    for (int i = 0; i < 5; ++i) {
      const std::string text = store.read("COL" + std::to_string(i));
      // The colour is parsed as a 32-bit integer and stored as unsigned, then pushed to the
      // options window under the same index.
      colourField(p, i) =
          static_cast<std::uint32_t>(roundToInt32(leadingNumberOrZero(commaToPoint(text))));
      setters.setColorOption(i, colourField(p, i));
    }
    for (int i = 0; i < 4; ++i) {
      p.viewerPaths[i] = store.read("TOOL" + std::to_string(i + 1));
      setters.setToolPath(i, p.viewerPaths[i]);
    }
    readOptionFlags(p, store.read("WHITE"));
    setters.setOptionBoxes();
    p.rotationStep = storedFloat(store.read("INP1"));
    // A stored step of 0, including one that is missing or unreadable, becomes 1.
    if (p.rotationStep == 0.0f)
      p.rotationStep = 1.0f;
    setters.setGeneralField(0, numberText(p.rotationStep));
    // The field is filled after the reading, so it shows the paddings as they now stand, including
    // any kept from before.
    readPadding(store.read("INP3"), p.cifPadding);
    setters.setGeneralField(1, paddingText(p.cifPadding));
    p.defaultAxis = roundToInt16(leadingNumberOrZero(commaToPoint(store.read("INP2"))));
    setters.setAxis(p.defaultAxis);
  } catch (const RuntimeError&) {
    if (context.loadRetryCount < 2) {
      writeDefaultSettings(context);
      loadSettings(context);
    }
  }
}

void saveWindowPlacement(SettingsContext& context)
{
  SettingsStore& store = context.store;
  const WindowPlacement placement = context.placement();
  // Only the normal state's place is written, so a maximised or minimised window brings back its
  // last normal size; the state itself is always written.
  if (placement.state == 0)
    writeValue(store, "WNDO", [&] { return windowPlacementText(placement); });
  writeValue(store, "WNDS", [&] { return std::to_string(placement.state); });
}

void saveSettings(SettingsContext& context)
{
  const Preferences& p = context.preferences;
  SettingsStore& store = context.store;
  saveWindowPlacement(context);
  // PATH is the program path from the context, not a preference.
  writeValue(store, "PATH", [&] { return context.programPath; });
  const char* const colours[] = {"COL0", "COL1", "COL2", "COL3", "COL4"};
  for (int i = 0; i < 5; ++i)
    writeValue(store, colours[i], [&] { return std::to_string(colourField(p, i)); });
  const char* const tools[] = {"TOOL1", "TOOL2", "TOOL3", "TOOL4"};
  for (int i = 0; i < 4; ++i)
    writeValue(store, tools[i], [&] { return p.viewerPaths[i]; });
  writeValue(store, "INP1", [&] { return numberText(p.rotationStep); });
  writeValue(store, "INP2", [&] { return std::to_string(p.defaultAxis); });
  writeValue(store, "INP3", [&] { return paddingText(p.cifPadding); });
  writeValue(store, "WHITE", [&] {
    std::string digits;
    // Exactly kUsedFlags digits, one per flag from index 0, with "1" for on.
    for (int i = 0; i < kUsedFlags; ++i)
      digits += p.optionFlags[i] ? '1' : '0';
    return digits;
  });
  // XP holds "1" when PlainButtons is on and is empty otherwise.
  writeValue(store, "XP", [&] { return std::string(p.option(OptionFlag::PlainButtons) ? "1" : ""); });
}

void writeDefaultSettings(SettingsContext& context)
{
  for (int i = 0; i < 5; ++i)
    colourField(context.preferences, i) = kDefaultColours[i];
  // saveSettings writes every value from the record, including its present option flags, so WHITE
  // is overwritten just below.
  saveSettings(context);
  // Only the look of the next start depends on the marker.
  static_cast<void>(writeStyledButtonsMarker(context.styledButtonsMarker));
  // Text files are written with LF line ends until the user unticks the option.
  context.store.write("WHITE", "000000010000");
}

void clearSettings(SettingsContext& context)
{
  SettingsStore& store = context.store;
  // These are emptied, then saveSettings, called inside writeDefaultSettings, writes them again
  // from the record in memory. So only the colours, given their defaults, and the option flags,
  // given WHITE's default, change; everything else comes back as it was.
  store.write("WNDS", "");
  store.write("PATH", context.programPath);
  for (const char* name : {"COL0", "COL1", "COL2", "COL3", "COL4", "TOOL1", "TOOL2", "TOOL3",
                           "TOOL4", "INP1", "INP2", "INP3", "WHITE", "XP"})
    store.write(name, "");
  writeDefaultSettings(context);
  // The reload raises loadRetryCount again, so a failure here falls back to the defaults only if
  // no load has run before.
  loadSettings(context);
}

std::string settingsNotSavedMessage(const std::string& location)
{
  return "The settings could not be saved to " + location + ".";
}

} // namespace tarvek
