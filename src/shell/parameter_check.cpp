// The parameter field check: fields clamped in order, numbers read with "," as "." and written back shortest.
#include "shell/parameter_check.h"

#include "runtime/int_convert.h"
#include "runtime/number_parse.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tarvek {

// The lines of this prompt text are broken with "\r\n".
const char* const kLongTubeMessage = "For extra long tubes please switch to \r\n"
                                     "'Create tubes by number of translational units'\r\n"
                                     "under [Tools][Preferences]";

// Works on a copy, so the caller's text keeps its comma. For example, "2,5" is read as "2.5",
// which gives 2.5.
double fieldNumber(const std::string& text)
{
  std::string copy = text;
  std::replace(copy.begin(), copy.end(), ',', '.');
  return leadingNumberOrZero(copy);
}

namespace {

template <class T> std::string shortestText(T value)
{
  // A value equal to zero also matches -0.0. Assigning T(0) drops that sign, so the text is "0"
  // and not "-0".
  if (value == T(0))
    value = T(0); // no "-0"
  char buffer[64];
  // std::to_chars with no format writes the shortest text that reads back as the same value, using
  // "." whatever the locale. For example, 100.0 gives "100" and 12.50 gives "12.5".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

} // namespace

std::string plainNumber(double value)
{
  return shortestText(value);
}

std::string plainNumber(float value)
{
  return shortestText(value);
}

namespace {

// Below lower (strictly) gives lowText, above upper gives upperText.
void clampField(std::string& text, double lower, const char* lowText, double upper,
                const char* upperText)
{
  // Both comparisons are strict. A value exactly at a bound keeps its text as typed: "1.0" stays
  // "1.0".
  const double v = fieldNumber(text);
  if (v < lower)
    text = lowText;
  else if (v > upper)
    text = upperText;
}

// Sets a floor only; there is no ceiling.
void clampLow(std::string& text, double lower, const char* lowText)
{
  if (fieldNumber(text) < lower)
    text = lowText;
}

} // namespace

ParameterCheck checkParameterFields(ParameterFields f, const ParameterContext& context)
{
  ParameterCheck check;
  // Commas become points in every field first, so a field that stays in range keeps its own text
  // with "." as the decimal sign.
  for (auto& text : f)
    std::replace(text.begin(), text.end(), ',', '.');

  // The absolute value is written back shortest before the clamp, so "-7" becomes "7". Then the
  // field is kept within 1..100.
  f[0] = plainNumber(std::fabs(fieldNumber(f[0])));
  clampField(f[0], 1, "1", 100, "100");

  f[1] = plainNumber(std::fabs(fieldNumber(f[1])));
  // Reads field 0 after its clamp, so field 1 never ends above it. For example, "6" and "8" leave
  // field 1 as "6".
  if (fieldNumber(f[0]) < fieldNumber(f[1]))
    f[1] = f[0];

  if (context.unitCellMode) {
    // Unit-cell lengths are kept within 1..70000 and then written back as a whole number through
    // roundToInt32.
    clampField(f[2], 1, "1", 70000, "70000");
    f[2] = std::to_string(roundToInt32(fieldNumber(f[2])));
  } else {
    // An ångström length has a floor of 3 and no clamp above. A value over 999 is replaced by "10"
    // and raises the one-time message: "1500" gives "10".
    clampLow(f[2], 3, "3");
    if (fieldNumber(f[2]) > 999) {
      f[2] = "10";
      check.longTubeMessageDue = true;
    }
  }

  clampField(f[3], 1, "1", 5, "5");
  clampField(f[4], 1, "1", 20, "20");
  clampField(f[5], 1, "1", 10, "10");
  // Field 13 is capped by field 5 after field 5 has been clamped to 1..10, so this order of steps
  // matters.
  clampLow(f[13], 0, "0");
  if (fieldNumber(f[5]) < fieldNumber(f[13]))
    f[13] = f[5];
  clampField(f[7], 1, "1", 250, "250");
  clampField(f[8], 1, "1", 10, "10");
  clampField(f[9], 1, "1", 20, "20");

  // Only these two kinds produce distortions. For any other kind the optional stays empty.
  if (context.structureKind == StructureKind::Tube
      || context.structureKind == StructureKind::CoordinateImport) {
    DistortionSettings d;
    clampField(f[6], 0.5, "0.5", 10, "10");
    d.stretchFactor = static_cast<float>(fieldNumber(f[6]));
    clampField(f[10], 0.5, "0.5", 20, "20");
    d.ellipseRatio = static_cast<float>(fieldNumber(f[10]));
    clampField(f[11], 0, "0", 50, "50");
    d.twistRate = static_cast<float>(fieldNumber(f[11]));
    clampField(f[12], 0, "0", 90, "90");
    d.bendAngle = static_cast<float>(fieldNumber(f[12]));
    // Compares the clamped values with the neutral 1, 1, 0, 0. For example, stretch "1" with
    // ellipse "1.5" counts as active.
    d.distortionActive = fieldNumber(f[6]) != 1 || fieldNumber(f[10]) != 1 ||
                         fieldNumber(f[11]) != 0 || fieldNumber(f[12]) != 0;
    d.wideBondWindow = context.autoCapTicked ? 1 : 0;
    // Row 1 of the wall list is its first wall, because row 0 is unused. Its indices replace
    // fields 0 and 1 after the clamps, so these two values are not clamped.
    if (context.tubeVariant == TubeVariant::WallList && context.mwntIndices.size() > 1) {
      f[0] = std::to_string(context.mwntIndices[1][0]);
      f[1] = std::to_string(context.mwntIndices[1][1]);
    }
    check.distortions = d;
  }
  check.fields = std::move(f);
  return check;
}

} // namespace tarvek
