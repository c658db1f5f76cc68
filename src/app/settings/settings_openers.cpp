#include "app/settings/settings_openers.h"

#include <QAction>

#include "app/settings/settings_host.h"
#include "app/shell/actions.h"
#include "app/shell/app_icons.h"
#include "app/shell/app_state.h"

namespace mz {

SettingsOpeners::SettingsOpeners(SettingsHost& host, QWidget& window, QObject* parent)
    : QObject(parent), host_(host), window_(window) {
  actions_.displayOptions = MakeOpener("显示选项(&O)", SettingsWindow::kDisplay);
  actions_.filterSettings = MakeOpener("设置过滤器", SettingsWindow::kFilter);
  actions_.manageBookmarks = MakeOpener("管理书签", SettingsWindow::kBookmarks);
  actions_.about = MakeOpener("关于本程序", SettingsWindow::kAbout);
  actions_.displaySettings = MakeOpener("显示设置", SettingsWindow::kDisplay);
  actions_.paginationSettings = MakeOpener("分页设置", SettingsWindow::kPagination);
  actions_.bookmarkManagement = MakeOpener("书签管理", SettingsWindow::kBookmarks);
  actions_.bookmarkManagement->setEnabled(false);
  actions_.filterItems = MakeOpener("过滤器项目管理", SettingsWindow::kFilter);
  actions_.voiceSettings = MakeOpener("语音库设置", SettingsWindow::kVoice);
  actions_.paginationButton = MakeButton(this, "分页配置", icons::kPicturePagination);
  connect(actions_.paginationButton, &QAction::triggered, this,
          [this] { Open(SettingsWindow::kPagination); });
}

SettingsOpeners::~SettingsOpeners() { delete settingsWindow_.data(); }

QAction* SettingsOpeners::MakeOpener(const char* caption, int page) {
  QAction* entry = MakeAction(this, caption);
  connect(entry, &QAction::triggered, this, [this, page] { Open(page); });
  return entry;
}

void SettingsOpeners::Open(int page, bool wait) {
  host_.state().novel.settingsTab = page;
  if (settingsWindow_ && settingsWindow_->isVisible()) {
    settingsWindow_->raise();
    settingsWindow_->activateWindow();
    return;
  }
  auto* window = new SettingsWindow(host_, &window_);
  window->setAttribute(Qt::WA_DeleteOnClose);
  settingsWindow_ = window;
  if (wait) {
    window->exec();
  } else {
    window->show();
  }
}

}  // namespace mz
