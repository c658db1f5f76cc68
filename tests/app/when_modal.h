#pragma once
// Answering a modal window in a window test: the test arranges the answer, then runs the code that
// shows the window.

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace mz::test {

// Runs `act` on the next modal window of type D as soon as it is shown.
template <typename D>
void WhenModal(std::function<void(D*)> act) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      act(dialog);
    }
  });
  timer->start();
}

}  // namespace mz::test
