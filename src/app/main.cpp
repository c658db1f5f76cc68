// The program entry of the reader window.

#include <unistd.h>

#include <QApplication>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

#include "app/shell/main_window.h"

int main(int argc, char** argv) {
  // Chromium refuses to start its sandbox as root; only then is it turned off.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  mz::MainWindow window;
  window.show();
  return QApplication::exec();
}
