// Start-up and shutdown of the main window.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWebEngineView>

#include "app/display/reading_view.h"
#include "app/pagination/contents_tree.h"
#include "app/reader/main_window.h"
#include "app/reader/reader_features.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/trace.h"
#include "app/shell/tray_hider.h"
#include "app/shell/window_parts.h"
#include "app/shell/write_reports.h"
#include "core/config/novel_config.h"
#include "core/display/templates.h"
#include "core/display/window_place.h"
#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/novel/novel_name.h"
#include "core/text/encoding.h"
#include "platform/global_hotkey.h"

namespace mz {

bool MainWindow::Start(const QStringList& arguments) {
  started_ = true;
  ReaderFeatures& f = *features_;
  // Failed settings writes of the start-up are said once the window shows.
  writeReports_->Hold();
  // 1. The global hot key F11 hides the window to the tray.
  if (!options_.hotKeyBackend) {
    ownHotKeyBackend_ = platform::CreateSystemHotKeyBackend();
    options_.hotKeyBackend = ownHotKeyBackend_.get();
  }
  hotKeys_ = std::make_unique<platform::GlobalHotKeys>(*options_.hotKeyBackend);
  hotKeys_->SubclassHostWindow(static_cast<std::uintptr_t>(winId()));
  // The action runs later on the event loop; a window closed meanwhile is not touched.
  hotKeys_->RegisterGlobalHotKey(0, platform::kVkF11, [tray = QPointer<TrayHider>(tray_)] {
    if (tray) tray->ToggleTrayHiding();
  });

  // 2. The program configuration lives in the home folder, which may not exist yet.
  const FileResult homeMade = MakeFolders(state_.paths.home);

  // 3. The notice strip starts empty.
  f.online->ClearNotice();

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
  const FileResult handle = config_.SetInstanceHandle(DecimalText(static_cast<long long>(winId())));

  // 5.-7. The template folder and the default template.
  const TemplateCheck check = CheckTemplateFolder(state_.paths, config_.TemplateName());
  state_.novel.templateName = check.templateName;
  // A home folder (or template folder) that takes no files is said once; the reading view shows
  // the built-in skeleton meanwhile, and the failures of the files in it are not said again.
  if (!homeMade || !handle) {
    writeReports_->AnnounceUnwritable(state_.paths.home, homeMade ? handle : homeMade);
  } else if (!check.result) {
    writeReports_->AnnounceUnwritable(state_.paths.templateFolder(), check.result);
  }

  // 8. The template's layout settings.
  f.style->LoadTemplateLayout();

  // 10. Status bar, welcome page, menu check marks.
  InitMainWindowView();
  // 11. The recent files.
  f.recentFiles->Load();
  // 12.-14. The display style, the generated style sheet and the template's settings.
  f.style->LoadStyle();
  f.style->BuildStyleSheet();
  f.style->ApplyTemplateSettings();
  LayoutMainWindow();
  RestoreWindowPlacement();
  writeReports_->Release();

  // 15. The command line: blank arguments count as none.
  QString joined;
  for (const QString& argument : arguments) joined += argument + QLatin1Char(' ');
  Gbk path = Trim(GbkPath(joined.toStdString()));
  if (!arguments.isEmpty() && arguments.front() == u"Debug") {
    state_.debugMode = true;
    menus_.debug->menuAction()->setVisible(true);
    addressBox_->show();
  } else if (path.empty()) {
    const Gbk last = state_.recentFiles[0].caption;
    if (!last.empty() && FileExists(FsPath(last))) {
      // With Yes the novel opens and a page of it follows: the novel is read and the page's
      // skeleton loads while the question is up.
      const NovelConfig novelConfig(FsPath(UsableNovelConfigPath(last, state_.paths)));
      if (novelConfig.Exists() && ToInt(novelConfig.ReadingPosition()) >= 1) {
        f.display->PreloadBehindWelcome();
        f.opening->StartReadingNovel(last);
      }
      const qint64 askStart = MonotonicMs();
      if (prompt_->Ask(U(shell_texts::kRestoreQuestion), U(shell_texts::kTitleQuestion),
                       prompt::kQuestionYesNo) == prompt::kAnswerYes) {
        TraceMilestone("question-ms", MonotonicMs() - askStart);
        f.opening->OpenNovel(last);
        if (shutDown_) return false;
        f.recentFiles->ReturnToLastPosition();
        if (view_->preloadUnused()) f.display->ShowWelcomePage();
      } else {
        f.opening->DropStartedRead();  // its end is waited for
        // The page the skeleton replaced.
        if (view_->preloadUnused()) f.display->NavigateToWelcomePage();
      }
    }
  } else {
    // A path relative to the folder the reader was started in becomes a full one, so that the
    // recent files and the novel's settings name the same file wherever the reader starts next.
    path = GbkPath(
        QDir::cleanPath(QDir::current().absoluteFilePath(QString::fromStdString(FsPath(path))))
            .toStdString());
    f.opening->OpenNovel(path);
  }

  // 16. The program's own context menu on a right click in the page.
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { menus_.context->popup(view_->mapToGlobal(pos)); });

  // 17. The online check starts a second later.
  f.online->CheckOnlineSoon();
  return !shutDown_;
}

void MainWindow::InitMainWindowView() {
  tree_->Empty();
  status_->SetPartText(0, U(shell_texts::kStatusName));
  status_->SetPartText(1, U(shell_texts::kStatusSize) + QStringLiteral("0"));
  status_->SetPartText(2, U(shell_texts::kStatusProgress));
  status_->SetPartText(3, U(shell_texts::kStatusBuild) + QString::number(MZ_BUILD_NUMBER));
  status_->SetPartText(4, U(shell_texts::kStatusLines));
  status_->SetPartText(5, U(shell_texts::kStatusCharacters));
  features_->display->NavigateToWelcomePage();
  features_->filter->SyncViewMarks();
  features_->desktop->SyncOpenWithMark();
}

void MainWindow::RestoreWindowPlacement() {
  const std::optional<WindowPlacement> saved = config_.LoadWindowPlacement();
  if (!saved) {
    show();
    return;
  }
  std::vector<ScreenRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    screens.push_back({area.x(), area.y(), area.width(), area.height()});
  }
  QRect primary(0, 0, saved->width, saved->height);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    primary = screen->availableGeometry();
  const ScreenRect placed =
      PlaceWindow({saved->x, saved->y, saved->width, saved->height}, screens,
                  {primary.x(), primary.y(), primary.width(), primary.height()});
  setGeometry(placed.x, placed.y, placed.width, placed.height);
  features_->style->ShowStoredTreeWidth(saved->treeWidth);
  if (saved->maximized) {
    showMaximized();
  } else {
    show();
  }
}

void MainWindow::SaveWindowPlacement() {
  // The normal geometry, so that a maximised window comes back maximised over its own size.
  const QRect normal = isMaximized() ? normalGeometry() : geometry();
  WindowPlacement placement{normal.x(),      normal.y(),    normal.width(),
                            normal.height(), isMaximized(), features_->style->treeWidth()};
  // A hidden tree keeps the width it had when it was shown last.
  if (placement.treeWidth <= 0) {
    const std::optional<WindowPlacement> saved = config_.LoadWindowPlacement();
    placement.treeWidth = saved ? saved->treeWidth : 0;
  }
  // Said nowhere: the program is ending, and the window only comes back at its built-in place.
  (void)config_.SaveWindowPlacement(placement);
}

void MainWindow::OnMainWindowDestroying() {
  if (shutDown_ || !started_) return;
  shutDown_ = true;
  // What the reader leaves: the reading place and the window.
  features_->display->SaveReadingPlace();
  SaveWindowPlacement();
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
