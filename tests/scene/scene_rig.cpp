// The numbers of a scene file line, read field by field.
#include "scene/scene_rig.h"

#include "runtime/number_parse.h"
#include "runtime/split.h"

namespace tarvek::test {

std::vector<double> fieldsOf(const std::string& line)
{
  std::vector<double> values;
  for (const std::string& field : splitSpaces(line))
    values.push_back(leadingNumberOrZero(field));
  return values;
}

} // namespace tarvek::test
