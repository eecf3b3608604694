// Turning structure parts into scene records, scene file lines and display lists.
#include "model/colour_helpers.h"
#include "model/display_settings.h"
#include "model/model.h"
#include "platform/abort.h"
#include "runtime/file_util.h"
#include "runtime/math_util.h"
#include "runtime/ordered_blocks.h"
#include "runtime/usable_processors.h"
#include "runtime/work_team.h"
#include "scene/gl_api.h"
#include "scene/scene_files.h"
#include "scene/scene_object.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace tarvek {
namespace {

// Colour parts of red + 256 green + 65536 blue.
std::array<std::uint8_t, 3> parts(std::uint32_t colour)
{
  // Each channel is one byte of the packed value: 0x00FF8040 gives red 64, green 128 and blue 255,
  // and bits above the 24th are dropped.
  return {static_cast<std::uint8_t>(colour & 0xFF), static_cast<std::uint8_t>((colour >> 8) & 0xFF),
          static_cast<std::uint8_t>((colour >> 16) & 0xFF)};
}

// Keeps colour arithmetic within a byte, so 300 becomes 255 and -5 becomes 0 instead of wrapping
// when cast.
std::uint8_t clampChannel(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

bool isSheetKind(StructureKind kind) { return usesSheetSet(kind); }

// Known kinds split in two: those using the sheet arrays and those using the atom arrays. An
// unknown kind is neither, and setAtomData then makes no spheres for it.
bool isAtomSetKind(StructureKind kind) { return isKnownKind(kind) && !usesSheetSet(kind); }

// Bounds an element number to the radius and colour tables indexed below; 0 and 120 are both
// accepted.
bool validElement(std::int32_t element) { return element >= 0 && element <= 120; }

// Below this many bonds the records are made on the calling thread alone:
// starting threads would cost more than it saves.
constexpr std::size_t kBondsOnOneThread = std::size_t{1} << 16;
// Upper bound on the work team's size, even when more processors are usable.
constexpr unsigned kMostCompileThreads = 8;

// Appends the scene-file lines of items first .. last - 1, line(i, block)
// appending each to its block, made in blocks on worker threads and handed
// on in order: formatting the numbers is most of a large structure's
// compile, the records the rest.
template <typename Line>
void appendLines(SceneFileAppender& out, std::int32_t first, std::int32_t last, const Line& line)
{
  // An empty or reversed range appends nothing.
  if (last <= first)
    return;
  // With 16384 lines per block, 40000 items make blocks of 16384, 16384 and 7232 lines, each
  // formatted on its own and passed to the appender in item order.
  constexpr std::size_t kLinesPerBlock = 1 << 14;
  makeInOrder(
      static_cast<std::size_t>(last - first), kLinesPerBlock,
      [&](std::size_t from, std::size_t to, std::string& block) {
        // from and to count from zero, so first is added back to reach the item's own index.
        for (std::size_t k = from; k < to; ++k) {
          line(first + static_cast<std::int32_t>(k), block);
          // Every line, the last of a block included, ends in CR LF, so blocks join with no
          // separator.
          block += "\r\n";
        }
      },
      [&](std::string_view lines) { out.appendLines(lines); });
}

// Builders keep every array as long as its count; a caller that did not
// would have the loops read past the arrays.
void checkArrays(const BigVector<float>& x, const BigVector<float>& y, const BigVector<float>& z,
                 const BigVector<std::int16_t>& type, std::int32_t count, const char* name)
{
  // Arrays may be longer than count; only a negative count or a shorter array is refused, before
  // any loop indexes them.
  const auto n = static_cast<std::size_t>(std::max(count, 0));
  if (count < 0 || x.size() < n || y.size() < n || z.size() < n || type.size() < n) {
    throw SceneError(std::string("The ") + name + " counts " + std::to_string(count)
                     + " atoms but holds fewer.");
  }
}

} // namespace

// Refuses a compile operation while another runs (reached through the event
// pump of its Escape poll) and puts the box back when the operation fails.
class Scene::CompileGuard {
public:
  // The box is copied before any work so a failed compile can put back the exact box it started
  // with.
  explicit CompileGuard(Scene& scene) : m_scene(scene), m_box(scene.m_box)
  {
    // The flag belongs to the compile already running, whose own guard clears it; this throw
    // leaves it alone.
    if (scene.m_compiling)
      throw SceneError("The scene is still being built; nothing was changed.");
    scene.m_compiling = true;
  }
  // Runs on normal exit and on exceptions alike, so a throw after construction never leaves the
  // flag set.
  ~CompileGuard()
  {
    m_scene.m_compiling = false;
    if (!m_done)
      m_scene.m_box = m_box;
  }
  // Copying would let two guards clear the same flag and restore the box twice.
  CompileGuard(const CompileGuard&) = delete;
  CompileGuard& operator=(const CompileGuard&) = delete;

  // Success: the box is measured again on its next use.
  void done()
  {
    // After done, the destructor keeps the box as the operation left it instead of restoring the
    // copy.
    m_done = true;
    m_scene.m_box.valid = false;
  }

private:
  Scene& m_scene;
  Box m_box;
  bool m_done = false;
};

void Scene::clearScene()
{
  // done comes last, so a throw while deleting the files or releasing buffers leaves the old box
  // in place.
  CompileGuard guard(*this);
  deleteFile(m_atomFilePath);
  deleteFile(m_bondFilePath);
  m_fileExtremes = {};
  {
    GlContextGuard context(m_context);
    // GL buffers are released only when the context can be made current, newest list first; the
    // lists leave m_lists either way.
    if (context.current()) {
      for (auto list = m_lists.rbegin(); list != m_lists.rend(); ++list)
        releaseRecord(list->buffers, m_gl);
    }
  }
  m_lists.clear();
  // What skipping cost or saved belongs to the lists just cleared.
  m_hiddenShapePolicy.reset();
  // Reach starts over from zero; addList grows it again with each new list.
  m_frameRadius = 0.0f;
  // The pose stays: a rebuild of the same structure (new sizes, bonds or
  // parts) is seen as before, its reach measured again over the new lists.
  m_frame.forget();
  // Inserted fill objects belong to the cleared structure, so the table counts from zero again.
  m_fillCount = 0;
  drawnBondCount = 0;
  drawnAtomCount = 0;
  guard.done();
}

void Scene::readAtomFileExtremes()
{
  FileExtremes& seen = m_fileExtremes;
  std::error_code error;
  // The error_code overload keeps a missing file from throwing here.
  const std::uintmax_t size = std::filesystem::file_size(m_atomFilePath, error);
  // A file made afresh (or gone, which the reader reports) is read whole.
  if (error || size < seen.bytes)
    seen = {};
  // The reader resumes after the bytes and lines already seen, so repeated calls on a growing file
  // read only what was appended.
  SceneFileReader reader(m_atomFilePath, seen.bytes, seen.lines);
  // Extremes gather in a copy; a read error throws before seen changes, keeping the last complete
  // scan's values.
  FileExtremes next = seen;
  SceneFields fields;
  // Only the first three fields of each line, its coordinates, are used.
  while (reader.next(fields)) {
    const std::array<float, 3> p{static_cast<float>(reader.value(fields, 0)),
                                 static_cast<float>(reader.value(fields, 1)),
                                 static_cast<float>(reader.value(fields, 2))};
    for (std::size_t a = 0; a < 3; ++a) {
      next.lo[a] = std::min(next.lo[a], p[a]);
      next.hi[a] = std::max(next.hi[a], p[a]);
    }
  }
  if (!reader.status())
    throw SceneError(reader.status().error());
  // Storing the size taken before reading lets the next call tell an appended file (larger) from a
  // fresh one (smaller).
  next.bytes = size;
  next.lines = reader.lineNumber();
  seen = next;
}

void Scene::computeBox()
{
  // Measures only when the box is marked invalid, so several calls between compiles measure once.
  if (!m_box.valid)
    measureBox();
}

void Scene::measureBox()
{
  // Sentinels any real coordinate replaces; with no points at all, lo 99999 and hi -99999 give
  // centre 0 and size 199998 on each axis.
  std::array<float, 3> lo{99999.0f, 99999.0f, 99999.0f};
  std::array<float, 3> hi{-99999.0f, -99999.0f, -99999.0f};
  auto take = [&](float x, float y, float z) {
    const std::array<float, 3> p{x, y, z};
    for (std::size_t a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], p[a]);
      hi[a] = std::max(hi[a], p[a]);
    }
  };

  const Model& m = m_model;
  // With fewer than two lists, or for a bundle, the model's current arrays are measured directly.
  if (atomListCount() < 2 || m.tubeVariant == TubeVariant::Bundle) {
    if (isSheetKind(m.structureKind)) {
      checkArrays(m.sheetX, m.sheetY, m.sheetZ, m.sheetType, m.sheetCount, "sheet set");
      for (std::int32_t i = 0; i < m.sheetCount; ++i)
        take(m.sheetX[i], m.sheetY[i], m.sheetZ[i]);
    } else {
      checkArrays(m.atomX, m.atomY, m.atomZ, m.atomType, m.atomCount, "atom set");
      for (std::int32_t i = 0; i < m.atomCount; ++i)
        take(m.atomX[i], m.atomY[i], m.atomZ[i]);
    }
  } else {
    // Earlier parts of the structure (bundle walls, multi-wall tubes) live
    // only in the scene atom file.
    readAtomFileExtremes();
    lo = m_fileExtremes.lo;
    hi = m_fileExtremes.hi;
  }

  for (std::size_t a = 0; a < 3; ++a) {
    m_box.range[a] = {lo[a], hi[a]};
    // Centre is the midpoint of the range: -2 to 6 gives size 8 and centre 2.
    m_box.centre[a] = (hi[a] - lo[a]) / 2.0f + lo[a];
    m_box.size[a] = std::fabs(hi[a] - lo[a]);
  }
  m_box.valid = true;
}

std::uint32_t Scene::heightColour(float v) const
{
  // Height runs along y for sheets and along z otherwise, the same axis setBondData uses.
  const std::size_t axis = isSheetKind(m_model.structureKind) ? 1 : 2;
  const float lo = m_box.range[axis][0];
  const float extent = m_box.range[axis][1] - lo;
  double hue = 0.0;
  // A flat scene has no height to spread; placed parts may lie outside the
  // measured box, hence the clamp.
  if (extent != 0.0f)
    hue = std::clamp(std::nearbyint(static_cast<double>(v - lo) * 239.0 / extent), 0.0, 239.0);
  // Example: lo 0, extent 10, v 5 gives 5 × 239 / 10 = 119.5, which nearbyint rounds to 120 under
  // the default rounding; that hue is converted with saturation 239 and brightness 160.
  const RGBParts rgb = hsbToRgb(static_cast<std::int16_t>(hue), 239, 160);
  // The converted channels are clamped to bytes before packing.
  return packColor(clampChannel(rgb.red), clampChannel(rgb.green), clampChannel(rgb.blue));
}

void Scene::atomStyle(AtomStyle& style, std::int16_t type, bool atomSet) const
{
  // Starts from the style passed in, so a type other than 1 to 3 keeps the previous call's colour,
  // element and radius; setAtomData reuses one style across its loop.
  const Preferences& p = m_preferences;
  std::uint32_t colour = style.colour;
  std::int32_t element = style.element;
  float radius = style.radius;
  auto pick = [&](std::uint32_t c, std::int32_t e) {
    // An element outside the tables is treated like an untyped atom.
    if (validElement(e)) {
      colour = c;
      element = e;
    }
  };
  switch (type) {
  case 1:
    pick(p.site1Color, m_model.siteElement1);
    break;
  case 2:
    pick(p.site2Color, m_model.siteElement2);
    break;
  case 3:
    pick(p.carbonColor, 6);
    break;
  default:
    break;
  }
  // Radius is the held element's covalent radius times the display scale.
  if (validElement(element))
    radius = m_display.atomRadiusScale * m_model.covalentRadius[static_cast<std::size_t>(element)];
  if (atomSet) {
    // Multi-wall tubes and bundles draw their atoms in the bond colour, overriding the type
    // colour.
    if (m_model.tubeVariant == TubeVariant::MultiWall || m_model.tubeVariant == TubeVariant::Bundle)
      colour = p.bondColor;
    if (m_model.partsFlag) {
      // With partsFlag the type indexes the tables directly: type 7 uses m_elementColor[6] and
      // m_elementRadius[6], while type 0 or below, or above 121, falls back to the style passed
      // in.
      const std::int32_t index = type - 1;
      if (validElement(index)) {
        colour = m_elementColor[static_cast<std::size_t>(index)];
        radius = m_display.atomRadiusScale * m_elementRadius[static_cast<std::size_t>(index)];
      } else {
        colour = style.colour;
        radius = style.radius;
      }
    }
  }
  // Written back whole, so the next call starts from this atom's values.
  style = {colour, element, radius};
}

void Scene::insertedFillObject(std::array<FillRecord, 21>& table, std::int16_t& count) const
{
  // Nothing is queued unless inserting is enabled in the display settings.
  if (!m_display.insertFlag)
    return;
  const Model& m = m_model;
  FillRecord f;
  // The object takes the background colour.
  f.colour = static_cast<std::int32_t>(m_preferences.backgroundColor);
  if (m.structureKind == StructureKind::Tube) {
    f.x1 = f.x2 = m.placementX;
    f.y1 = f.y2 = m.placementY;
    f.z1 = m.placementZ;
    f.z2 = m.placementZ + m.tubeLength;
    // 0.1 narrower than the last tube, running along z from the placement for the tube's length.
    f.radius = static_cast<float>(static_cast<double>(m.lastTubeRadius) - 0.1);
    f.kind = FillKind::Cylinder;
  } else if (m.structureKind == StructureKind::BuckyBall) {
    // No position is set for a ball; setFillData draws it at the scene centre.
    f.radius = 3.4f;
    f.kind = FillKind::Ball;
  } else {
    return;
  }
  // Once 20 are held, a further object only overwrites the spare slot.
  table[static_cast<std::size_t>(count)] = f;
  // A count of 19 becomes 20; at 20 it stays 20, so slot 20, the 21st, takes each later object.
  count = static_cast<std::int16_t>(std::min(count + 1, 20));
}

void Scene::drawCylinder(BigVector<CylinderRecord>& cylinders, const V3& p1, const V3& p2, float radius,
                        const std::array<std::uint8_t, 3>& rgb) const
{
  CylinderRecord record;
  // Cylinders with coinciding ends are dropped by cylinderRecord instead of being pushed.
  if (cylinderRecord(record, p1, p2, radius, rgb))
    cylinders.push_back(record);
}

bool Scene::cylinderRecord(CylinderRecord& out, const V3& p1, const V3& p2, float radius,
                           const std::array<std::uint8_t, 3>& rgb) const
{
  // Coinciding ends give no axis, so no record is made and false tells the caller to skip it.
  if (pointDistance(p1[0], p1[1], p1[2], p2[0], p2[1], p2[2]) == 0.0f)
    return false;
  const std::array<float, 3>& c = m_box.centre;
  // Ends are stored relative to the box centre, so measureBox must have run before records are
  // made; alpha is always 255.
  out = {{p1[0] - c[0], p1[1] - c[1], p1[2] - c[2]},
         {p2[0] - c[0], p2[1] - c[1], p2[2] - c[2]},
         radius,
         {rgb[0], rgb[1], rgb[2], 255}};
  return true;
}

void Scene::checkBudget(std::size_t spheres, std::size_t cylinders) const
{
  std::size_t held = 0;
  // Every list already held counts, since new lists add to them rather than replacing them.
  for (const SceneList& list : m_lists)
    held += list.record.bytes();
  // Summed in double so large counts times record sizes cannot wrap a size_t.
  const double wanted = static_cast<double>(held) + static_cast<double>(spheres) * sizeof(SphereRecord)
                        + static_cast<double>(cylinders) * sizeof(CylinderRecord);
  if (wanted <= static_cast<double>(kGlMemoryBudget))
    return;
  // Rounded to whole mebibytes for the message.
  const auto megabytes = [](double bytes) { return std::to_string(std::llround(bytes / (1 << 20))); };
  throw SceneError("The view would need " + megabytes(wanted) + " MB of graphics memory for this structure's "
                   "atoms and bonds, more than its limit of " + megabytes(static_cast<double>(kGlMemoryBudget))
                   + " MB (2 GB). Nothing was drawn.");
}

void Scene::checkBonds(std::int32_t setCount) const
{
  const Model& m = m_model;
  const auto n = static_cast<std::size_t>(std::max(m.bondCount, 0));
  // As in checkArrays, a negative count or shorter arrays are refused before any indexing.
  if (m.bondCount < 0 || m.bondAtom1.size() < n || m.bondAtom2.size() < n)
    throw SceneError("The bond list counts " + std::to_string(m.bondCount) + " bonds but holds fewer.");
  for (std::size_t i = 0; i < n; ++i) {
    // Both ends of every bond must index the chosen array, since the bond loops read coordinates
    // through them with no further check.
    for (const std::int32_t atom : {m.bondAtom1[i], m.bondAtom2[i]}) {
      if (atom < 0 || atom >= setCount) {
        throw SceneError("Bond " + std::to_string(i) + " refers to atom " + std::to_string(atom)
                         + ", but the structure has " + std::to_string(setCount) + " atoms.");
      }
    }
  }
}

void Scene::setAtomData()
{
  {
    CompileGuard guard(*this);
    const Model& m = m_model;
    const DisplaySettings& d = m_display;
    // A stale Escape from an earlier operation would otherwise stop this compile at its first
    // atom.
    m_abort.clearEscape();
    // Budget is checked before the file or lists change, so a refusal leaves the scene as it was.
    if (isSheetKind(m.structureKind))
      checkBudget(static_cast<std::size_t>(std::max(m.sheetCount, 0)), 0);
    else if (isAtomSetKind(m.structureKind))
      checkBudget(static_cast<std::size_t>(std::max(m.atomCount, 0)), 0);
    // Measured afresh here; the sphere coordinates below are relative to this centre.
    measureBox();
    const std::array<float, 3> c = m_box.centre;

    SceneRecord record;
    record.kind = ListKind::Atoms;
    SceneFileAppender out(m_atomFilePath);
    // Items handled before Escape stopped the loop, the one during which it was pressed included;
    // records and file lines both cover this prefix.
    std::int32_t counted = 0;
    AtomStyle style;
    auto rgba = [](std::uint32_t colour) {
      const auto p = parts(colour);
      return std::array<std::uint8_t, 4>{p[0], p[1], p[2], 255};
    };
    if (isSheetKind(m.structureKind)) {
      checkArrays(m.sheetX, m.sheetY, m.sheetZ, m.sheetType, m.sheetCount, "sheet set");
      record.spheres.reserve(static_cast<std::size_t>(m.sheetCount));
      for (std::int32_t i = 0; i < m.sheetCount; ++i) {
        const float x = m.sheetX[i], y = m.sheetY[i], z = m.sheetZ[i];
        const std::int16_t type = m.sheetType[i];
        atomStyle(style, type, false);
        // Sheets are coloured by height along y, other structures along z.
        const std::uint32_t colour = d.rainbowMode ? heightColour(y) : style.colour;
        record.spheres.push_back({{x - c[0], y - c[1], z - c[2]}, style.radius, rgba(colour)});
        ++counted;
        if (m_abort.escapePressed())
          break;
      }
      // File lines take the raw coordinates, without the centring the sphere records get.
      appendLines(out, 0, counted, [&](std::int32_t i, std::string& block) {
        appendSheetLine(block, m.sheetX[i], m.sheetY[i], m.sheetZ[i], m.sheetType[i], i);
      });
    } else if (isAtomSetKind(m.structureKind)) {
      checkArrays(m.atomX, m.atomY, m.atomZ, m.atomType, m.atomCount, "atom set");
      // A virus cage's first twelve atoms are the icosahedron's corners.
      const std::int32_t start = m.structureKind == StructureKind::VirusCage ? 12 : 0;
      // With fewer atoms than start, the count clamps to zero and the loop does not run.
      const auto atoms = static_cast<std::size_t>(std::max(m.atomCount - start, 0));
      record.spheres.reserve(atoms);
      BigVector<std::uint32_t> colours;
      colours.reserve(atoms);
      for (std::int32_t i = start; i < m.atomCount; ++i) {
        const float x = m.atomX[i], y = m.atomY[i], z = m.atomZ[i];
        const std::int16_t type = m.atomType[i];
        atomStyle(style, type, true);
        const std::uint32_t colour = d.rainbowMode ? heightColour(z) : style.colour;
        // Type 0 or below gets no sphere but still a colour and a file line, keeping colours
        // aligned with atom index minus start.
        if (type > 0) {
          record.spheres.push_back({{x - c[0] + m.placementX, y - c[1] + m.placementY, z - c[2] + m.placementZ},
                                    style.radius, rgba(colour)});
        }
        // colours[k] belongs to atom start + k, which the line writer below indexes back.
        colours.push_back(colour);
        ++counted;
        if (m_abort.escapePressed())
          break;
      }
      // Lines cover atoms start through start + counted - 1, the same prefix the loop went
      // through.
      appendLines(out, start, start + counted, [&](std::int32_t i, std::string& block) {
        appendAtomLine(block, m.atomX[i] + m.placementX, m.atomY[i] + m.placementY,
                        m.atomZ[i] + m.placementZ, m.atomType[i], i,
                        static_cast<std::int32_t>(colours[static_cast<std::size_t>(i - start)]));
      });
    }
    out.commit();

    // Any inserted object for this structure is queued for setFillData.
    insertedFillObject(m_fillTable, m_fillCount);
    // Added to, not set: each compile adds its atoms to those of earlier lists.
    drawnAtomCount += counted;
    addList(std::move(record));
    guard.done();
  }
  // Events are pumped only after the guard's scope ends, so a compile reached from the pump is not
  // refused by m_compiling.
  m_events.pumpEvents();
}

void Scene::setBondData()
{
  {
    CompileGuard guard(*this);
    const Model& m = m_model;
    const DisplaySettings& d = m_display;
    m_abort.clearEscape();
    // Budget assumes every bond becomes one record, lines costed at cylinder size.
    checkBudget(0, static_cast<std::size_t>(std::max(m.bondCount, 0)));
    const bool sheet = isSheetKind(m.structureKind);
    if (sheet)
      checkArrays(m.sheetX, m.sheetY, m.sheetZ, m.sheetType, m.sheetCount, "sheet set");
    else
      checkArrays(m.atomX, m.atomY, m.atomZ, m.atomType, m.atomCount, "atom set");
    // Bond ends are checked against the array the ends lambda will read.
    checkBonds(sheet ? m.sheetCount : m.atomCount);
    // When atoms are shown setAtomData has just measured the box; otherwise it is measured here so
    // centring uses current coordinates.
    if (!d.atomsShown)
      measureBox();
    const std::array<float, 3> c = m_box.centre;
    // Line mode needs both more than 2000 bonds and the BondLines option; otherwise bonds are
    // cylinders.
    const bool lineMode = m.bondCount > 2000 && m_preferences.option(OptionFlag::BondLines);

    SceneRecord record;
    record.kind = ListKind::Bonds;
    SceneFileAppender out(m_bondFilePath);
    const std::uint32_t bondColour = m_preferences.bondColor;
    // A width scale of 1 gives radius 0.3.
    const float bondRadius = static_cast<float>(static_cast<double>(d.bondWidthScale) * 0.3);
    // Bonds from cageBondStart on are cage edges, drawn in the cage colour.
    const bool cage = m.structureKind == StructureKind::VirusCage && m.cageBondStart >= 0;
    const std::array<std::uint8_t, 3> cageRgb{clampChannel(m.cageColor[0]), clampChannel(m.cageColor[1]),
                                              clampChannel(m.cageColor[2])};
    const std::size_t heightAxis = sheet ? 1 : 2;
    const auto ends = [&](std::int32_t i, V3& p1, V3& p2) {
      const std::int32_t a = m.bondAtom1[i], b = m.bondAtom2[i];
      if (sheet) {
        p1 = {m.sheetX[a], m.sheetY[a], m.sheetZ[a]};
        p2 = {m.sheetX[b], m.sheetY[b], m.sheetZ[b]};
      } else {
        p1 = {m.atomX[a] + m.placementX, m.atomY[a] + m.placementY, m.atomZ[a] + m.placementZ};
        p2 = {m.atomX[b] + m.placementX, m.atomY[b] + m.placementY, m.atomZ[b] + m.placementZ};
      }
    };
    // Bond i's record, the list it goes to, and the colour its file line
    // names: a cage bond is a thin cylinder in any mode, and a cylinder whose
    // ends coincide is left out.
    enum class Into : std::uint8_t { Nothing, Cylinders, Lines };
    const auto bondRecord = [&](std::int32_t i, CylinderRecord& out, std::uint32_t& lineColour) {
      V3 p1, p2;
      ends(i, p1, p2);
      // In rainbow mode a bond takes the height colour of its midpoint.
      const std::uint32_t colour =
          d.rainbowMode ? heightColour((p1[heightAxis] + p2[heightAxis]) / 2.0f) : bondColour;
      // In line mode the file names the plain bond colour even when the record is rainbow
      // coloured.
      lineColour = lineMode ? bondColour : colour;
      const auto rgb = parts(colour);
      if (cage && i >= m.cageBondStart)
        return cylinderRecord(out, p1, p2, 0.03f, cageRgb) ? Into::Cylinders : Into::Nothing;
      if (lineMode) {
        // Line records are built directly with radius 0, so zero-length bonds still become lines.
        out = {{p1[0] - c[0], p1[1] - c[1], p1[2] - c[2]},
               {p2[0] - c[0], p2[1] - c[1], p2[2] - c[2]},
               0.0f,
               {rgb[0], rgb[1], rgb[2], 255}};
        return Into::Lines;
      }
      return cylinderRecord(out, p1, p2, bondRadius, rgb) ? Into::Cylinders : Into::Nothing;
    };
    // A bond's record depends on it alone, so a work team makes them, each
    // member a run of bonds into its own stretch of the lists, found by
    // counting first. Then Escape is polled once per bond, in order, as a
    // plain loop would, and the records after a stop are cut off.
    const auto bonds = static_cast<std::size_t>(std::max(m.bondCount, 0));
    // Below 65536 bonds the team has one member, so both passes run on this thread.
    WorkTeam team(bonds >= kBondsOnOneThread ? std::min(usableProcessors(), kMostCompileThreads) : 1u);
    const unsigned members = team.size();
    // made[t + 1] holds member t's counts of cylinders and lines; made[0] stays zero, so the sums
    // below give each member's first slots.
    std::vector<std::array<std::size_t, 2>> made(members + 1, {0, 0});
    const auto countRun = [&](unsigned t) {
      CylinderRecord out;
      std::uint32_t lineColour = 0;
      // partStart splits the bonds into consecutive runs: member t takes from its own start up to
      // member t + 1's start.
      for (std::size_t i = team.partStart(bonds, t); i < team.partStart(bonds, t + 1); ++i) {
        const Into into = bondRecord(static_cast<std::int32_t>(i), out, lineColour);
        if (into != Into::Nothing)
          ++made[t + 1][into == Into::Lines ? 1 : 0];
      }
    };
    team.run(countRun);
    // Prefix sums: counts {3,0} and {2,1} for two members become made[1] {3,0} and made[2] {5,1},
    // so member 1 writes cylinders from slot 3 and its line from slot 0, with totals 5 and 1.
    for (unsigned t = 0; t < members; ++t)
      for (std::size_t k = 0; k < 2; ++k)
        made[t + 1][k] += made[t][k];
    record.cylinders.resize(made[members][0]);
    record.lines.resize(made[members][1]);
    // One colour per bond, written at the bond's own index, so members never share a slot.
    BigVector<std::uint32_t> lineColours(bonds);
    // bondRecord gets the same inputs as in the counting pass, so each member makes the records it
    // counted and fills its stretch in bond order.
    team.run([&](unsigned t) {
      std::array<std::size_t, 2> next = made[t];
      CylinderRecord out;
      for (std::size_t i = team.partStart(bonds, t); i < team.partStart(bonds, t + 1); ++i) {
        const Into into = bondRecord(static_cast<std::int32_t>(i), out, lineColours[i]);
        if (into == Into::Cylinders)
          record.cylinders[next[0]++] = out;
        else if (into == Into::Lines)
          record.lines[next[1]++] = out;
      }
    });
    std::int32_t counted = 0;
    // Escape is polled once per bond as a sequential loop would; a press seen at the first poll
    // still keeps one bond.
    while (counted < m.bondCount) {
      ++counted;
      if (m_abort.escapePressed())
        break;
    }
    // Records sit in bond order, so the first counted bonds' records are a prefix; counting those
    // bonds again gives the lengths to cut to.
    if (counted < m.bondCount) {
      std::array<std::size_t, 2> kept{0, 0};
      CylinderRecord out;
      std::uint32_t lineColour = 0;
      for (std::int32_t i = 0; i < counted; ++i) {
        const Into into = bondRecord(i, out, lineColour);
        if (into != Into::Nothing)
          ++kept[into == Into::Lines ? 1 : 0];
      }
      record.cylinders.resize(kept[0]);
      record.lines.resize(kept[1]);
    }
    // File lines stop at counted too, each with the colour stored for its bond.
    appendLines(out, 0, counted, [&](std::int32_t i, std::string& block) {
      V3 p1, p2;
      ends(i, p1, p2);
      const float q1[3]{p1[0], p1[1], p1[2]}, q2[3]{p2[0], p2[1], p2[2]};
      appendBondLine(block, q1, q2, static_cast<std::int32_t>(lineColours[static_cast<std::size_t>(i)]));
    });
    out.commit();

    // With atoms shown, setAtomData has already queued the inserted object.
    if (!d.atomsShown)
      insertedFillObject(m_fillTable, m_fillCount);
    drawnBondCount += counted;
    addList(std::move(record));
    guard.done();
  }
  m_events.pumpEvents();
}

void Scene::setFillData()
{
  {
    CompileGuard guard(*this);
    // An empty table returns before done, so the guard puts back the box unchanged.
    if (m_fillCount == 0)
      return;
    SceneRecord record;
    record.kind = ListKind::Fill;
    // Fill lines are appended to the bond file, after the bond lines.
    SceneFileAppender out(m_bondFilePath);
    for (std::int16_t i = 0; i < m_fillCount; ++i) {
      const FillRecord& f = m_fillTable[static_cast<std::size_t>(i)];
      const auto rgb = parts(static_cast<std::uint32_t>(f.colour));
      if (f.kind == FillKind::Cylinder) {
        // Through drawCylinder, a cylinder with identical ends gets no record, yet its file line
        // is still written.
        drawCylinder(record.cylinders, {f.x1, f.y1, f.z1}, {f.x2, f.y2, f.z2}, f.radius, rgb);
        const float p1[3]{f.x1, f.y1, f.z1}, p2[3]{f.x2, f.y2, f.z2};
        out.append(fillCylinderLine(p1, p2, f.colour, f.radius));
      } else if (f.kind == FillKind::Ball) {
        // At the list's origin: the scene centre.
        record.spheres.push_back({{0.0f, 0.0f, 0.0f}, f.radius, {rgb[0], rgb[1], rgb[2], 255}});
        out.append(fillBallLine(f.radius, f.colour));
      }
    }
    out.commit();
    addList(std::move(record));
    guard.done();
  }
  m_events.pumpEvents();
}

void Scene::addList(SceneRecord record)
{
  // The frame radius only grows, covering every list held until clearScene resets it.
  m_frameRadius = std::max(m_frameRadius, recordRadius(record));
  // Forgetting the frame has its reach measured again to include the new list.
  m_frame.forget();
  ShapeRuns runs = shapeRuns(record);
  // The list is stored before upload, so its record stays in m_lists whether or not the context is
  // current.
  m_lists.push_back({std::move(record), {}, {}, std::move(runs)});
  GlContextGuard context(m_context);
  // Uploads at once only when the context can be made current; otherwise uploadPendingLists can do
  // it later.
  if (context.current())
    uploadRecord(m_lists.back().record, m_gl, m_lists.back().buffers);
}

void Scene::uploadPendingLists()
{
  GlContextGuard context(m_context);
  if (!context.current())
    return;
  for (SceneList& list : m_lists) {
    // Lists marked uploaded or refused are skipped; the others are tried on each call.
    if (!list.buffers.uploaded && !list.buffers.refused)
      uploadRecord(list.record, m_gl, list.buffers);
  }
}

void Scene::dropGlBuffers()
{
  // Resets each list's buffer state with no GL calls, so no current context is needed.
  for (SceneList& list : m_lists)
    list.buffers = {};
}

} // namespace tarvek
