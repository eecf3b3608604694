// The named codes of the shown structure: its kind, its tube variant and where it came from.
#pragma once

#include <cstdint>

namespace tarvek {

// What the atom sets hold. The numbers are those the type list and the
// writers have always used.
enum class StructureKind : std::int16_t {
  None = 0,
  Tube = 1,
  // The unrolled tube, flat.
  TubeSheet = 2,
  Cone = 3,
  ConeSheet = 4,
  BuckyBall = 5,
  // A fullerene file, an imported structure part or atom table.
  Fullerene = 6,
  CoordinateImport = 7,
  VirusCage = 8,
};

// What is built beside or around the structure of the kind. A capped
// preset's cap code is kept beside it in Model::capCode.
enum class TubeVariant : std::int16_t {
  Single = 0,
  MultiWall = 1,
  Bundle = 2,
  CappedPreset = 3,
  BuckyBall = 5,
  Junction = 7,
  // The user's list of walls (Model::mwntIndices).
  WallList = 8,
};

// One of the kinds above but None.
constexpr bool isKnownKind(StructureKind kind)
{
  switch (kind) {
  case StructureKind::Tube:
  case StructureKind::TubeSheet:
  case StructureKind::Cone:
  case StructureKind::ConeSheet:
  case StructureKind::BuckyBall:
  case StructureKind::Fullerene:
  case StructureKind::CoordinateImport:
  case StructureKind::VirusCage:
    return true;
  case StructureKind::None:
    break;
  }
  return false;
}

// The flat kinds are kept in the sheet set, the others in the atom set.
constexpr bool usesSheetSet(StructureKind kind)
{
  switch (kind) {
  case StructureKind::TubeSheet:
  case StructureKind::ConeSheet:
    return true;
  case StructureKind::None:
  case StructureKind::Tube:
  case StructureKind::Cone:
  case StructureKind::BuckyBall:
  case StructureKind::Fullerene:
  case StructureKind::CoordinateImport:
  case StructureKind::VirusCage:
    break;
  }
  return false;
}

// The atom set was filled from a file or a tool, not by a generator.
constexpr bool isFilledFromOutside(StructureKind kind)
{
  switch (kind) {
  case StructureKind::Fullerene:
  case StructureKind::CoordinateImport:
  case StructureKind::VirusCage:
    return true;
  case StructureKind::None:
  case StructureKind::Tube:
  case StructureKind::TubeSheet:
  case StructureKind::Cone:
  case StructureKind::ConeSheet:
  case StructureKind::BuckyBall:
    break;
  }
  return false;
}

// Where the shown structure came from.
enum class StructureSource {
  // Built from the parameter panel, a Special command or a builder tool.
  Built,
  // A coordinate file read from the File menu, or through the type list's
  // "XYZ - Import".
  XmolImport,
  XyzImport,
  StructurePart,
  AtomTable,
  XyImport,
  FullereneLibrary,
  Junction,
  VirusCage,
};

// The atom types are element numbers: an imported part or atom table.
constexpr bool typesAreElements(StructureSource source)
{
  return source == StructureSource::StructurePart || source == StructureSource::AtomTable;
}

constexpr bool isCoordinateImport(StructureSource source)
{
  return source == StructureSource::XmolImport || source == StructureSource::XyzImport;
}

// The structure came from a file or a joined tube: a build over it asks
// first. The fullerene library is asked about on its own.
constexpr bool isImportMode(StructureSource source)
{
  return typesAreElements(source) || isCoordinateImport(source)
         || source == StructureSource::XyImport || source == StructureSource::Junction;
}

} // namespace tarvek
