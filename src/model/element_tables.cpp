// The element tables: covalent and display radii, symbols, fixed colours, and symbol lookup.
#include "model/element_tables.h"

#include "model/display_settings.h"
#include "model/model.h"
#include "runtime/number_parse.h"
#include "runtime/random_source.h"
#include "runtime/split.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarvek {

namespace {

// R(1) .. R(120): covalent radius by atomic number, and display radius of
// element index n - 1. Entries 107 .. 120 have no element.
constexpr std::string_view kRadii =
    "0.32 0.32 1.55 1.1 0.9 0.77 0.75 0.73 0.72 1.5 1.9 1.6 1.25 1.15 1.1 1.02 0.99 1.5 "
    "2.2 2.0 1.5 1.45 1.3 1.25 1.2 1.17 1.16 1.15 1.2 1.3 1.35 1.35 1.3 1.6 1.14 1.5 "
    "2.16 2.15 1.8 1.6 1.5 1.35 1.36 1.3 1.3 1.35 1.5 1.5 1.45 1.4 1.4 1.3 1.33 1.5 "
    "2.7 2.2 1.9 1.8 1.8 1.8 1.8 1.8 2.05 1.8 1.8 1.75 1.7 1.7 1.7 1.9 1.7 1.6 "
    "1.55 1.5 1.35 1.35 1.35 1.5 1.5 1.55 1.7 1.5 1.5 2.0 1.5 2.3 2.7 2.2 "
    "1.9 1.75 1.85 1.55 1.5 1.5 1.5 1.5 1.5 1.5 1.5 1.5 1.5 1.5 1.5 1.5 "
    "1.5 1.5 0.73 0.73 0.73 0.73 0.73 0.73 0.73 0.73 0.73 0.73 0.73 0.73 0.73 0.73";

// The 106 symbols in upper case, two characters each, one-letter symbols
// padded with a blank.
constexpr std::string_view kSymbolCells =
    "H HELIBEB C N O F NENAMGALSIP S CLARK CASCTIV CRMNFECONICUZNGAGEASSEBRKRRBSRY "
    "ZRNBMOTCRURHPDAGCDINSNSBTEI XECSBALACEPRNDPMSMEUGDTBDYHOERTMYBLUHFTAW REOSIRPTAU"
    "HGTLPBBIPOATRNFRRAACTHPAU NPPUAMCMBKCFESFMMDNOLRUQUPUH";

// One fixed display entry: index is atomic number - 1 (0 = H, as in ElementDisplay), and color and
// radius replace what initElementTable set before for that index.
struct FixedEntry {
  std::int16_t index;
  std::uint32_t color;
  float radius;
};

// Applied after the random colours in initElementTable, so these entries override them.
constexpr FixedEntry kFixed[] = {
    {0, packColor(255, 255, 255), 1.2f}, // H
    {5, packColor(103, 103, 103), 1.7f}, // C
    {6, packColor(0, 0, 255), 1.55f},    // N
    {7, packColor(255, 0, 0), 1.52f},    // O
    {8, packColor(255, 0, 0), 1.47f},    // F
    {13, packColor(255, 0, 0), 2.1f},    // Si
    {14, packColor(255, 255, 0), 1.9f},  // P
    {15, packColor(255, 255, 0), 1.8f},  // S
};

// Accepts only upper-case ASCII letters; callers pass the result of upper so a symbol's case does
// not matter.
bool isLetter(char c)
{
  return c >= 'A' && c <= 'Z';
}

// Plain ASCII case mapping with no locale: any character outside a .. z (or A .. Z for lower)
// comes back unchanged.
char upper(char c)
{
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char lower(char c)
{
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Scales one draw by 255 and rounds to the nearest integer, so a draw in [0, 1] gives a channel 0
// .. 255.
std::uint32_t randomChannel(RandomSource& random)
{
  return static_cast<std::uint32_t>(std::nearbyint(255.0 * random.uniform()));
}

} // namespace

void initElements(Model& model)
{
  // The leading "0 " shifts every value one place, so items[n] is the radius of atomic number n
  // and covalentRadius[0] gets 0; with i < 120 the last value of kRadii is not read and entry 120
  // stays 0.
  const auto items = splitSpaces("0 " + std::string(kRadii));
  for (std::size_t i = 0; i < 120; ++i)
    model.covalentRadius[i] = static_cast<float>(leadingNumberOrZero(items[i]));
}

void initElementTable(Model& model, ElementDisplay& display, RandomSource& random)
{
  // One symbol per two-character cell, written to elementSymbols[i], which is atomic number i + 1.
  for (std::size_t i = 0; i < kSymbolCells.size() / 2; ++i) {
    const char first = kSymbolCells[2 * i];
    const char second = kSymbolCells[2 * i + 1];
    std::string symbol(1, first);
    // A blank pad is dropped ("H " becomes "H") and a second letter is lowered ("CL" becomes
    // "Cl").
    if (second != ' ')
      symbol += lower(second);
    model.elementSymbols[i] = symbol;
  }

  // Without the shift used in initElements, radii[i] is R(i + 1), the display radius of index i.
  const auto radii = splitSpaces(kRadii);
  for (std::int16_t i = 0; i < 120; ++i)
    display.setAtomRadius(i, static_cast<float>(leadingNumberOrZero(radii[i])));

  // Red, green, then blue are drawn for each index in turn, so the same random sequence always
  // gives the same colours.
  for (std::int16_t i = 0; i < 120; ++i) {
    const std::uint32_t red = randomChannel(random);
    const std::uint32_t green = randomChannel(random);
    const std::uint32_t blue = randomChannel(random);
    display.setAtomColor(i, packColor(red, green, blue));
  }

  for (const FixedEntry& entry : kFixed) {
    display.setAtomColor(entry.index, entry.color);
    display.setAtomRadius(entry.index, entry.radius);
  }
}

std::int16_t elementIndex(Model& model, std::string_view symbol, ElementDisplay& display,
                          RandomSource& random)
{
  // An empty entry 0 marks a table not built yet, so the first lookup builds it and later lookups
  // reuse it.
  if (model.elementSymbols[0].empty())
    initElementTable(model, display, random);

  // An empty symbol or one that does not start with a letter gives 1 (hydrogen).
  if (symbol.empty() || !isLetter(upper(symbol[0])))
    return 1;
  std::string key(1, upper(symbol[0]));
  // The second character is used only when it is a letter: "C1" gives key "C", "cl" gives key
  // "CL".
  if (symbol.size() > 1 && isLetter(upper(symbol[1])))
    key += upper(symbol[1]);

  for (std::size_t i = 0; i < model.elementSymbols.size(); ++i) {
    const std::string& entry = model.elementSymbols[i];
    // The lengths must match, so key "C" never matches "Cl". Each stored character is upper-cased
    // before the compare, since the key is already upper case: "Ca" matches "CA" and gives atomic
    // number 20.
    if (entry.size() == key.size()
        && std::equal(entry.begin(), entry.end(), key.begin(),
                      [](char a, char b) { return upper(a) == b; }))
      return static_cast<std::int16_t>(i + 1);
  }
  return 1;
}

} // namespace tarvek
