// Tests of the tables behind the type list and the Special menu.
#include "shell/special_menu.h"
#include "shell/type_list.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>

namespace tarvek {
namespace {

// Each kind with its type list entry and caption, and where its atoms are
// kept: a kind in the wrong row would be built, listed or exported as
// another.
TEST(TypeListTest, everyKindHasItsEntryAndItsAtomSet)
{
  const struct {
    StructureKind kind;
    int entry;
    const char* caption;
    bool sheetSet;
    bool fromOutside;
  } cases[] = {
      {StructureKind::None, -1, nullptr, false, false},
      {StructureKind::Tube, 0, "Nano - Tube", false, false},
      {StructureKind::TubeSheet, 1, "Graphene Sheet", true, false},
      {StructureKind::Cone, 2, "Nano - Cone", false, false},
      {StructureKind::ConeSheet, 3, "Cone - Sheet", true, false},
      {StructureKind::BuckyBall, 4, "Bucky - Ball", false, false},
      {StructureKind::Fullerene, 5, "Fullerene Library", false, true},
      {StructureKind::CoordinateImport, 6, "XYZ - Import", false, true},
      {StructureKind::VirusCage, 7, "Virus Geometry", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_EQ(typeEntryOfKind(c.kind), c.entry);
    EXPECT_EQ(isKnownKind(c.kind), c.entry >= 0);
    EXPECT_EQ(usesSheetSet(c.kind), c.sheetSet);
    EXPECT_EQ(isFilledFromOutside(c.kind), c.fromOutside);
    if (c.entry < 0)
      continue;
    EXPECT_EQ(kindOfTypeEntry(c.entry), c.kind);
    EXPECT_EQ(std::string(kTypeList[static_cast<std::size_t>(c.entry)].caption), c.caption);
  }
  for (const int outside : {-2, -1, static_cast<int>(kTypeList.size())})
    EXPECT_EQ(kindOfTypeEntry(outside), StructureKind::None) << outside;
}

// The Special items in menu order with what each sets and builds; a shifted
// row would run its neighbour's command.
TEST(SpecialMenuTest, itemsKeepTheirPlaceVariantAndType)
{
  const struct {
    SpecialItem item;
    std::size_t place;
    const char* caption;
    std::optional<TubeVariant> variant;
    StructureKind builds;
  } cases[] = {
      {SpecialItem::TubeBundle, 0, "Tube Bundle", TubeVariant::Bundle, StructureKind::Tube},
      {SpecialItem::CappedTube, 1, "Capped Tube", TubeVariant::CappedPreset, StructureKind::Tube},
      {SpecialItem::Separator, 2, nullptr, std::nullopt, StructureKind::None},
      {SpecialItem::BuckyBall, 3, "Bucky Ball", TubeVariant::BuckyBall, StructureKind::BuckyBall},
      {SpecialItem::InsertCylinder, 4, "Insert Cylinder/Ball", std::nullopt, StructureKind::None},
      {SpecialItem::HeteroJunction, 5, "Hetero-Junction", std::nullopt, StructureKind::None},
      {SpecialItem::CustomWallList, 6, "Custom MWNT", TubeVariant::WallList, StructureKind::None},
  };
  ASSERT_EQ(std::size(cases), kSpecialMenu.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    EXPECT_EQ(placeOf(c.item), c.place);
    const SpecialMenuEntry& entry = kSpecialMenu[c.place];
    EXPECT_EQ(entry.item, c.item);
    EXPECT_EQ(entry.caption == nullptr ? std::string("(none)") : std::string(entry.caption),
              c.caption == nullptr ? std::string("(none)") : std::string(c.caption));
    EXPECT_EQ(entry.variant, c.variant);
    EXPECT_EQ(entry.builds, c.builds);
  }
}

} // namespace
} // namespace tarvek
