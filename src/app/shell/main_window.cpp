#include "app/shell/main_window.h"

namespace mz {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  // The design caption; opening a novel replaces it with the novel's name.
  setWindowTitle(QStringLiteral("墨舟TXT小说下载阅读器"));
  resize(800, 600);
}

}  // namespace mz
