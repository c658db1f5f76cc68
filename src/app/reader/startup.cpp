// Start-up and shutdown of the main window.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEngineView>

#include "app/display/book_scheme.h"
#include "app/display/reading_view.h"
#include "app/reader/main_window.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/site.h"
#include "app/shell/trace.h"
#include "app/shell/tray_hider.h"
#include "app/shell/window_parts.h"
#include "core/config/novel_config.h"
#include "core/config/view_config.h"
#include "core/display/conversion.h"
#include "core/display/display_texts.h"
#include "core/display/templates.h"
#include "core/files/file_io.h"
#include "core/novel/novel_name.h"
#include "core/text/encoding.h"
#include "platform/global_hotkey.h"

namespace mz {
namespace {

// The built-in welcome page, shown when the product site's welcome page cannot be loaded.
constexpr char kBuiltInWelcome[] =
    "<html><head><meta charset=\"utf-8\"><title>墨舟TXT小说阅读器</title>"
    "<style>body{background:#E1EEFD;font-family:sans-serif;color:#333;margin:40px}"
    "h1{font-size:22px;color:#1F4E8C}p{font-size:14px;line-height:1.8}</style></head>"
    "<body><h1 id=\"welcome\">欢迎使用墨舟TXT小说阅读器</h1>"
    "<p>从“文件”菜单打开一部TXT小说，或把小说文件拖到这里。</p>"
    "<p>打开后在左边的目录里选择章节开始阅读：←、→ 翻到上一页、下一页，回车键显示目录，"
    "双击页面自动滚屏，按 F11 把窗口隐藏到右下角。</p></body></html>";

}  // namespace

bool MainWindow::Start(const QStringList& arguments) {
  started_ = true;
  // 1. The global hot key F11 hides the window to the tray.
  if (!options_.hotKeyBackend) {
    ownHotKeyBackend_ = platform::CreateSystemHotKeyBackend();
    options_.hotKeyBackend = ownHotKeyBackend_.get();
  }
  hotKeys_ = std::make_unique<platform::GlobalHotKeys>(*options_.hotKeyBackend);
  hotKeys_->SubclassHostWindow(static_cast<std::uintptr_t>(winId()));
  // The action runs later on the event loop; a window closed meanwhile is not touched.
  hotKeys_->RegisterGlobalHotKey(0, platform::kVkF11, [window = QPointer<MainWindow>(this)] {
    if (window) window->ToggleTrayHiding();
  });

  // 2. The program configuration lives in the home folder, which may not exist yet.
  (void)CreateFolders(state_.paths.home);

  // 3. The notice strip starts empty.
  noticeView_->setHtml(QStringLiteral("<body bgcolor=#ececec></body>"));

  // 4. One instance per home folder: a lock that dies with its process, so it never goes stale.
  instanceLock_ = std::make_unique<QLockFile>(QString::fromStdString(state_.paths.home) +
                                              QStringLiteral("/mzreader.lock"));
  instanceLock_->setStaleLockTime(0);
  // Only a lock held by a running instance refuses the start; a home folder where no lock can be
  // made (read-only) does not.
  if (!instanceLock_->tryLock(0) && instanceLock_->error() == QLockFile::LockFailedError) {
    instanceLock_.reset();
    prompt_->Ask(U(shell_texts::kSecondInstance), U(shell_texts::kTitleError), prompt::kError);
    shutDown_ = true;
    if (hotKeys_) {
      hotKeys_->UnregisterAllHotKeys();
      hotKeys_->RestoreHostWindow();
    }
    return false;
  }
  (void)config_.SetInstanceHandle(DecimalText(static_cast<long long>(winId())));

  // 5.-7. The template folder and the default template.
  const TemplateCheck check = CheckTemplateFolder(state_.paths, config_.TemplateName());
  state_.novel.templateName = check.templateName;

  // 8. The template's layout settings.
  const TemplateSettings layout =
      ReadTemplateSettings(ViewConfig(ViewIniPath(state_.paths, state_.novel.templateName)));
  treeWidth_ = layout.treeWidth;
  QFont treeFont = tree_->font();
  if (layout.treeFontSize > 0) treeFont.setPointSize(layout.treeFontSize);
  tree_->setFont(treeFont);
  panelHeight_ = layout.panelHeight;

  // 10. Status bar, welcome page, menu check marks.
  InitMainWindowView();
  // 11. The recent files.
  LoadRecentFiles();
  // 12.-14. The display style, the generated style sheet and the template's settings.
  state_.style = LoadDisplayStyle(config_);
  toolbarEntries_[3]->setChecked(IsBoldPressed(state_.style));
  BuildStyleSheet();
  ApplyTemplateSettings();
  LayoutMainWindow();
  show();

  // 15. The command line: blank arguments count as none.
  QString joined;
  for (const QString& argument : arguments) joined += argument + QLatin1Char(' ');
  Gbk path = Trim(GbkPath(joined.toStdString()));
  if (!arguments.isEmpty() && arguments.front() == u"Debug") {
    debugMode_ = true;
    menus_.debug->menuAction()->setVisible(true);
    addressBox_->show();
  } else if (path.empty()) {
    const Gbk last = state_.recentFiles[0].caption;
    if (!last.empty() && FileExists(FsPath(last))) {
      // With Yes the novel opens and a page of it follows: the novel is read and the page's
      // skeleton loads while the question is up.
      const NovelConfig novelConfig(FsPath(UsableNovelConfigPath(last, state_.paths)));
      if (novelConfig.Exists() && ToInt(novelConfig.ReadingPosition()) >= 1) {
        state_.novel.templateName = TemplateForDisplay(state_.paths, state_.novel.templateName);
        view_->Preload(SkeletonUrl());
        StartReadingNovel(last);
      }
      const qint64 askStart = MonotonicMs();
      if (prompt_->Ask(U(shell_texts::kRestoreQuestion), U(shell_texts::kTitleQuestion),
                       prompt::kQuestionYesNo) == prompt::kAnswerYes) {
        TraceMilestone("question-ms", MonotonicMs() - askStart);
        OpenNovel(last);
        if (shutDown_) return false;
        ReturnToLastPosition();
        if (view_->preloadUnused()) ShowWelcomePage();
      } else {
        novelRead_.reset();                                   // its end is waited for
        if (view_->preloadUnused()) NavigateToWelcomePage();  // the page the skeleton replaced
      }
    }
  } else {
    // A path relative to the folder the reader was started in becomes a full one, so that the
    // recent files and the novel's settings name the same file wherever the reader starts next.
    path = GbkPath(
        QDir::cleanPath(QDir::current().absoluteFilePath(QString::fromStdString(FsPath(path))))
            .toStdString());
    OpenNovel(path);
  }

  // 16. The program's own context menu on a right click in the page.
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { ShowContextMenu(view_->mapToGlobal(pos)); });

  // 17. The online check starts a second later.
  updateTimer_->start(1000);
  return !shutDown_;
}

void MainWindow::InitMainWindowView() {
  tree_->clear();
  treeItems_.clear();
  status_->SetPartText(0, U(shell_texts::kStatusName));
  status_->SetPartText(1, U(shell_texts::kStatusSize) + QStringLiteral("0"));
  status_->SetPartText(2, U(shell_texts::kStatusProgress));
  status_->SetPartText(3, U(shell_texts::kStatusBuild) + QString::number(MZ_BUILD_NUMBER));
  status_->SetPartText(4, U(shell_texts::kStatusLines));
  status_->SetPartText(5, U(shell_texts::kStatusCharacters));
  NavigateToWelcomePage();
  SyncConversionMarks();
  SyncOpenVerbMark();
  menus_.filterOn->setChecked(RemoveSpaces(config_.TextFilter()) == display_texts::FilterOn());
}

void MainWindow::SyncConversionMarks() {
  switch (ConversionModeFromSetting(config_.Conversion())) {
    case ConversionMode::Simplified:
      menus_.convertSimplified->setChecked(true);
      break;
    case ConversionMode::Traditional:
      menus_.convertTraditional->setChecked(true);
      break;
    case ConversionMode::None:
      menus_.convertNone->setChecked(true);
      break;
  }
}

void MainWindow::NavigateToWelcomePage() {
  welcomeGeneration_ =
      view_->Navigate(QUrl(ProductSiteBase() + QStringLiteral("/View/welcome.htm?Ver=") +
                           QString::number(MZ_BUILD_NUMBER)));
}

void MainWindow::ShowWelcomePage() {
  welcomeGeneration_ = -1;
  view_->ShowHtml(U(kBuiltInWelcome), BookUrl(QStringLiteral("welcome.htm")));
}

void MainWindow::SaveViewLayout() {
  (void)mz::SaveViewLayout(config_,
                           ViewConfig(ViewIniPath(state_.paths, state_.novel.templateName)),
                           state_.novel.templateName, treeWidth_, state_.style.fontColor,
                           state_.style.backColor, panelHeight_);
  ApplyTreeColors();
  LayoutMainWindow();
}

void MainWindow::OnMainWindowDestroying() {
  if (shutDown_ || !started_) return;
  shutDown_ = true;
  // 1. The page store lives in memory.
  state_.pageStore.Clear();
  // 2. The hot keys.
  if (hotKeys_) {
    hotKeys_->UnregisterAllHotKeys();
    hotKeys_->RestoreHostWindow();
  }
  if (tray_->trayIcon()) tray_->trayIcon()->hide();
  // 3. The scratch files "模板/Temp.*".
  const QString folder = QString::fromStdString(state_.paths.templateFolder());
  const QStringList scratch =
      QDir(folder).entryList({QStringLiteral("Temp.*")}, QDir::Files | QDir::Hidden);
  for (const QString& name : scratch) QFile::remove(folder + QLatin1Char('/') + name);
  instanceLock_.reset();
}

}  // namespace mz
