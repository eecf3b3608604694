// The main window's controls found by their object names, as a test reaches the control it clicks or reads.
#pragma once

#include "shell/collapsible_frame.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

namespace tarvek::test {

// The window's child of type T named name; a failure and null when there is
// none.
template <class T>
T* windowControl(const QWidget& window, const QString& name)
{
  // findChild searches all descendants by default and casts with qobject_cast, so a child with the
  // right name but another type is not found.
  T* found = window.findChild<T*>(name);
  // A non-fatal failure: the test goes on and the caller gets null, so a missing control shows as
  // a named failure instead of a silent lookup miss.
  if (found == nullptr)
    ADD_FAILURE() << "no control named " << name.toStdString();
  return found;
}

// The children named stem0 .. stem(N-1), in order.
template <class T, std::size_t N>
std::array<T*, N> windowControls(const QWidget& window, const char* stem)
{
  // Value-initialised, so every slot whose lookup fails stays null.
  std::array<T*, N> all{};
  for (std::size_t i = 0; i < N; ++i)
    all[i] = windowControl<T>(window, QString::fromLatin1(stem) + QString::number(i));
  return all;
}

// Each accessor below pairs an object name with the type the window gives that control; a control
// renamed or retyped in the window makes its accessor return null and fail.
inline QToolBar* mainToolBar(const QWidget& w) { return windowControl<QToolBar>(w, "mainToolBar"); }
inline CollapsibleFrame* typePanel(const QWidget& w) { return windowControl<CollapsibleFrame>(w, "typePanel"); }
inline CollapsibleFrame* tubePanel(const QWidget& w) { return windowControl<CollapsibleFrame>(w, "tubePanel"); }
inline CollapsibleFrame* conePanel(const QWidget& w) { return windowControl<CollapsibleFrame>(w, "conePanel"); }
inline CollapsibleFrame* coordinatesPanel(const QWidget& w) { return windowControl<CollapsibleFrame>(w, "coordinatesPanel"); }
inline CollapsibleFrame* distortionsPanel(const QWidget& w) { return windowControl<CollapsibleFrame>(w, "distortionsPanel"); }
inline QComboBox* structureTypeList(const QWidget& w) { return windowControl<QComboBox>(w, "structureTypeList"); }
inline QComboBox* materialList(const QWidget& w) { return windowControl<QComboBox>(w, "materialList"); }
inline QComboBox* coneAngleList(const QWidget& w) { return windowControl<QComboBox>(w, "coneAngleList"); }
inline std::array<QComboBox*, 2> sizeLists(const QWidget& w) { return windowControls<QComboBox, 2>(w, "sizeList"); }
inline std::array<QCheckBox*, 2> displayBoxes(const QWidget& w) { return windowControls<QCheckBox, 2>(w, "displayBox"); }
// Actions are looked up like widgets, since findChild walks every QObject child, not only widgets.
inline QAction* bondControls(const QWidget& w) { return windowControl<QAction>(w, "bondControls"); }
// The array sizes fix how many numbered controls a lookup expects; a window with fewer fails for
// each missing index.
inline std::array<QLineEdit*, 14> parameterFields(const QWidget& w) { return windowControls<QLineEdit, 14>(w, "parameterField"); }
inline std::array<QLabel*, 11> fieldCaptions(const QWidget& w) { return windowControls<QLabel, 11>(w, "fieldCaption"); }
inline QLabel* distortionsResetLabel(const QWidget& w) { return windowControl<QLabel>(w, "distortionsResetLabel"); }
inline QLabel* titleLabel(const QWidget& w) { return windowControl<QLabel>(w, "titleLabel"); }
inline QTableView* coordinateTable(const QWidget& w) { return windowControl<QTableView>(w, "coordinateTable"); }
inline std::array<QLabel*, 4> statusPanels(const QWidget& w) { return windowControls<QLabel, 4>(w, "statusPanel"); }
inline QFrame* statusFrame(const QWidget& w) { return windowControl<QFrame>(w, "statusFrame"); }
inline QAction* runCalculationButton(const QWidget& w) { return windowControl<QAction>(w, "runCalculationButton"); }
inline QMenu* viewMenu(const QWidget& w) { return windowControl<QMenu>(w, "viewMenu"); }
inline QMenu* toolsMenu(const QWidget& w) { return windowControl<QMenu>(w, "toolsMenu"); }
inline QMenu* helpMenu(const QWidget& w) { return windowControl<QMenu>(w, "helpMenu"); }

} // namespace tarvek::test
