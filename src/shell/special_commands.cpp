// The Special menu and its builders, the multi-layer graphene command and the part submenu.
#include "shell/special_commands.h"

#include "formats/crc32.h"
#include "formats/structure_readers.h"
#include "model/bond_search.h"
#include "tools/mwnt_definition.h"
#include "model/tube_builder.h"
#include "platform/run_command.h"
#include "platform/save_dialog.h"
#include "platform/utilities.h"
#include "runtime/file_util.h"
#include "runtime/int_convert.h"
#include "runtime/number_parse.h"
#include "runtime/runtime_error.h"
#include "scene/scene_object.h"
#include "shell/atom_colour_dialog.h"
#include "shell/colour_ramp.h"
#include "shell/file_commands.h"
#include "shell/command_context.h"
#include "shell/shown_structure.h"
#include "shell/special_menu.h"
#include "shell/type_list.h"
#include "shell/status_bar.h"
#include "shell/parameter_panel.h"
#include "shell/startup.h"
#include "shell/user_settings.h"
#include "model/display_settings.h"
#include "model/model.h"
#include "platform/platform.h"
#include "scene/gl_host.h"
#include "shell/junction_command.h"
#include "shell/multilayer_graphene.h"
#include "shell/tools_menu.h"
#include "shell/tool_commands.h"
#include "tools/builder_dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace tarvek {

namespace {

// A capped tube preset and its cap code.
struct CapPreset {
  const char* caption;
  std::int16_t code;
};
// The cap codes join n and m, so "(10,10)" gives 1010 and "(19,0)" gives 190. The capped-tube
// submenu indexes this table by its action index.
const CapPreset kCapPresets[] = {
    {"Capped (9,0) Tube", 90},     {"Capped (5,5) Tube", 55},    {"Capped (6,6) Tube", 66},
    {"Capped (10,0) Tube", 100},   {"Capped (10,10) Tube", 1010}, {"Capped (11,11) Tube", 1111},
    {"Capped (16,16) Tube", 1616}, {"Capped (19,0) Tube", 190},  {"Capped (28,0) Tube", 280}};

const char* const kGrapheneTitle = "Multi-Layer Graphene";
const char* const kPleaseWait = "Please wait ...";

// Above this many estimated atoms a stack goes to a file, not to the view.
constexpr double kDisplayLimit = 20000.0;

// The element colours (index atomic number - 1, red, green, blue) that the
// first three parts of the library always show in.
struct PartColour {
  std::int16_t element;
  std::uint32_t red, green, blue;
};
// Painted for parts 0 and 1. Part 1 also gets kSiliconColour.
const PartColour kOrganicColours[] = {{0, 255, 255, 255}, {5, 103, 103, 103}, {6, 135, 135, 240},
                                      {7, 255, 0, 0},     {15, 255, 229, 82}, {14, 255, 142, 17}};
const PartColour kSiliconColour = {13, 133, 158, 158};
// Painted for part 2 only.
const PartColour kFluorineColours[] = {{0, 255, 255, 255}, {5, 103, 103, 103}, {6, 0, 0, 255},
                                       {7, 255, 0, 0},     {8, 255, 255, 0},   {13, 255, 0, 0},
                                       {15, 255, 255, 0}};

// Puts the bond colour of the Preferences back however a builder ends.
class BondColourGuard {
public:
  // Restores the bond colour at scope end, including when buildTubes throws out of a loop that
  // changed it for each wall.
  explicit BondColourGuard(std::uint32_t& colour) : m_colour(colour), m_saved(colour) {}
  ~BondColourGuard() { m_colour = m_saved; }
  BondColourGuard(const BondColourGuard&) = delete;
  BondColourGuard& operator=(const BondColourGuard&) = delete;
  std::uint32_t saved() const { return m_saved; }

private:
  std::uint32_t& m_colour;
  std::uint32_t m_saved;
};

} // namespace

SpecialCommands::SpecialCommands(CommandContext& context, MainWindowServices& services, QMenuBar& bar,
                                 QMenu& toolsMenu, QWidget& window, std::string junctionAddress,
                                 std::string programFolder)
    : QObject(&window), m_context(context), m_services(services), m_window(window),
      m_programFolder(std::move(programFolder))
{
  // Both are set before the menus are built, because the menu commands call them.
  capChooser = [this] { return showCapsDialog(); };
  handOver = [this](bool noFill) { m_context.setData(noFill); };
  buildSpecialMenu(bar, std::move(junctionAddress));
  addGrapheneItem(toolsMenu);
}

void SpecialCommands::buildSpecialMenu(QMenuBar& menuBar, std::string junctionAddress)
{
  QMenuBar* bar = &menuBar;
  QAction* help = nullptr;
  // The last "&Help" entry found wins. With none, help stays null and insertMenu appends the
  // Special menu at the end.
  for (QAction* action : bar->actions()) {
    if (action->text() == QStringLiteral("&Help"))
      help = action;
  }
  specialMenu = new QMenu(QStringLiteral("&Special"), bar);
  bar->insertMenu(help, specialMenu);
  // Stores each action at its item's place in specialActions and wraps the command in runCommand.
  const auto add = [this](SpecialItem item, std::function<void()> run) {
    QAction*& action = specialActions[placeOf(item)];
    action = specialMenu->addAction(QString::fromLatin1(specialMenuEntry(item).caption), this,
                                    [this, run = std::move(run)] { runCommand(m_context.platform, run); });
  };
  const auto command = [this](SpecialItem item) { return [this, item] { runSpecialCommand(item); }; };
  add(SpecialItem::TubeBundle, command(SpecialItem::TubeBundle));
  cappedTubeMenu = specialMenu->addMenu(QString::fromLatin1(specialMenuEntry(SpecialItem::CappedTube).caption));
  // The submenu's own action fills the capped tube's place, so specialActions has no gap there.
  specialActions[placeOf(SpecialItem::CappedTube)] = cappedTubeMenu->menuAction();
  for (std::size_t i = 0; i < cappedTubeActions.size(); ++i) {
    const int index = static_cast<int>(i);
    // Preset i is built through buildCappedTube(i), which reads kCapPresets[i].
    cappedTubeActions[i] = cappedTubeMenu->addAction(QString::fromLatin1(kCapPresets[i].caption), this, [this, index] {
      runCommand(m_context.platform, [this, index] { buildCappedTube(index); });
    });
  }
  specialActions[placeOf(SpecialItem::Separator)] = specialMenu->addSeparator();
  add(SpecialItem::BuckyBall, command(SpecialItem::BuckyBall));
  add(SpecialItem::InsertCylinder, command(SpecialItem::InsertCylinder));
  m_junction = new JunctionCommand(m_context, m_window, std::move(junctionAddress), m_programFolder);
  add(SpecialItem::HeteroJunction, [this] { m_junction->buildHeteroJunction(); });
  // The junction item is hidden unless its archive is installed.
  specialActions[placeOf(SpecialItem::HeteroJunction)]->setVisible(m_junction->archiveInstalled());
  add(SpecialItem::CustomWallList, command(SpecialItem::CustomWallList));
}

void SpecialCommands::addGrapheneItem(QMenu& toolsMenu)
{
  grapheneLayersAction =
      addToolItem(toolsMenu, ToolItem::MultiLayerGraphene, QString::fromLatin1(kGrapheneTitle));
  connect(grapheneLayersAction, &QAction::triggered, this, [this] {
    runCommand(m_context.platform, [this] { buildGrapheneLayers(); });
  });
}

void SpecialCommands::selectTypeForBuild(int index)
{
  m_context.shown.selectTypeForBuild(index);
}

void SpecialCommands::runSpecialCommand(SpecialItem item)
{
  Model& model = m_context.model;
  const SpecialMenuEntry& entry = specialMenuEntry(item);
  // A build ends the import shown: choosing it is the user's answer.
  if (item != SpecialItem::InsertCylinder)
    leaveImportForBuild();
  // An entry with a variant sets it before any build runs, so the type's handler builds with it.
  if (entry.variant)
    model.tubeVariant = *entry.variant;
  switch (item) {
  case SpecialItem::TubeBundle:
    buildTubeType();
    break;
  case SpecialItem::BuckyBall:
    selectTypeForBuild(typeEntryOfKind(entry.builds));
    break;
  case SpecialItem::InsertCylinder:
    // Other kinds ignore the command, and the caption stays as it is.
    if (model.structureKind == StructureKind::Tube || model.structureKind == StructureKind::BuckyBall) {
      DisplaySettings& display = m_context.display;
      display.insertFlag = !display.insertFlag;
      m_context.shown.applyPreferences();
      // The caption flips between the remove text and the entry's own caption, following
      // insertFlag.
      specialActions[placeOf(item)]->setText(display.insertFlag ? QStringLiteral("Remove Cylinder/Ball")
                                                                : QString::fromLatin1(entry.caption));
    }
    break;
  case SpecialItem::CustomWallList: {
    std::string text;
    manualMWNT(model, text, m_context.display, m_context.platform.prompts, m_services);
    break;
  }
  // The submenu's presets, the separator and the junction's own command
  // run nothing here.
  case SpecialItem::CappedTube:
  case SpecialItem::Separator:
  case SpecialItem::HeteroJunction:
    break;
  }
}

void SpecialCommands::buildCappedTube(int index)
{
  leaveImportForBuild();
  Model& model = m_context.model;
  // capChooser runs the caps dialog. Its answer becomes capEnds.
  model.capEnds = capChooser();
  model.tubeVariant = *specialMenuEntry(SpecialItem::CappedTube).variant;
  model.capCode = kCapPresets[index].code;
  // The panel shows the tube that is built.
  const std::optional<TubeIndices> indices = capCodeIndices(model.capCode);
  assert(indices);
  m_context.parameters.setChirality(indices->n, indices->m);
  buildTubeType();
}

void SpecialCommands::leaveImportForBuild()
{
  const StructureSource source = m_context.state.shownFrom;
  // Only import modes and the fullerene library are left. Other sources are not changed.
  if (isImportMode(source) || source == StructureSource::FullereneLibrary)
    m_context.shown.leaveImport();
}

void SpecialCommands::buildTubeType()
{
  const int tubeEntry = typeEntryOfKind(StructureKind::Tube);
  // With the tube entry already selected the build runs through calculate directly. Otherwise
  // selecting the entry lets its handler build with the variant kept.
  if (m_context.shown.typeEntry() == tubeEntry)
    m_context.shown.calculate(false);
  else
    selectTypeForBuild(tubeEntry);
}

std::int16_t SpecialCommands::showCapsDialog()
{
  CapChoiceDialog dialog(&m_window);
  // Places the dialog at the view's top-left corner in screen coordinates. capChoice is read
  // however the dialog closed.
  dialog.move(m_context.view.widget()->mapToGlobal(QPoint(0, 0)));
  dialog.exec();
  return dialog.capChoice;
}

std::vector<std::uint32_t> SpecialCommands::passColours(std::int32_t count, bool ramp) const
{
  // Holds count + 1 colours. Index 0 is unused and each wall or tube i reads colours[i]. For
  // example, count 3 gives 4 entries, all the bond colour. A negative count gives one entry.
  std::vector<std::uint32_t> colours(static_cast<std::size_t>(std::max(count, 0)) + 1,
                                     m_context.preferences.bondColor);
  if (ramp) {
    const std::vector<std::uint32_t> steps = makeColourRamp(count);
    // The ramp replaces entries 1 onward. Entry 0 keeps the bond colour.
    std::copy(steps.begin() + 1, steps.end(), colours.begin() + 1);
  }
  return colours;
}

void SpecialCommands::buildWalls(std::int32_t count, bool fromList)
{
  Model& model = m_context.model;
  Preferences& preferences = m_context.preferences;
  MainWindowState& state = m_context.state;
  BondColourGuard guard(preferences.bondColor);
  const std::vector<std::uint32_t> colours = passColours(count, preferences.option(OptionFlag::MultiColouredWalls));
  // A zero protrusion step becomes 4. The change stays in the preferences.
  if (preferences.protrudeDz == 0.0f)
    preferences.protrudeDz = 4.0f;
  std::int16_t n = 0;
  std::int16_t m = 0;
  if (!fromList) {
    n = roundToInt16(m_context.parameters.chiralityN());
    m = roundToInt16(m_context.parameters.chiralityM());
    // An N increment below 1 is set to 2, both in the state and in the panel.
    if (state.wallIncrementN < 1.0f) {
      state.wallIncrementN = 2.0f;
      m_context.parameters.setWallIncrementN(2);
    }
  }
  const auto length = static_cast<float>(m_context.parameters.tubeLength());
  const auto a = static_cast<float>(m_context.parameters.bondLength());
  // Starts at wall 2. The loop never builds wall 1.
  for (std::int32_t i = 2; i <= count; ++i) {
    if (fromList) {
      n = model.mwntIndices[static_cast<std::size_t>(i)][0];
      m = model.mwntIndices[static_cast<std::size_t>(i)][1];
    } else {
      // Each wall steps from the last one. For example, (10,0) with increments 2 and 0 gives
      // (12,0), then (14,0). m is then capped at n.
      n = roundToInt16(n + static_cast<double>(state.wallIncrementN));
      m = roundToInt16(m + static_cast<double>(state.wallIncrementM));
      m = std::min(m, n);
    }
    // buildTubes bonds each wall itself.
    buildTubes(model, n, m, length, a, m_context.platform.prompts, m_context.platform.abort);
    preferences.bondColor = colours[static_cast<std::size_t>(i)];
    // With ProtrudingWalls, wall i sits at -(i-1) times the step. For example, a step of 4 puts
    // wall 3 at -8. Otherwise every wall sits at z = 0.
    const double back = -(i - 1) * static_cast<double>(preferences.protrudeDz);
    model.placementZ = preferences.option(OptionFlag::ProtrudingWalls) ? static_cast<float>(back) : 0.0f;
    // Every wall is handed over with noFill true, the last one included.
    handOver(true);
  }
}

void SpecialCommands::buildMultiWallTube()
{
  buildWalls(m_context.state.wallCount, false);
}

void SpecialCommands::buildCustomMultiWall()
{
  const Model& model = m_context.model;
  // Row 0 is excluded from the listed count. Taking the smaller of the two keeps mwntIndices[i]
  // within the list.
  const auto listed = static_cast<std::int32_t>(model.mwntIndices.size()) - 1;
  buildWalls(std::min<std::int32_t>(model.mwntCount, listed), true);
}

void SpecialCommands::buildStackedCones()
{
  Model& model = m_context.model;
  Preferences& preferences = m_context.preferences;
  const std::int32_t count = m_context.state.wallCount;
  BondColourGuard guard(preferences.bondColor);
  const std::vector<std::uint32_t> colours = passColours(count, preferences.option(OptionFlag::MultiColouredWalls));
  for (std::int32_t i = 2; i <= count; ++i) {
    preferences.bondColor = colours[static_cast<std::size_t>(i)];
    model.placementX = model.placementY = 0.0f;
    const double step = m_context.state.wallIncrementN;
    // Cone i sits at (i-1) times the N increment. For example, count 3 with step 5 gives z = 5 and
    // z = 10. Only the last cone is handed over with noFill false.
    model.placementZ = static_cast<float>((i - 1) * step);
    handOver(i < count);
  }
}

void SpecialCommands::makeTubeBundle()
{
  Model& model = m_context.model;
  Preferences& preferences = m_context.preferences;
  const std::optional<std::string> answer =
      m_context.platform.prompts.input("Enter tube separation in [A]  (0-10)", "Tube Bundle", "1");
  std::string text = answer.value_or("");
  std::replace(text.begin(), text.end(), ',', '.');
  // Cancel, empty text or text that is no number reads as 0 here.
  auto s = static_cast<float>(leadingNumberOrZero(text));
  if (s == 0.0f) {
    // A zero separation sets the multi-wall variant and places no tubes.
    model.tubeVariant = TubeVariant::MultiWall;
    return;
  }
  BondColourGuard guard(preferences.bondColor);
  std::vector<std::uint32_t> colours = passColours(6, preferences.option(OptionFlag::MultiColouredBundle));
  // Values outside 0..10, or not finite, fall back to 1. For example, "15" and "-2" both become 1.
  if (s > 10.0f || s < 0.0f || !std::isfinite(s))
    s = 1.0f;
  // The six centres form a hexagon at distance d around the origin. For example, a diameter of 10
  // with separation 1 gives d = 11, h = 5.5 and hk ≈ 9.53.
  const float d = model.lastTubeDiameter + s;
  const float h = d / 2.0f;
  const auto hk = static_cast<float>(h * std::sqrt(3.0));
  const std::array<std::array<float, 2>, 6> offsets{{{d, 0.0f}, {-d, 0.0f}, {-h, -hk}, {h, -hk},
                                                     {h, hk}, {-h, hk}}};
  for (std::size_t t = 0; t < offsets.size(); ++t) {
    model.placementX = offsets[t][0];
    model.placementY = offsets[t][1];
    model.placementZ = 0.0f;
    preferences.bondColor = colours[t + 1];
    // Tube t takes colours[t + 1]. Only the sixth tube is handed over with noFill false.
    handOver(t + 1 < offsets.size());
  }
}

void SpecialCommands::buildGrapheneLayers()
{
  Model& model = m_context.model;
  Prompts& prompts = m_context.platform.prompts;
  EventPump& pump = m_context.platform.pump;
  GrapheneLayers layers;
  {
    GrapheneLayersDialog dialog(&m_window);
    dialog.exec();
    // A cancelled dialog ends the command quietly. A read error is thrown as a RuntimeError.
    if (dialog.okPressed == 0)
      return;
    if (!dialog.readError.empty())
      throw RuntimeError(dialog.readError);
    layers = {dialog.layerWidth,    dialog.layerHeight,   dialog.layerCount,
              dialog.layerDistance, float(dialog.graphiteShift), dialog.layerRotation};
  }
  checkGrapheneLayers(layers);
  m_context.parameters.checkFields();
  // The sheet entry is chosen before resetImportMode, and structureKind is set explicitly
  // afterwards.
  m_context.shown.chooseType(typeEntryOfKind(StructureKind::TubeSheet));
  // A part or import shown over the selected sheet would otherwise keep the
  // view and take the bonds.
  m_context.shown.resetImportMode();
  model.structureKind = StructureKind::TubeSheet;
  const float a = model.bondLength;

  // The layer count times the estimate for one layer decides the route. For example, 3 layers of
  // 8000 atoms gives 24000, which is over the 20000 limit, so the stack goes to a file.
  if (static_cast<double>(layers.layers) * estimatedLayerAtoms(layers) > kDisplayLimit) {
    // The name uses rounded sizes: 50, 50 and 3 give "MultiLayer_50x50x3 layers.txt".
    const std::string path = m_context.startup.exportFolder + "MultiLayer_" +
                             std::to_string(roundToInt16(layers.width)) + "x" +
                             std::to_string(roundToInt16(layers.height)) + "x" +
                             std::to_string(roundToInt16(layers.layers)) + " layers.txt";
    const bool proceed = prompts.yesNo("Too many atoms for display.\r\nData will be written directly to a "
                                       "file.\r\n\r\nDo you wish to proceed?",
                                       kGrapheneTitle, MessageIcon::Question);
    // The overwrite question is asked only after a yes. Declining it shows "not saved". A no to
    // the first question shows nothing.
    const bool write = proceed && confirmOverwrite(path, prompts);
    if (proceed && !write)
      m_context.status.showNotSaved();
    if (write) {
      m_context.shown.setTitle(kPleaseWait);
      pump.pumpEvents();
      std::optional<std::int64_t> written;
      std::string failure;
      {
        WaitCursor wait(prompts);
        // The RuntimeError is caught inside this scope, so the wait cursor ends and the title is
        // restored before the message is shown.
        try {
          written = writeMultiLayerGraphene(layers, a, path, m_context.platform.abort,
                                            m_context.preferences.option(OptionFlag::LfLineEnds));
        } catch (const RuntimeError& error) {
          failure = error.what();
        }
      }
      m_context.shown.setTitle(kGrapheneTitle);
      pump.pumpEvents();
      if (!failure.empty())
        prompts.message(failure, kGrapheneTitle, MessageIcon::Exclamation);
      else if (written) {
        m_context.status.showSaved(path);
        prompts.message(std::to_string(*written) + " atom positions were saved to file:\r\n\r\n" +
                            path,
                        kGrapheneTitle, MessageIcon::Information);
      }
    }
    // Whether or not the file was written, the view then shows a 40 × 40 stack of two layers.
    layers.width = 40.0f;
    layers.height = 40.0f;
    layers.layers = 2.0f;
  }

  WaitCursor wait(prompts);
  m_context.shown.setTitle(kPleaseWait);
  pump.pumpEvents();
  // The single layer is built in the Work set, then stacked into the Sheet set.
  buildGrapheneLayer(model.atomSet(AtomSetId::Work), layers, a);
  stackGrapheneLayers(model.atomSet(AtomSetId::Work), model.atomSet(AtomSetId::Sheet), layers, a);
  // Stacks of 3000 or more sheet atoms are shown without bonds.
  if (model.sheetCount >= 3000)
    model.bondCount = 0;
  else
    createBonds(model, 0.0f, 0.0f, prompts, m_context.platform.abort);

  m_context.showAfresh();
  m_context.shown.setTitle(kPleaseWait);
  pump.pumpEvents();
  m_context.status.showMessage({});
  // Switches to orthographic projection only when it is not already on.
  if (!m_context.display.orthoProjection) {
    m_context.shown.toggleProjection();
    pump.pumpEvents();
  }
  m_context.seams.fillXyzList(0);
  pump.pumpEvents();
  m_context.shown.setTitle(kGrapheneTitle);
  pump.pumpEvents();
}

void SpecialCommands::buildPartLibraryMenu(QMenu& importMenu)
{
  partLibraryMenu = importMenu.addMenu(QStringLiteral("Import IMM PDB"));
  m_parts = vetPartLibrary(m_programFolder, Crc32{});
  partLibraryMenu->menuAction()->setVisible(m_parts.shown);
  if (!m_parts.shown)
    return;
  // Sized recordCount + 2 so that each action's index is its record's index. The separator goes at
  // recordCount and "Edit Colors" at recordCount + 1. Records without an item stay null.
  partLibraryActions.assign(static_cast<std::size_t>(m_parts.recordCount) + 2, nullptr);
  const auto add = [this](int index, const QString& caption) {
    QAction* item = partLibraryMenu->addAction(caption, this, [this, index] {
      runCommand(m_context.platform, [this, index] { importLibraryPart(index); });
    });
    item->setData(index);
    partLibraryActions[static_cast<std::size_t>(index)] = item;
  };
  for (const PartItem& part : m_parts.items)
    add(part.index, QString::fromStdString(part.caption));
  QAction* separator = partLibraryMenu->addSeparator();
  separator->setData(m_parts.recordCount);
  partLibraryActions[static_cast<std::size_t>(m_parts.recordCount)] = separator;
  add(m_parts.recordCount + 1, QStringLiteral("Edit Colors"));
}

void SpecialCommands::importLibraryPart(int index)
{
  // The colour dialog is created on its first use and kept for later ones. The window is its
  // parent.
  if (index == m_parts.recordCount + 1) {
    if (m_colourDialog == nullptr)
      m_colourDialog = new AtomColourDialog(m_context, &m_window);
    m_colourDialog->exec();
    return;
  }
  const auto part = std::find_if(m_parts.items.begin(), m_parts.items.end(),
                                 [index](const PartItem& item) { return item.index == index; });
  // The file is checked again at click time. If it has gone or is empty, nothing happens.
  if (part == m_parts.items.end() || !isNonEmptyFile(part->path))
    return;
  showPart(*part);
}

void SpecialCommands::showPart(const PartItem& part)
{
  Model& model = m_context.model;
  MainWindowState& state = m_context.state;
  Scene& scene = m_context.scene;
  const ImportedStructure read = importPDB(model, part.path, scene, m_context.random);
  const auto paint = [&scene](const PartColour& c) {
    scene.setAtomColor(c.element, packColor(c.red, c.green, c.blue));
  };
  // The fixed colours are painted after the import and depend only on the part's index. Other
  // parts keep the colours the import set.
  if (part.index == 0 || part.index == 1) {
    for (const PartColour& c : kOrganicColours)
      paint(c);
    if (part.index == 1)
      paint(kSiliconColour);
  } else if (part.index == 2) {
    for (const PartColour& c : kFluorineColours)
      paint(c);
  }
  state.importedElements = read.elements;
  state.importedTitle = read.title;
  // The source is set before showLoaded, as showLoaded expects. partFile and captionOverride are
  // also set beforehand, so the title can name the part.
  m_context.shown.setSource(StructureSource::StructurePart);
  state.partFile = part.path;
  state.captionOverride = part.caption + " (IMM)";
  m_context.shown.showLoaded();
  m_context.status.showMessage({});
  m_context.platform.pump.pumpEvents();
  // The status bar is cleared and events pumped before the list is filled. Only then is the part's
  // path shown.
  m_context.seams.fillXyzList(0);
  m_context.status.showMessage(part.path);
}

} // namespace tarvek
