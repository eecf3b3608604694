// The type list's entries: the caption each shows and the kind of structure it stands for.
#pragma once

#include "model/structure_codes.h"

#include <array>
#include <cstddef>

namespace tarvek {

struct TypeListEntry {
  StructureKind kind;
  const char* caption;
};

// In list order. A kind without an entry here cannot be chosen from the list.
inline constexpr std::array<TypeListEntry, 8> kTypeList{{
    {StructureKind::Tube, "Nano - Tube"},
    {StructureKind::TubeSheet, "Graphene Sheet"},
    {StructureKind::Cone, "Nano - Cone"},
    {StructureKind::ConeSheet, "Cone - Sheet"},
    {StructureKind::BuckyBall, "Bucky - Ball"},
    {StructureKind::Fullerene, "Fullerene Library"},
    {StructureKind::CoordinateImport, "XYZ - Import"},
    {StructureKind::VirusCage, "Virus Geometry"},
}};

// The kind the entry stands for; None for no entry (-1 or past the end).
constexpr StructureKind kindOfTypeEntry(int entry)
{
  return entry >= 0 && static_cast<std::size_t>(entry) < kTypeList.size()
             ? kTypeList[static_cast<std::size_t>(entry)].kind
             : StructureKind::None;
}

// The entry that stands for the kind; -1 for a kind the list does not hold.
constexpr int typeEntryOfKind(StructureKind kind)
{
  for (std::size_t i = 0; i < kTypeList.size(); ++i) {
    if (kTypeList[i].kind == kind)
      return static_cast<int>(i);
  }
  return -1;
}

} // namespace tarvek
