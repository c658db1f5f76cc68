// The main window's side of the settings window and the colour picker: the menu entries that open
// the settings window, the main window's operations its pages end in, and the colour menus.

#include <QAction>
#include <QDesktopServices>
#include <QMenu>

#include "app/display/reading_view.h"
#include "app/pinyin/regex_help_window.h"
#include "app/reader/main_window.h"
#include "app/settings/mini_color_picker.h"
#include "app/settings/settings_host.h"
#include "app/settings/settings_window.h"
#include "app/shell/site.h"

namespace mz {

// The settings window's view of the main window; it lives as long as the window it serves.
class MainWindowSettingsHost : public QObject, public SettingsHost {
 public:
  explicit MainWindowSettingsHost(MainWindow& window) : window_(window) {}

  AppState& state() override { return window_.state_; }
  [[nodiscard]] const ProgramConfig& config() const override { return window_.config_; }
  UserPrompt& prompt() override { return *window_.prompt_; }
  void ApplyTemplateSettings() override { window_.ApplyTemplateSettings(); }
  void ShowTemplateSkeleton() override { window_.ShowTemplateSkeleton(); }
  void BuildStyleSheet() override { window_.BuildStyleSheet(); }
  void OpenNovel(const Gbk& path) override { window_.OpenNovel(path); }
  [[nodiscard]] bool BookmarkMenuEnabled() const override { return window_.bookmarkMenuEnabled(); }
  void SaveBookmarkList(const BookmarkList& list) override { window_.SaveBookmarkList(list); }
  void ShowRegexHelp(QWidget* parent) override { RegexHelpWindow::Show(parent); }
  void OpenAddress(const QUrl& address) override {
    if (address.scheme() == u"mailto") {
      QDesktopServices::openUrl(address);
    } else {
      (void)OpenExternal(address.toString(QUrl::FullyEncoded));
    }
  }

 private:
  MainWindow& window_;
};

namespace {

// The entry with this caption in `menu` or one of its submenus.
QAction* Entry(const QMenu* menu, const char* caption) {
  return menu->findChild<QAction*>(QString::fromUtf8(caption));
}

}  // namespace

void MainWindow::ConnectSettingsOpeners() {
  const struct {
    QMenu* menu;
    const char* caption;
    int tab;
  } openers[] = {
      {menus_.view, "显示选项(&O)", 0},          {menus_.view, "设置过滤器", 3},
      {menus_.bookmarks, "管理书签", 2},         {menus_.help, "关于本程序", 5},
      {menus_.programSettings, "显示设置", 0},   {menus_.programSettings, "分页设置", 1},
      {menus_.programSettings, "书签管理", 2},   {menus_.programSettings, "过滤器项目管理", 3},
      {menus_.programSettings, "语音库设置", 4},
  };
  for (const auto& opener : openers) {
    if (QAction* entry = Entry(opener.menu, opener.caption)) {
      const int tab = opener.tab;
      connect(entry, &QAction::triggered, this, [this, tab] { OpenSettingsWindow(tab); });
    }
  }
}

void MainWindow::OpenSettingsWindow(int tab, bool wait) {
  state_.novel.settingsTab = tab;
  if (settingsWindow_ && settingsWindow_->isVisible()) {
    settingsWindow_->raise();
    settingsWindow_->activateWindow();
    return;
  }
  auto* host = new MainWindowSettingsHost(*this);
  auto* window = new SettingsWindow(*host, this);
  host->setParent(window);
  window->setAttribute(Qt::WA_DeleteOnClose);
  settingsWindow_ = window;
  if (wait) {
    window->exec();
  } else {
    window->show();
  }
}

void MainWindow::ShowTemplateSkeleton() { view_->Navigate(SkeletonUrl()); }

void MainWindow::OnColorMenu(bool background) {
  int& color = background ? state_.style.backColor : state_.style.fontColor;
  color = MiniColorPicker::PickStyleColor(this, color, background);
  BuildStyleSheet();
}

}  // namespace mz
