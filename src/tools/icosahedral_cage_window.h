// The virus geometry window " Virus Geometries (Icosahedron Generator)".
#pragma once

#include "tools/icosahedral_cage.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;
class QTreeWidget;

namespace tarvek {

class Scene;
class MainWindowServices;
struct Model;
struct Platform;

// Picks a triangulation number T from the list, draws its face lattice and
// builds the icosahedral cage into the model and the scene. The main window
// switches into virus mode around each creation (enterVirusMode before,
// showVirusCage after). The view buttons turn the scene onto a two-, three-
// or five-fold axis, first creating the cage when none is shown.
class VirusWindow : public QWidget {
public:
  // webAddress is what "Web Link" opens. The window is a tool window of
  // parent.
  VirusWindow(Model& model, Scene& scene, MainWindowServices& mainWindow, Platform& platform,
           std::string webAddress, QWidget* parent);
  ~VirusWindow() override;

  static constexpr int kClientHeight = 374;
  static constexpr int kRolledHeight = 25;
  static constexpr int kPictureWidth = 383;
  static constexpr int kPictureHeight = 308;

  // Lattice, face triangle and face points for the selected entry and the
  // slider's value, drawn into the picture.
  void drawGrid();
  // Builds the cage from the last drawing with the height settings; false
  // (and a message, nothing changed) when a typed height is refused.
  bool create3D();

  // Handlers, as the controls call them.
  void pairChosen();
  void createCage();
  void viewAlongAxis(int index);
  void chooseCageColour();
  void rollWindow();
  void automaticHeightClicked();
  void gridBoxClicked();
  void openWebLink();

  const FaceData& faceData() const { return m_face; }
  const QImage& picture() const { return m_picture; }
  // The swatch's colour, red + 256 × green + 65536 × blue.
  std::uint32_t cageColour() const { return m_cageColour; }

  std::array<QLabel*, 2> topLabels{};
  std::array<QPushButton*, 3> axisButtons{};
  QToolButton* rollButton = nullptr;
  QTreeWidget* pairList = nullptr;
  QLabel* pictureLabel = nullptr;
  QSlider* sizeSlider = nullptr;
  QCheckBox* gridBox = nullptr;
  QPushButton* createButton = nullptr;
  QLabel* webLinkLabel = nullptr;
  QCheckBox* cageBox = nullptr;
  QLabel* colourSwatch = nullptr;
  QLabel* heightLabel = nullptr;
  QLineEdit* heightField = nullptr;
  QCheckBox* automaticHeightBox = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildControls();
  void loadWindow();
  void showSwatch();
  // The height settings, or nothing (after the message) for a refused
  // typed height.
  std::optional<CageOptions> cageOptions();
  std::string selectedText() const;

  Model& m_model;
  Scene& m_scene;
  MainWindowServices& m_mainWindow;
  Platform& m_platform;
  std::string m_webAddress;
  IcosahedralRotations m_rotations;
  FaceData m_face;
  QImage m_picture;
  std::int16_t m_h = 0;
  std::int16_t m_k = 0;
  std::string m_pairLabel;
  std::uint32_t m_cageColour = 0x0000FF;
};

} // namespace tarvek
