// The program entry of the reader window.

#include <unistd.h>

#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <QApplication>

#include "app/display/book_scheme.h"
#include "app/reader/main_window.h"
#include "app/reader/program_entry.h"

int main(int argc, char** argv) {
  // Chromium refuses to start its sandbox as root; only then is it turned off.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  mz::PrepareReaderWebEngine();
  const QStringList arguments = mz::ProgramArguments(argc, argv);
  QApplication app(argc, argv);
  mz::InstallDesktopLanguage(app);
  mz::MainWindow window;
  if (!window.Start(arguments)) return 1;
  return QApplication::exec();
}
