#pragma once

#include <QMainWindow>

namespace mz {

// The reader's main window.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace mz
