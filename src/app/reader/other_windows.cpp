// The windows of other subsystems as the main window opens them. Each function is the one place
// where the main window reaches that window.

#include <QAction>
#include <QMenu>

#include "app/novel/first_open_dialog.h"
#include "app/novel/loading_window.h"
#include "app/pagination/digit_class_dialog.h"
#include "app/reader/main_window.h"
#include "core/files/paths.h"

namespace mz {

bool MainWindow::RunFirstOpenDialog() {
  state_.novel.firstOpenAccepted =
      FirstOpenDialog::Ask(*prompt_, FsPath(state_.novelConfigPath), state_.novel.novelName,
                           config_, this, state_.novelText);
  return state_.novel.firstOpenAccepted;
}

void MainWindow::ShowLoadingWindow() {
  // An earlier window is closed first, since overwriting loadingWindow_ would leave it on screen
  // with nothing here able to close it.
  CloseLoadingWindow();
  auto* loading = new LoadingWindow(debugMode_, this);
  // Lets close() free the window, so CloseLoadingWindow needs no delete.
  loading->setAttribute(Qt::WA_DeleteOnClose);
  loadingWindow_ = loading;
  loading->ShowNow();
}

void MainWindow::CloseLoadingWindow() {
  if (loadingWindow_) loadingWindow_->close();
  // Qt deletes the closed window later, from the event loop, so the pointer is cleared now and a
  // second call does nothing.
  loadingWindow_ = nullptr;
}

// Captions are matched exactly; an unknown one opens nothing.
void MainWindow::OpenDebugWindow(const QString& caption) {
  if (caption == u"打开文件窗口") {
    FirstOpenDialog dialog(*prompt_, FsPath(state_.novelConfigPath), state_.novel.novelName,
                           ReadFirstOpenDefaults(config_), this);
    dialog.Run();
  } else if (caption == u"X设定窗口") {
    // An empty result leaves the stored value as it was.
    if (auto edited = DigitClassDialog::Edit(*prompt_, state_.novel.digitClassEdit, this))
      state_.novel.digitClassEdit = *edited;
  } else if (caption == u"LOADING窗口") {
    // Blocks in exec() and leaves loadingWindow_ untouched, so CloseLoadingWindow does not reach
    // this one.
    LoadingWindow loading(debugMode_, this);
    loading.exec();
  } else if (caption == u"配置窗口") {
    OpenSettingsWindow(state_.novel.settingsTab);
  } else if (caption == u"发音朗读窗口") {
    OpenPinyinPopup();
  }
}

}  // namespace mz
