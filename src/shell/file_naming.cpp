// Suggested export names.
#include "shell/file_naming.h"

#include <algorithm>

namespace tarvek {

std::string defaultExportName(const ExportNameParts& parts)
{
  // Dashes and spaces are dropped, so "C - C" becomes "CC" and a single tube is named
  // "Nanotube_CC".
  std::string symbols = parts.materialText;
  std::erase_if(symbols, [](char c) { return c == '-' || c == ' '; });
  std::string name;
  switch (parts.structureKind) {
  case StructureKind::Tube:
    name = (parts.tubeVariant == TubeVariant::Bundle ? "SWNT_Bundle_" : "Nanotube_") + symbols;
    break;
  case StructureKind::TubeSheet:
    name = "NanotubeSheet_" + symbols;
    break;
  case StructureKind::Cone:
    name = "Nanocone_" + symbols;
    break;
  case StructureKind::ConeSheet:
    name = "NanoconeSheet_" + symbols;
    break;
  case StructureKind::BuckyBall:
    name = "BuckyBall";
    break;
  case StructureKind::Fullerene:
    name = "Fullerene_" + parts.importedTitle;
    break;
  case StructureKind::CoordinateImport:
    name = "Xmol Import";
    break;
  case StructureKind::VirusCage:
    name = parts.virusTitle;
    break;
  // None leaves the name empty unless an override below applies.
  case StructureKind::None:
    break;
  }
  // Later overrides win. A caption containing "Multi" replaces the kind's name, and a shown
  // junction's title replaces both.
  if (parts.titleCaption.find("Multi") != std::string::npos)
    name = parts.titleCaption;
  if (parts.junctionShown)
    name = parts.junctionTitle;
  return name;
}

} // namespace tarvek
