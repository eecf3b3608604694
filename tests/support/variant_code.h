// Tables of cases that give a tube variant as one code: 0 .. 8 a variant, 55 and above a capped preset's cap code.
#pragma once

#include "model/structure_codes.h"

#include <cstdint>

namespace tarvek::test {

// Sets target's tubeVariant and capCode from code.
template <class T>
void setVariantCode(T& target, std::int16_t code)
{
  if (code >= 55) {
    target.tubeVariant = TubeVariant::CappedPreset;
    target.capCode = code;
  } else {
    target.tubeVariant = static_cast<TubeVariant>(code);
  }
}

} // namespace tarvek::test
