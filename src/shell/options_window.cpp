// The Preferences window's pages: viewer paths, colours, general options and key shortcuts.
#include "shell/options_window.h"

#include "platform/platform.h"
#include "platform/qt_colour.h"
#include "runtime/split.h"
#include "scene/scene_object.h"
#include "shell/atom_colour_dialog.h"
#include "shell/command_context.h"
#include "shell/shown_structure.h"
#include "shell/startup.h"
#include "shell/themed_buttons.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdlib>

namespace tarvek {

namespace {

// Each caption's position is its box's index in optionBoxes, and setOptionBoxes, applyOptions and
// optionBoxClicked cast that index to an OptionFlag. Reordering these captions therefore changes
// which preference a box controls. The order also fixes placement: 0–2 go under "Use White
// Background", 3–4 under "Multi-Colored Bonds", 5 sits beside the dz field, and 6–10 go on the
// General page.
const char* const kOptionBoxCaptions[] = {
    "for PDF Export",
    "for VRML Export",
    "for Copy Image",
    "for Tube Bundle",
    "for MWNT/MWNC",
    "Make protruding MWNT,  dz=",
    "Use plain buttons (applied at next program start)",
    "Export data files with LINUX / UNIX line breaks",
    "Create tubes by number of translational units, not by length in [A]",
    "Create bonds as lines when there are >2000 bonds",
    "Export CIF with ICSD style atom block (e.g. for use with JEMS)"};

QString toQString(const char* text)
{
  // The bytes are read as Latin-1, so every caption must keep to that character set to show as
  // written.
  return QString::fromLatin1(text);
}

// A page holding one captioned frame.
QWidget* framedPage(const char* caption, QLayout* contents)
{
  // The frame is parented to the page and takes ownership of the layout, so deleting the page
  // deletes them all; addTab then reparents the page into the tab widget.
  auto* page = new QWidget;
  auto* frame = new QGroupBox(toQString(caption), page);
  frame->setLayout(contents);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(frame);
  return page;
}

// A flat face of exactly the colour: the style's shaded button face would
// show it lighter at the top and darker at the bottom.
void paintFace(QPushButton* button, std::uint32_t colour)
{
  // name() gives the "#rrggbb" form that the style sheet expects.
  button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid palette(dark); }")
                            .arg(toQColor(colour).name()));
}

} // namespace

std::string keyShortcutText()
{
  // The two empty entries become blank lines: after "Double-Click", two separators with nothing
  // between them and then a third separator leave two empty lines before the mouse lines.
  const char* const lines[] = {"ENTER \t\tCalculate Geometry",
                               "SPACE \t\tReset orientation",
                               "+ / -\t\tZoom In / Out",
                               "Up / Down\tRotate about horizontal screen axis",
                               "Left / Right\tRotate about vertical screen axis",
                               "Shift + Arrow key\tRotate about screen normal",
                               "Ctrl + Arrow key\t90 deg advance about above axes",
                               "Double-Click\tReset orientation",
                               "",
                               "",
                               "Right-Mousebutton-Drag on Left Side of Display :  Rotate",
                               "Right-Mousebutton-Drag on Right Side of Display:  Zooming",
                               "Left-Mousebutton-Drag + Shift Key: Panning"};
  std::string text;
  for (const char* line : lines) {
    // This compares pointers, not text, so only the first entry gets no "\r\n" before it; no
    // separator follows the last line.
    if (line != lines[0])
      text += "\r\n";
    text += line;
  }
  return text;
}

OptionsWindow::OptionsWindow(CommandContext& context, std::function<void()> saveSettings, QWidget* owner)
    : QDialog(owner), m_context(context), m_saveSettings(std::move(saveSettings))
{
  setWindowTitle(QStringLiteral(" Preferences"));
  pages = new QTabWidget(this);
  pages->addTab(viewersPage(), QStringLiteral("Viewers"));
  // colorsPage creates all eleven option boxes, and generalPage places boxes 5–10, so the Colors
  // page must be built before the General page.
  pages->addTab(colorsPage(), QStringLiteral("Colors"));
  pages->addTab(generalPage(), QStringLiteral("General"));
  pages->addTab(shortcutsPage(), QStringLiteral("Shortcuts"));
  pages->setCurrentIndex(0);

  okButton = new QPushButton(QStringLiteral("OK"), this);
  cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  applyButton = new QPushButton(QStringLiteral("Apply"), this);
  // OK stores the controls before closing; closing goes through closeEvent and so normally only
  // hides the window.
  connect(okButton, &QPushButton::clicked, this, [this] {
    applyOptions();
    close();
  });
  // Cancel applies nothing typed into the fields or colours, and the hidden window keeps what was
  // typed. Option boxes are not undone, because optionBoxClicked already wrote them into the
  // preferences when clicked.
  connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
  connect(applyButton, &QPushButton::clicked, this, &OptionsWindow::applyOptions);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (auto* button : {okButton, cancelButton, applyButton})
    buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages);
  layout->addLayout(buttons);

  if (m_context.startup.styledButtons)
    enableButtonHover(this);
  // The window is sized to its contents before it is centred. For example, a 400-pixel-wide window
  // on a 1920-pixel screen starting at x 0 is placed at x 760.
  adjustSize();
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
}

QWidget* OptionsWindow::viewersPage()
{
  const char* const labels[] = {"*.MOL", "*.PDB", "*.CIF", "*.VRML"};
  auto* grid = new QGridLayout;
  for (int i = 0; i < 4; ++i) {
    // Index i follows viewerPaths and ViewerKind: MOL, PDB, CIF, VRML. The lambda captures i by
    // value, so each "..." button fills its own field.
    viewerPathFields[i] = new QLineEdit;
    browseButtons[i] = new QPushButton(QStringLiteral("..."));
    grid->addWidget(new QLabel(toQString(labels[i])), i, 0);
    grid->addWidget(viewerPathFields[i], i, 1);
    grid->addWidget(browseButtons[i], i, 2);
    connect(browseButtons[i], &QPushButton::clicked, this, [this, i] { chooseViewer(i); });
  }
  auto* note = new QLabel(QStringLiteral("The export functions are provided so you may use a "
                                         "structure viewer of your choice to do the rendering."));
  note->setWordWrap(true);
  // The note spans all three columns of row 4, and the stretch on row 5 keeps the rows packed at
  // the top.
  grid->addWidget(note, 4, 0, 1, 3);
  grid->setRowStretch(5, 1);
  return framedPage("Specify Paths to Viewer Programs", grid);
}

QWidget* OptionsWindow::colorsPage()
{
  const char* const labels[] = {"Background Color", "Atom Color for Site 1",
                                "Atom Color for Site 2", "Atom Color for Carbon", "Bond Color"};
  auto* grid = new QGridLayout;
  for (int i = 0; i < 5; ++i) {
    // Index order is background, site 1, site 2, carbon, bond; applyOptions copies m_colours into
    // the preferences in that same order.
    colourButtons[i] = new QPushButton;
    colourButtons[i]->setFixedWidth(40);
    grid->addWidget(new QLabel(toQString(labels[i])), i, 0);
    grid->addWidget(colourButtons[i], i, 1);
    connect(colourButtons[i], &QPushButton::clicked, this, [this, i] {
      // When the chooser is cancelled, chooseColour returns the old colour, so the face is
      // repainted unchanged.
      m_colours[i] = chooseColour(m_colours[i]);
      paintFace(colourButtons[i], m_colours[i]);
    });
  }
  // All eleven boxes are made here, although only boxes 0–4 are laid out on this page.
  for (int i = 0; i < 11; ++i) {
    optionBoxes[i] = new QCheckBox(toQString(kOptionBoxCaptions[i]));
    connect(optionBoxes[i], &QCheckBox::clicked, this, [this, i] { optionBoxClicked(i); });
  }
  grid->addWidget(new QLabel(QStringLiteral("Use White Background")), 0, 2);
  for (int i = 0; i < 3; ++i)
    grid->addWidget(optionBoxes[i], i + 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Multi-Colored Bonds")), 4, 2);
  grid->addWidget(optionBoxes[3], 5, 2);
  grid->addWidget(optionBoxes[4], 6, 2);
  atomColoursButton = new QPushButton(QStringLiteral("Change"));
  connect(atomColoursButton, &QPushButton::clicked, this, &OptionsWindow::showAtomColours);
  // This shares row 6 with optionBoxes[4], which sits in column 2.
  grid->addWidget(new QLabel(QStringLiteral("PDB Import Colors")), 6, 0);
  grid->addWidget(atomColoursButton, 6, 1);
  grid->setRowStretch(7, 1);
  return framedPage("Specify Colors", grid);
}

QWidget* OptionsWindow::generalPage()
{
  auto* grid = new QGridLayout;
  // These texts are only initial contents. Index 0 is the rotation step, 1 the CIF padding, and 2
  // the protrusion dz, the same indexes applyOptions reads.
  generalFields[0] = new QLineEdit(QStringLiteral("1.0"));
  generalFields[1] = new QLineEdit(QStringLiteral("5 5 0"));
  generalFields[1]->setToolTip(QStringLiteral("Input three values separated by SPACE"));
  generalFields[2] = new QLineEdit(QStringLiteral("4.0"));
  generalFields[2]->setToolTip(QStringLiteral("Protruding translation in Angstrom"));
  axisList = new QComboBox;
  {
    // The list starts with no entry selected (index -1). The first setAxis call therefore always
    // changes the index.
    const QSignalBlocker block(axisList);
    axisList->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    axisList->setCurrentIndex(-1);
  }
  connect(axisList, &QComboBox::currentIndexChanged, this, &OptionsWindow::axisChanged);
  grid->addWidget(
      new QLabel(QStringLiteral("Angle step [deg] for Arrow-key rotation and animation")), 0, 0);
  grid->addWidget(generalFields[0], 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Default Orientation Axis")), 1, 0);
  grid->addWidget(axisList, 1, 1);
  grid->addWidget(
      new QLabel(QStringLiteral("Bounding box padding along x,y,z in [A] for CIF export")), 2, 0);
  grid->addWidget(generalFields[1], 2, 1);
  auto* protrude = new QHBoxLayout;
  protrude->addWidget(optionBoxes[5]);
  protrude->addWidget(generalFields[2]);
  protrude->addWidget(new QLabel(QStringLiteral("A")));
  protrude->addStretch();
  grid->addLayout(protrude, 3, 0, 1, 2);
  // Boxes 6–10 fill rows 4–8 across both columns, and row 9 takes the spare height.
  for (int i = 6; i < 11; ++i)
    grid->addWidget(optionBoxes[i], i - 2, 0, 1, 2);
  grid->setRowStretch(9, 1);
  return framedPage("General Options", grid);
}

QWidget* OptionsWindow::shortcutsPage()
{
  shortcutsText = new QPlainTextEdit;
  shortcutsText->setReadOnly(true);
  shortcutsText->setPlainText(QString::fromStdString(keyShortcutText()));
  auto* layout = new QVBoxLayout;
  layout->addWidget(shortcutsText);
  return framedPage("Key-Shortcuts", layout);
}

void OptionsWindow::setColorOption(int index, std::uint32_t colour)
{
  // Both the stored colour and the button face are updated so that applyOptions and colorOption
  // read what the user sees.
  m_colours[index] = colour;
  paintFace(colourButtons[index], colour);
}

void OptionsWindow::setToolPath(int index, const std::string& path)
{
  // Blanks are trimmed before display, just as applyOptions trims them again when storing.
  viewerPathFields[index]->setText(QString::fromStdString(std::string(trimBlanks(path))));
}

void OptionsWindow::setGeneralField(int index, const std::string& text)
{
  generalFields[index]->setText(QString::fromStdString(text));
}

void OptionsWindow::setAxis(std::int16_t axis)
{
  // Any axis is folded into a list index. Axis 2 gives v 0 (entry "1"), and axis 0 gives v 2
  // (entry "3"). Axis 1, -1 and 3 all give v 1 and are stored as 1. A value whose v reaches 3,
  // such as 5 or -5, changes nothing.
  const int v = std::abs(2 - std::abs(int(axis)));
  if (v >= 3)
    return;
  // Selecting the entry it already has runs no handler.
  m_context.preferences.defaultAxis = static_cast<std::int16_t>(2 - v);
  axisList->setCurrentIndex(v);
}

void OptionsWindow::setOptionBoxes()
{
  // The record is read back into the boxes, one per OptionFlag, in caption order.
  for (std::size_t i = 0; i < kOptionFlagCount; ++i)
    optionBoxes[i]->setChecked(m_context.preferences.option(static_cast<OptionFlag>(i)));
}

std::uint32_t OptionsWindow::chooseColour(std::uint32_t colour)
{
  // A cancelled chooser yields no value, so the colour passed in is returned.
  return m_context.platform.colourChooser.choose(colour, {}).value_or(colour);
}

void OptionsWindow::applyOptions()
{
  Preferences& p = m_context.preferences;
  for (int i = 0; i < 4; ++i)
    p.viewerPaths[i] = std::string(trimBlanks(viewerPathFields[i]->text().toStdString()));
  p.backgroundColor = m_colours[0];
  p.site1Color = m_colours[1];
  p.site2Color = m_colours[2];
  p.carbonColor = m_colours[3];
  p.bondColor = m_colours[4];
  p.rotationStep = optionNumber(generalFields[0]->text().toStdString());
  p.protrudeDz = optionNumber(generalFields[2]->text().toStdString());
  const std::vector<std::string> parts = paddingParts(generalFields[1]->text().toStdString());
  // Only as many padding entries are overwritten as paddingParts returned; the remaining entries
  // keep their earlier values.
  for (std::size_t i = 0; i < parts.size(); ++i)
    p.cifPadding[i] = optionNumber(parts[i]);
  for (std::size_t i = 0; i < kOptionFlagCount; ++i)
    p.setOption(static_cast<OptionFlag>(i), optionBoxes[i]->isChecked());
  // The record is saved first, and only then is the settings store synced and checked.
  m_saveSettings();
  // A user must not believe a setting was kept when it was not.
  Platform& platform = m_context.platform;
  if (!platform.settings.sync())
    platform.prompts.message(settingsNotSavedMessage(platform.settings.location()), {},
                             MessageIcon::Exclamation);
  // The shown structure picks up the new preferences only after all of them are stored.
  m_context.shown.applyPreferences();
}

void OptionsWindow::chooseViewer(int index)
{
  // The dialog starts in /usr/bin and lists all files. Cancelling, or a choice with an empty path,
  // leaves the field as it was.
  const auto choice =
      m_context.platform.fileDialogs.open("Select Viewer Program", "/usr/bin", "All files (*)|*", {}, 1);
  if (choice && !choice->path.empty())
    viewerPathFields[index]->setText(QString::fromStdString(choice->path));
}

void OptionsWindow::optionBoxClicked(int index)
{
  // Every box's state, not only the clicked one, is written into the preferences at once, before
  // OK or Apply.
  for (std::size_t i = 0; i < kOptionFlagCount; ++i)
    m_context.preferences.setOption(static_cast<OptionFlag>(i), optionBoxes[i]->isChecked());
  if (static_cast<OptionFlag>(index) != OptionFlag::PlainButtons)
    return;
  const std::string& marker = m_context.startup.styledButtonsMarker;
  // Checking plain buttons deletes the marker file, and unchecking writes it. The result of the
  // write is discarded, and the window itself does not change until the next start.
  if (m_context.preferences.option(OptionFlag::PlainButtons))
    deleteStyledButtonsMarker(marker);
  else
    static_cast<void>(writeStyledButtonsMarker(marker));
}

void OptionsWindow::axisChanged(int position)
{
  // Index -1 means no entry is selected and carries no axis.
  if (position < 0)
    return;
  // This is the inverse of setAxis's mapping: entry "1" (position 0) stores axis 2, and entry "3"
  // (position 2) stores axis 0.
  m_context.preferences.defaultAxis = static_cast<std::int16_t>(2 - position);
  // When setAxis fills the hidden window, the axis is stored but the scene is not reset.
  if (isVisible())
    m_context.scene.zoomReset(0);
}

void OptionsWindow::showAtomColours()
{
  // exec runs the atom colour dialog modally and returns only after it closes.
  AtomColourDialog dialog(m_context, this);
  dialog.exec();
}

void OptionsWindow::closeEvent(QCloseEvent* event)
{
  // Only while the application is closing is the close accepted, so the window can be destroyed.
  // At any other time it is hidden, and the same instance and its controls are reused.
  if (m_context.state.appClosing) {
    event->accept();
    return;
  }
  event->ignore();
  hide();
}

void OptionsWindow::hideEvent(QHideEvent* event)
{
  // The flag is cleared on every hide, including the hide that closeEvent performs.
  m_context.state.optionsWindowOpen = false;
  QDialog::hideEvent(event);
}

} // namespace tarvek
