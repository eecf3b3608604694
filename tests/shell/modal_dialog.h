// A helper that acts on a test's modal dialog once Qt shows it, failing when none appears.
#pragma once

// Answers the next modal dialog of a test once it is shown.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace tarvek::test {

// Runs act on the modal dialog of type D once it is shown. Menus opened on
// the way to the dialog run the event loop before it comes up, so it is
// looked for until it does; after ten seconds without it the test fails and
// whatever modal window stands in its place is closed.
template <class D>
void whenShown(std::function<void(D&)> act)
{
  auto* poll = new QTimer;
  poll->setInterval(5);
  QElapsedTimer waited;
  waited.start();
  QObject::connect(poll, &QTimer::timeout, [poll, act, waited] {
    auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
    if (dialog == nullptr && waited.elapsed() < 10000)
      return;
    poll->stop();
    poll->deleteLater();
    if (dialog == nullptr) {
      ADD_FAILURE() << "the dialog is not shown";
      if (QWidget* other = QApplication::activeModalWidget())
        other->close();
      return;
    }
    act(*dialog);
  });
  poll->start();
}

} // namespace tarvek::test
