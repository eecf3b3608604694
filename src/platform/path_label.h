// A status label that shortens a long path in its middle, the file name kept in view.
#pragma once

#include <QLabel>

namespace tarvek {

// A one-line plain-text label for status texts that may end in a path. A
// text wider than the label is drawn with characters left out of its
// folders' middle and "…" in their place (elideKeepingFileName), so the file
// name stays readable; the tooltip then shows the whole text above the
// label's own hint. text() is always the whole text, and the label never
// asks for its text's width.
class PathLabel : public QLabel {
public:
  explicit PathLabel(QWidget* parent = nullptr);

  // The text as the label draws it at its present width.
  QString shownText() const;
  // What the tooltip shows now: the whole text above the hint when the text
  // is shortened, else the hint alone.
  QString toolTipText() const;

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  // The room the text is drawn in, margins and indent taken off.
  QRect textRect() const;
};

} // namespace tarvek
