// The start-up floor of the reader window: a bare Qt WebEngine window, set up as the reader sets up
// its own (no sandbox as root, shared GL contexts), that loads one local HTML page and prints
//   startup-floor at=<ms since the process started>
// when the page has finished loading, then ends. What the reader takes from its start to its first
// page beyond this is what the reader adds.
//
//   startup_floor PAGE.html

#include <unistd.h>

#include <QApplication>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>

#include "app/shell/trace.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: startup_floor PAGE.html\n");
    return 2;
  }
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QWebEngineView view;
  view.resize(1024, 768);
  QObject::connect(&view, &QWebEngineView::loadFinished, &app, [&app](bool ok) {
    std::printf("startup-floor at=%lld%s\n", static_cast<long long>(mz::MsSinceProcessStart()),
                ok ? "" : " (load failed)");
    std::fflush(stdout);
    app.exit(ok ? 0 : 1);
  });
  view.show();
  view.load(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
  return QApplication::exec();
}
