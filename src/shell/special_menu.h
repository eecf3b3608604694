// The Special menu's items in menu order: the caption of each, the tube variant it sets and the type it builds.
#pragma once

#include "model/structure_codes.h"

#include <array>
#include <cstddef>
#include <optional>

namespace tarvek {

// The items in menu order; SpecialCommands::specialActions holds their
// actions at these places.
enum class SpecialItem {
  TubeBundle,
  CappedTube, // the submenu of capped presets
  Separator,
  BuckyBall,
  InsertCylinder, // "Insert Cylinder/Ball", or "Remove …" while one is shown
  HeteroJunction,
  CustomWallList,
};

struct SpecialMenuEntry {
  SpecialItem item;
  // Null for the separator.
  const char* caption;
  // The variant the item sets before it acts; none leaves the model's.
  std::optional<TubeVariant> variant;
  // The type the item selects and builds; None when it selects none.
  StructureKind builds;
};

inline constexpr std::array<SpecialMenuEntry, 7> kSpecialMenu{{
    {SpecialItem::TubeBundle, "Tube Bundle", TubeVariant::Bundle, StructureKind::Tube},
    {SpecialItem::CappedTube, "Capped Tube", TubeVariant::CappedPreset, StructureKind::Tube},
    {SpecialItem::Separator, nullptr, std::nullopt, StructureKind::None},
    {SpecialItem::BuckyBall, "Bucky Ball", TubeVariant::BuckyBall, StructureKind::BuckyBall},
    {SpecialItem::InsertCylinder, "Insert Cylinder/Ball", std::nullopt, StructureKind::None},
    {SpecialItem::HeteroJunction, "Hetero-Junction", std::nullopt, StructureKind::None},
    {SpecialItem::CustomWallList, "Custom MWNT", TubeVariant::WallList, StructureKind::None},
}};

constexpr std::size_t placeOf(SpecialItem item)
{
  return static_cast<std::size_t>(item);
}

constexpr const SpecialMenuEntry& specialMenuEntry(SpecialItem item)
{
  return kSpecialMenu[placeOf(item)];
}

} // namespace tarvek
