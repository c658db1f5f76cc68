/*
 * Assembles the reader window: it builds the controls and menus, creates the features that do the
 * work, and wires them together. The features share state_, config_ and the controls by reference,
 * and reach features made after them through lambdas that look in features_ when called. Signals
 * from the tree, the view and the links go to the features, whose own signals come back to
 * recolour, enable or announce things. Most public commands just pass on to a feature. The
 * construction order matters, and so does taking the features down before the members they refer
 * to.
 */
#include "app/reader/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>
#include <QWebEngineView>
#include <cstdlib>

#include "app/display/reading_view.h"
#include "app/pagination/contents_tree.h"
#include "app/reader/file_drop.h"
#include "app/reader/reader_features.h"
#include "app/reader/window_settings_host.h"
#include "app/shell/actions.h"
#include "app/shell/app_icons.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/tray_hider.h"
#include "app/shell/window_parts.h"
#include "app/shell/write_reports.h"
#include "core/display/navigation_query.h"
#include "core/online/online_texts.h"
#include "platform/fonts.h"
#include "platform/global_hotkey.h"

namespace mz {
namespace {

// The caption doubles as the object name, with its "&" mark, so a lookup by name has to use the
// same text, such as "文件(&F)".
QMenu* AddMenu(QWidget* parent, QMenuBar* bar, const char* caption) {
  auto* menu = new QMenu(U(caption), parent);
  menu->setObjectName(U(caption));
  bar->addMenu(menu);
  return menu;
}

QMenu* AddSubMenu(QMenu* parent, const char* caption) {
  QMenu* menu = parent->addMenu(U(caption));
  menu->setObjectName(U(caption));
  return menu;
}

// `entries` in order at the end of `menu`; nullptr stands for a separator.
void Place(QMenu* menu, std::initializer_list<QAction*> entries) {
  // The order of the list is the order in the menu, since each entry is appended.
  for (QAction* entry : entries) {
    if (entry == nullptr) {
      menu->addSeparator();
    } else {
      PlaceAction(menu, entry);
    }
  }
}

}  // namespace

// config_ starts on an empty path only because it needs a value before the body runs; it is
// replaced as soon as the paths are known. The prompt and the font catalogue may be given in the
// options; those are borrowed and must outlive the window, while the ones made here are owned by
// it.
MainWindow::MainWindow(MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)), config_(std::string()) {
  // An empty home stands for "no paths given": the whole set is then taken from the environment,
  // not just the home.
  if (options_.paths.home.empty()) options_.paths = AppPathsFromEnvironment();
  state_.paths = options_.paths;
  config_ = ProgramConfig(state_.paths.configPath());
  if (options_.prompt) {
    prompt_ = options_.prompt;
  } else {
    ownPrompt_ = std::make_unique<WidgetUserPrompt>(this);
    prompt_ = ownPrompt_.get();
  }
  if (!options_.fonts) {
    ownFonts_ = platform::CreateSystemFontCatalog();
    options_.fonts = ownFonts_.get();
  }
  // Needs prompt_, which is set on both branches above.
  writeReports_ = std::make_unique<WriteReports>(*prompt_);
  // The design caption; opening a novel replaces it with the novel's name.
  setWindowTitle(U(shell_texts::kDesignCaption));
  setWindowIcon(icons::ProgramIcon());
  tray_ = new TrayHider(this, this);
  // The next six calls depend on each other. The features take references to the controls, the
  // menus and the tool bar take actions from the features, and the routing connects controls to
  // features. Moving MakeFeatures ahead of BuildControls would dereference null control pointers;
  // moving PlaceMenuEntries ahead of MakeFeatures would find no actions.
  BuildControls();
  BuildMenus();
  MakeFeatures();
  PlaceMenuEntries();
  PlaceToolbarButtons();
  RouteWindowEvents();
  resize(800, 600);
}

MainWindow::~MainWindow() {
  // Runs first, while the features, the view and the configuration are all still there. closeEvent
  // calls it as well, so it has to bear a second call.
  OnMainWindowDestroying();
  // The features hold references to state_, config_, the prompt and the controls, so they go
  // before any of these. They are also children of this window; deleting them here takes them off
  // its child list, and the base class does not delete them again.
  features_.reset();
  // The controls outlive this object's members; their last signals must not reach it.
  view_->disconnect(this);
  tree_->disconnect(this);
}

// Creates the controls with their object names but gives them no positions; LayoutMainWindow does
// that, called by the client area. The widgets belong to their Qt parents, so the members are
// plain pointers that are never deleted here.
void MainWindow::BuildControls() {
  client_ = new ClientArea(this, [this] { LayoutMainWindow(); });
  client_->setObjectName(QStringLiteral("MainWindow"));
  setCentralWidget(client_);

  tree_ = new ContentsTree(client_);
  splitter_ = new SplitterBar(client_);
  splitter_->setObjectName(QStringLiteral("分隔条1"));
  view_ = new ReadingView(QString::fromStdString(state_.paths.home), client_);
  view_->setObjectName(QStringLiteral("互联网浏览器1"));

  panel_ = new QFrame(client_);
  panel_->setObjectName(QStringLiteral("外形框_控制"));
  linkPageUp_ = new LinkLabel(QStringLiteral("向上翻页"), panel_);
  linkPageUp_->setObjectName(QStringLiteral("超级链接框3"));
  linkPrior_ = new LinkLabel(QStringLiteral("←"), panel_);
  linkPrior_->setObjectName(QStringLiteral("超级链接框4"));
  linkNext_ = new LinkLabel(QStringLiteral("→"), panel_);
  linkNext_->setObjectName(QStringLiteral("超级链接框5"));
  linkPageDown_ = new LinkLabel(QStringLiteral("向下翻页"), panel_);
  linkPageDown_->setObjectName(QStringLiteral("超级链接框2"));

  toolbar_ = new QToolBar(client_);
  toolbar_->setObjectName(QStringLiteral("工具条1"));
  toolbar_->setIconSize(QSize(16, 16));
  toolbar_->setMovable(false);

  status_ = new StatusBar(client_);
  status_->setObjectName(QStringLiteral("状态条1"));
  // Each part is as wide as the longest text it shows; part 0 takes the rest.
  const QString digits(10, QLatin1Char('8'));
  // The sample texts stand for the longest values: ten digits for the size here, seven for the
  // line and the character in parts 4 and 5. A new text for one of these parts belongs in its
  // list, or it may not fit.
  status_->FitPart(1, {U(shell_texts::kStatusSize) + digits, U("字数：") + digits});
  status_->FitPart(2, {U(shell_texts::kStatusProgress), U("进度：99.99%"), U("进度：100%")});
  status_->FitPart(
      3, {U(shell_texts::kStatusBuild) + QString::number(MZ_BUILD_NUMBER),
          FromGbk(online_texts::StatusUpToDate()), FromGbk(online_texts::StatusNewVersion()),
          FromGbk(online_texts::StatusVersionFailed())});
  status_->FitPart(4, {QStringLiteral("行:") + digits.left(7)});
  status_->FitPart(5, {QStringLiteral("字:") + digits.left(7)});
  // A child of the status bar but not one of its parts: LayoutMainWindow lays it over part 3. It
  // is hidden except while a page loads.
  progress_ = new QProgressBar(status_);
  progress_->setObjectName(QStringLiteral("进度条1"));
  progress_->setRange(0, 100);
  progress_->setTextVisible(false);
  progress_->hide();

  noticeStrip_ = new QFrame(client_);
  noticeStrip_->setObjectName(QStringLiteral("外形框_滚动广告"));
  noticeStrip_->hide();  // until the product site has a notice

  // Shares its rectangle with the notice strip, see LayoutMainWindow, and starts hidden like it.
  addressBox_ = new QLineEdit(client_);
  addressBox_->setObjectName(QStringLiteral("编辑框1"));
  addressBox_->hide();
}

// Creates the empty menus in the order they have on the menu bar; PlaceMenuEntries fills them once
// the actions exist. Menus that are not for the bar are added all the same and hidden through
// their menu action, which leaves the menu itself usable elsewhere.
void MainWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  menus_.file = AddMenu(this, bar, "文件(&F)");
  menus_.view = AddMenu(this, bar, "查看(&V)");
  menus_.bookmarks = AddMenu(this, bar, "书签(&M)");
  // Grey until the bookmarks report that they are available; RouteWindowEvents connects that
  // signal.
  menus_.bookmarks->menuAction()->setEnabled(false);
  menus_.help = AddMenu(this, bar, "帮助(&H)");
  menus_.hotKeyReminder = AddMenu(this, bar, "[F11隐藏本窗口至右下角]");
  menus_.hotKeyReminder->menuAction()->setEnabled(false);
  menus_.programSettings = AddMenu(this, bar, "程序设置");
  // Hidden on the bar, as this menu is popped up by the arrow of the tool bar's "分页配置" button.
  menus_.programSettings->menuAction()->setVisible(false);
  menus_.debug = AddMenu(this, bar, "调试菜单");
  menus_.debug->menuAction()->setVisible(false);
  menus_.context = AddMenu(this, bar, "右键菜单");
  menus_.context->menuAction()->setVisible(false);
}

// Creates the features in the order of their needs: a feature passed as "*f.name" must already
// exist, so a new one goes after all those it is given. Where two features need each other, one
// side gets a lambda that looks in features_ at the time of the call. In these records `.novel`
// takes state_ itself and `.info` takes state_.novel, which is easy to mix up.
void MainWindow::MakeFeatures() {
  // Stored in the member before it is filled, because the settings host gets a reference to it and
  // the lambdas below go through features_. Until this method ends, some of its pointers are still
  // null.
  features_ = std::make_unique<ReaderFeatures>();
  ReaderFeatures& f = *features_;
  UserPrompt& prompt = *prompt_;
  settingsHost_ = std::make_unique<WindowSettingsHost>(state_, config_, prompt, f);

  f.voices =
      std::make_unique<Voices>(options_.pinyinVoice, options_.settingsVoice, options_.readingVoice);
  // A borrowed pointer into the voices, valid only as long as features_ holds them.
  state_.settingsVoice = &f.voices->settings();
  f.settings = std::make_unique<SettingsOpeners>(*settingsHost_, *this, this);
  f.filter = std::make_unique<FilterMenus>(FilterMenus::Given{.config = config_,
                                                              .prompt = prompt,
                                                              .writeReports = *writeReports_,
                                                              .view = *view_,
                                                              .paths = state_.paths},
                                           this);
  f.pinyin = std::make_unique<PinyinCommands>(PinyinCommands::Given{.prompt = prompt,
                                                                    .view = *view_,
                                                                    .voice = f.voices->popup(),
                                                                    .config = config_,
                                                                    .info = state_.novel,
                                                                    .debugMode = state_.debugMode,
                                                                    .settings = *f.settings,
                                                                    .window = *this},
                                              this);
  f.online =
      std::make_unique<OnlineMenus>(OnlineMenus::Given{.noticeStrip = *noticeStrip_,
                                                       .debugMode = state_.debugMode,
                                                       .status = *status_,
                                                       .view = *view_,
                                                       .config = config_,
                                                       .prompt = prompt,
                                                       .timeoutMs = options_.onlineTimeoutMs},
                                    this);
  f.desktop = std::make_unique<DesktopMenus>(
      DesktopMenus::Given{.desktop = options_.desktop, .prompt = prompt}, this);
  // Comes after the filter, the pinyin commands and the online menus: it takes the filter by
  // reference, and copies of the other two's action pointers as the commands on a selection.
  f.display = std::make_unique<PageDisplay>(
      PageDisplay::Given{
          .view = *view_,
          .tree = *tree_,
          .status = *status_,
          .window = *this,
          .prompt = prompt,
          .novel = state_,
          .info = state_.novel,
          .paths = state_.paths,
          .filter = *f.filter,
          .writeReports = *writeReports_,
          .selectionCommands = {f.pinyin->actions().annotate, f.online->actions().searchBaidu,
                                f.online->actions().translateBaidu, f.online->actions().baike}},
      this);
  f.navigation = std::make_unique<Navigation>(Navigation::Given{.display = *f.display,
                                                                .tree = *tree_,
                                                                .view = *view_,
                                                                .prompt = prompt,
                                                                .novel = state_,
                                                                .info = state_.novel},
                                              this);
  // Gets a way to show an item rather than the navigation itself; the lambda finds the navigation
  // through features_ when an item is to be shown.
  f.contentsCheck = std::make_unique<ContentsCheckMenu>(
      ContentsCheckMenu::Given{
          .novel = state_,
          .tree = *tree_,
          .window = *this,
          .showItem = [this](int item) { features_->navigation->ShowItem(item); }},
      this);
  // The layout callback and LayoutMainWindow refer to each other: the layout asks this feature for
  // the tree width and the panel height. A callback during this construction does nothing, because
  // f.style is still null then.
  f.style =
      std::make_unique<StyleMenus>(StyleMenus::Given{.config = config_,
                                                     .style = state_.style,
                                                     .info = state_.novel,
                                                     .paths = state_.paths,
                                                     .fonts = *options_.fonts,
                                                     .view = *view_,
                                                     .tree = *tree_,
                                                     .display = *f.display,
                                                     .window = *this,
                                                     .writeReports = *writeReports_,
                                                     .layOut = [this] { LayoutMainWindow(); }},
                                   this);
  f.listening = std::make_unique<ListeningCommands>(
      ListeningCommands::Given{.prompt = prompt,
                               .voice = f.voices->reading(),
                               .config = config_,
                               .novel = state_,
                               .info = state_.novel,
                               .paths = state_.paths,
                               .view = *view_,
                               .display = *f.display,
                               .navigation = *f.navigation,
                               .filter = *f.filter,
                               .clock = options_.listeningClock},
      this);
  f.find = std::make_unique<mz::FindCommand>(mz::FindCommand::Given{.prompt = prompt,
                                                                    .find = state_.find,
                                                                    .novel = state_,
                                                                    .info = state_.novel,
                                                                    .view = *view_,
                                                                    .navigation = *f.navigation,
                                                                    .display = *f.display,
                                                                    .filter = *f.filter,
                                                                    .window = *this},
                                             this);
  f.bookmarks =
      std::make_unique<BookmarkMenu>(BookmarkMenu::Given{.prompt = prompt,
                                                         .writeReports = *writeReports_,
                                                         .bookmarkSlots = state_.bookmarkSlots,
                                                         .novel = state_,
                                                         .navigation = *f.navigation},
                                     this);
  // Opening a novel needs this menu, and this menu opens novels. The lambda breaks the circle: it
  // goes through OpenNovel to f.opening, which is made further down, so it must not be called
  // before MakeFeatures has ended.
  f.recentFiles = std::make_unique<RecentFilesMenu>(
      RecentFilesMenu::Given{.config = config_,
                             .recentFiles = state_.recentFiles,
                             .prompt = prompt,
                             .writeReports = *writeReports_,
                             .novel = state_,
                             .navigation = *f.navigation,
                             .openNovel = [this](const Gbk& path) { OpenNovel(path); }},
      this);
  // Has no parent argument, unlike the features around it, so features_ alone owns it. Its lambda
  // opens the settings on the pagination page.
  f.paginationPrompts = std::make_unique<PaginationPrompts>(
      PaginationPrompts::Given{.prompt = prompt, .novel = state_, .showPaginationSettings = [this] {
                                 features_->settings->Open(SettingsWindow::kPagination, false);
                               }});
  // Takes the largest set of features, so it stands near the end: the display, the bookmarks, the
  // recent files, the find command and the pagination prompts must all exist by now.
  f.opening =
      std::make_unique<NovelOpening>(NovelOpening::Given{.novel = state_,
                                                         .info = state_.novel,
                                                         .paths = state_.paths,
                                                         .config = config_,
                                                         .prompt = prompt,
                                                         .debugMode = state_.debugMode,
                                                         .window = *this,
                                                         .status = *status_,
                                                         .tree = *tree_,
                                                         .view = *view_,
                                                         .display = *f.display,
                                                         .bookmarks = *f.bookmarks,
                                                         .recentFiles = *f.recentFiles,
                                                         .find = *f.find,
                                                         .paginationPrompts = *f.paginationPrompts,
                                                         .writeReports = *writeReports_,
                                                         .endProgram =
                                                             [this](int status) {
                                                               // Set before the call because EndProgramAtOnce can
                                                               // return: a handler given in the options may come
                                                               // back, and the window then still goes through its
                                                               // normal end.
                                                               shutDown_ = true;
                                                               EndProgramAtOnce(status);
                                                             }},
                                     this);
  f.encoding = std::make_unique<EncodingMenu>(
      EncodingMenu::Given{.prompt = prompt,
                          .novel = state_,
                          .window = *this,
                          .readAgain =
                              [this] {
                                // The page that was read comes back in the new encoding.
                                const Gbk path = state_.novelPath;
                                // OpenNovel takes the path by reference, so it gets a local copy;
                                // state_.novelPath itself could change under the opening.
                                OpenNovel(path);
                                // Must follow the opening, as it goes back to a place in the novel
                                // that has just been read again.
                                features_->recentFiles->ReturnToLastPosition();
                              }},
      this);
  // The debug flag is handed over by reference, so a change of state_.debugMode after this point
  // is seen by the menu's entries.
  f.debug = std::make_unique<DebugMenu>(DebugMenu::Given{.prompt = prompt,
                                                         .config = config_,
                                                         .novel = state_,
                                                         .info = state_.novel,
                                                         .debugMode = state_.debugMode,
                                                         .settings = *f.settings,
                                                         .pinyin = *f.pinyin,
                                                         .window = *this},
                                        this);
}

// Puts the features' actions into the menus made by BuildMenus. The menus do not own the actions,
// so one action can stand in several places, as listening.start does in "听书...", the context menu
// and the tool bar, with the same enabled state everywhere.
void MainWindow::PlaceMenuEntries() {
  const ReaderFeatures& f = *features_;
  const auto& opening = f.opening->actions();
  const auto& recent = f.recentFiles->actions();
  const auto& style = f.style->actions();
  const auto& filter = f.filter->actions();
  const auto& find = f.find->actions();
  const auto& pinyin = f.pinyin->actions();
  const auto& settings = f.settings->actions();
  const auto& bookmarks = f.bookmarks->actions();
  const auto& online = f.online->actions();
  const auto& desktop = f.desktop->actions();
  const auto& display = f.display->actions();
  const auto& debug = f.debug->actions();
  const auto& listening = f.listening->actions();

  // "文件(&F)": 打开, 最近打开... (清空列表, open1..open5), 退出.
  PlaceAction(menus_.file, opening.openNovel);
  QMenu* recentMenu = AddSubMenu(menus_.file, "最近打开...");
  // The null entry puts a separator between the clearing entry and the recent files that follow.
  Place(recentMenu, {recent.clear, nullptr});
  for (QAction* item : recent.items) PlaceAction(recentMenu, item);
  menus_.file->addSeparator();
  QAction* exit = MakeAction(this, "退出(&X)");
  // Leaves through close(), so that closeEvent does its work just as with the window's own close
  // button.
  connect(exit, &QAction::triggered, this, &QWidget::close);
  PlaceAction(menus_.file, exit);

  // "查看(&V)": the style and night mode, 简繁..., the reflow, find, pinyin, 听书..., 过滤器...,
  // 文字编码, 目录体检, the auto-scrolling speed, the display options.
  Place(menus_.view, {style.font, style.fontColor, style.backColor, style.night});
  QMenu* conversion = AddSubMenu(menus_.view, "简繁...");
  Place(conversion,
        {filter.convertNone, nullptr, filter.convertSimplified, filter.convertTraditional});
  Place(menus_.view,
        {display.reflow, display.foldBlankLines, find.find, find.findNext, pinyin.inputWindow});
  // "听书...": reading aloud and its sleep timer ("定时停止").
  QMenu* listeningMenu = AddSubMenu(menus_.view, "听书...");
  Place(listeningMenu, {listening.start, listening.pause, listening.stop, nullptr});
  QMenu* sleepMenu = AddSubMenu(listeningMenu, "定时停止");
  for (QAction* choice : listening.sleepChoices) PlaceAction(sleepMenu, choice);
  QMenu* filterMenu = AddSubMenu(menus_.view, "过滤器...");
  Place(filterMenu, {filter.filterOn, settings.filterSettings});
  QMenu* encodingMenu = AddSubMenu(menus_.view, "文字编码");
  for (QAction* choice : f.encoding->actions().choices) PlaceAction(encodingMenu, choice);
  // The marks are brought up to date each time the submenu is about to open, so they need no
  // update at the moment the encoding changes.
  connect(encodingMenu, &QMenu::aboutToShow, f.encoding.get(), &EncodingMenu::SyncMarks);
  // The list of every hit ("查找全部") opens beside the page.
  addDockWidget(Qt::RightDockWidgetArea, f.find->panel());
  // Hidden at once, as a docked panel would otherwise appear together with the window.
  f.find->panel()->hide();
  Place(menus_.view, {f.contentsCheck->actions().check, nullptr, style.scrollFaster,
                      style.scrollSlower, nullptr, settings.displayOptions});

  // "书签(&M)": 添加, 管理书签, the ten slots, the last reading position.
  Place(menus_.bookmarks, {bookmarks.add, settings.manageBookmarks, nullptr});
  for (QAction* slot : bookmarks.slotItems) PlaceAction(menus_.bookmarks, slot);
  Place(menus_.bookmarks, {nullptr, recent.returnToLast});

  // "帮助(&H)".
  Place(menus_.help, {online.helpTopics, desktop.shortcut, desktop.openWith, online.newVersion,
                      online.feedback, nullptr, pinyin.regexHelp, settings.about});

  // The reminder of the hot key has one entry that does nothing.
  PlaceAction(menus_.hotKeyReminder, MakeAction(this, "qentix"));

  // "程序设置": the tool bar's drop-down.
  Place(menus_.programSettings,
        {settings.displaySettings, settings.paginationSettings, settings.bookmarkManagement,
         settings.filterItems, settings.voiceSettings});

  Place(menus_.debug,
        {debug.firstOpen, debug.digitClass, debug.loading, debug.settings, debug.pinyinPopup});

  // "右键菜单": the reading view's context menu.
  Place(menus_.context, {display.copy, nullptr, filter.contextNone, filter.contextSimplified,
                         filter.contextTraditional, nullptr, filter.contextFilter, nullptr,
                         pinyin.annotate, nullptr, online.searchBaidu, online.translateBaidu,
                         online.baike, nullptr, filter.addToFilter, nullptr, display.refresh});
  // The shortcuts of the hidden context menu work in the whole window.
  addAction(display.copy);
  addAction(display.refresh);
  // Reading aloud also starts from the context menu, and pauses and stops from the tray.
  menus_.context->insertAction(display.refresh, listening.start);
  // Both insertions go in front of the refresh entry, so the menu ends with: add to filter,
  // separator, start reading, separator, refresh.
  menus_.context->insertSeparator(display.refresh);
  // The tray gets the same two actions as the menu, so their state agrees in both places.
  tray_->SetMenuEntries({listening.pause, listening.stop});
}

// Fills toolbarEntries_ with 17 entries whose positions are used as numbers by toolbarEntry and
// RunToolbarCommand. Separators count too: index 1 is the full screen button, 7 the pagination
// button and 16 the annotate button. Inserting or removing an entry shifts every number after it.
void MainWindow::PlaceToolbarButtons() {
  const ReaderFeatures& f = *features_;
  const auto& style = f.style->actions();
  const auto& navigation = f.navigation->actions();
  const auto& display = f.display->actions();
  QAction* const buttons[17] = {nullptr,
                                style.fullScreen,
                                nullptr,
                                style.bold,
                                style.fontColorButton,
                                style.backColorButton,
                                nullptr,
                                f.settings->actions().paginationButton,
                                nullptr,
                                navigation.prior,
                                navigation.pageUp,
                                navigation.pageDown,
                                navigation.next,
                                nullptr,
                                display.novelInfo,
                                display.resetContent,
                                f.pinyin->actions().annotateButton};
  // The loop runs over toolbarEntries_ and reads buttons at the same index, so the two arrays must
  // keep the same length.
  for (std::size_t i = 0; i < toolbarEntries_.size(); ++i) {
    if (buttons[i] == nullptr) {
      toolbarEntries_[i] = toolbar_->addSeparator();
    } else {
      toolbarEntries_[i] = buttons[i];
      PlaceAction(toolbar_, toolbarEntries_[i]);
    }
  }
  // Reading aloud after them (its actions belong to the View menu).
  const auto& listening = f.listening->actions();
  // These are left out of toolbarEntries_, so they have no number and leave the 17 positions as
  // they are.
  toolbar_->addSeparator();
  toolbar_->addActions({listening.start, listening.pause, listening.stop});
  // "分页配置" opens the settings on a click, its arrow pops up "程序设置".
  if (auto* button = qobject_cast<QToolButton*>(
          toolbar_->widgetForAction(f.settings->actions().paginationButton))) {
    // A tool bar makes the button for an action when the action is added, so this has to come
    // after the loop; the cast gives null if there is no such button. The menu is only attached
    // here: its entries come from PlaceMenuEntries.
    button->setMenu(menus_.programSettings);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    PopUpMenuAtMouse(button);
  }
}

// Connects controls and features to each other, so both must exist. Connections with a feature as
// receiver end when that feature is deleted; those from the view and the tree to this window are
// cut by the destructor.
void MainWindow::RouteWindowEvents() {
  ReaderFeatures& f = *features_;
  connect(tree_, &ContentsTree::itemChosen, f.display.get(), &PageDisplay::ShowSelectedPage);
  // A change of the filter or the conversion is applied by showing the current page again.
  connect(f.filter.get(), &FilterMenus::pageToShowAgain, f.display.get(),
          &PageDisplay::RefreshPage);
  // The next three connections pass feature signals on as the window's own, so a listener needs to
  // know only the window.
  connect(f.display.get(), &PageDisplay::pageShown, this, &MainWindow::pageShown);
  connect(f.display.get(), &PageDisplay::placeChanged, this, &MainWindow::readingPlaceChanged);
  connect(f.find.get(), &mz::FindCommand::pageMarked, this, &MainWindow::pageMarked);
  connect(splitter_, &SplitterBar::moved, f.style.get(), &StyleMenus::SetTreeWidth);
  connect(f.style.get(), &StyleMenus::colorsChanged, this, &MainWindow::ColorPanel);
  // The menu "书签(&M)" and "书签管理" follow the bookmarks' availability.
  connect(f.bookmarks.get(), &BookmarkMenu::availabilityChanged, this, [this](bool available) {
    // The menu and the settings entry are switched together, as both lead to the same bookmarks.
    menus_.bookmarks->menuAction()->setEnabled(available);
    features_->settings->actions().bookmarkManagement->setEnabled(available);
  });

  Navigation* navigation = f.navigation.get();
  // The arrows change the page through the navigation, while the two links after them only scroll
  // the view by one screen.
  connect(linkPrior_, &LinkLabel::activated, navigation, &Navigation::PriorPage);
  connect(linkNext_, &LinkLabel::activated, navigation, &Navigation::NextPage);
  connect(linkPageUp_, &LinkLabel::activated, this, [this] { view_->ScrollOneScreen(false); });
  connect(linkPageDown_, &LinkLabel::activated, this, [this] { view_->ScrollOneScreen(true); });

  connect(view_, &QWebEngineView::loadStarted, progress_, &QWidget::show);
  connect(view_, &QWebEngineView::loadFinished, progress_, &QWidget::hide);
  connect(view_, &QWebEngineView::loadProgress, this, [this](int percent) {
    // When there is no value for a percentage, the bar keeps the one it shows.
    if (auto value = ProgressBarValue(percent, 100)) progress_->setValue(*value);
  });
  // fromUserInput accepts what people type, so an address without a scheme gets one.
  connect(addressBox_, &QLineEdit::returnPressed, this,
          [this] { view_->Navigate(QUrl::fromUserInput(addressBox_->text())); });
  // Writing the address back cannot start another load, because setText does not emit
  // returnPressed.
  connect(view_, &QWebEngineView::urlChanged, this,
          [this](const QUrl& url) { addressBox_->setText(url.toString()); });

  // Owned by this window, which is passed as its parent, so the pointer need not be kept. It
  // watches the view's present child widgets and those added later.
  new FileDrop(this, view_, [this](const Gbk& path) { features_->opening->OpenChosenFile(path); });
}

// Places every control by hand from the client area's size. The tool bar takes the top 24 pixels
// and the status bar the bottom 20; the tree, the splitter and the view share the h - 44 between
// them. With h = 560 the tree is 516 high and ends at 540, where the status bar begins.
void MainWindow::LayoutMainWindow() {
  // The view layout is the style menus' (nothing to lay out before they are made).
  if (!features_ || !features_->style) return;
  const int w = client_->width();
  const int h = client_->height();
  const int treeWidth = features_->style->treeWidth();
  const int panelHeight = features_->style->panelHeight();
  // The tool bar is as wide as its buttons need (at least 380); the strips at the top right start
  // after it.
  const int toolbarWidth = std::min(w, std::max(380, toolbar_->sizeHint().width()));
  // At least 380 wide, more if the buttons ask for it, but never wider than the client area.
  toolbar_->setGeometry(0, 0, toolbarWidth, 24);
  status_->setGeometry(0, h - 20, w, 20);
  // Part 0 absorbs changes of the window's width; the other parts keep their fitted widths.
  status_->SetFirstPartWidth(w - status_->OtherPartsWidth());
  // Follows the width of part 0, which moves part 3 along. The bar is inset by 1 pixel at the
  // sides and 2 above and below, leaving the part's border free.
  progress_->setGeometry(status_->PartRect(3).adjusted(1, 2, -1, -2));

  const QRect tree(0, 24, treeWidth, h - 44);
  tree_->setGeometry(tree);
  // The 3 pixels are the splitter's: with a tree 200 wide in a client area of 800, the splitter
  // covers 200 to 203 and the view starts at 203 with a width of 597.
  const int viewLeft = tree.width() + 3;
  const int viewWidth = w - tree.width() - 3;
  // The panel's top is fixed 40 pixels above the tree's lower edge and only its height varies. At
  // a height of 40 it fills the space below the view; at 0 it vanishes and the view reaches down
  // to the status bar.
  panel_->setGeometry(viewLeft, tree.top() + tree.height() - 40, viewWidth, panelHeight);
  const int middle = viewWidth / 2;
  // Centres links of 20 pixels in a strip of 40, so they start 10 pixels down.
  const int linkTop = (40 - 20) / 2;
  // The four links stand side by side around the middle. For a view 597 wide the middle is 298:
  // page up covers 194 to 274, back 274 to 298, forward 298 to 322, page down 322 to 402. A change
  // to one width has to move its neighbours.
  linkPrior_->setGeometry(middle - 24, linkTop, 24, 20);
  linkNext_->setGeometry(middle, linkTop, 24, 20);
  linkPageDown_->setGeometry(middle + 24, linkTop, 80, 20);
  linkPageUp_->setGeometry(middle - 104, linkTop, 80, 20);
  splitter_->setGeometry(tree.width(), tree.top(), 3, tree.height());
  // Gives up exactly the panel's height, so the view and a panel of 40 pixels meet without a gap
  // or an overlap.
  view_->setGeometry(viewLeft, tree.top(), viewWidth, tree.height() - panelHeight);

  // The notice strip fills the top row right of the tool bar (from 380, or from the tool bar's end
  // when its buttons need more); its line fills it.
  const int stripLeft = std::max(380, toolbarWidth);
  // Keeps 20 pixels free at the right: with 800 in all and a tool bar of 450, the strip is 330
  // wide. In a narrow window the difference goes negative, for instance 390 - 380 - 20 = -10, and
  // is taken as 0.
  const int stripWidth = std::max(0, w - stripLeft - 20);
  noticeStrip_->setGeometry(stripLeft, 2, stripWidth, 20);
  addressBox_->setGeometry(stripLeft, 2, stripWidth, 20);
  noticeStrip_->raise();
  // Raised last, so it covers the notice strip if both are visible, since they have the same
  // rectangle.
  addressBox_->raise();
}

// Gives the panel under the view the page's background and its links the page's link colour. Each
// palette is copied, changed in one role and set again, which leaves the other roles as they were.
void MainWindow::ColorPanel(const PageColors& colors) {
  // Without this a plain child widget does not paint its own Window colour, and the palette change
  // would not show.
  panel_->setAutoFillBackground(true);
  QPalette back = panel_->palette();
  back.setColor(QPalette::Window, FromColorNumber(colors.back));
  panel_->setPalette(back);
  for (LinkLabel* link : {linkPageUp_, linkPrior_, linkNext_, linkPageDown_}) {
    QPalette text = link->palette();
    text.setColor(QPalette::WindowText, FromColorNumber(colors.link));
    link->setPalette(text);
  }
}

// This and the similar one-line methods below use features_ without a check, so they may be called
// only between the end of construction and the start of destruction.
void MainWindow::OpenNovel(const Gbk& path) { features_->opening->OpenNovel(path); }

void MainWindow::OnOpenMenu() { features_->opening->ChooseAndOpen(); }

void MainWindow::OnRecentItemClicked(int n) { features_->recentFiles->OpenEntry(n); }

void MainWindow::ClearRecentFiles() { features_->recentFiles->Clear(); }

// Does what a click on the numbered tool bar entry does. An index out of range gives null and a
// separator has nothing to run; both are ignored.
void MainWindow::RunToolbarCommand(int index) {
  QAction* button = toolbarEntry(index);
  if (button != nullptr && !button->isSeparator()) button->trigger();
}

void MainWindow::FindCommand() { features_->find->Run(); }

Gbk MainWindow::GetSelectionText() const { return view_->SelectionText(); }

void MainWindow::OpenFeedbackPage() { features_->online->OpenFeedbackPage(); }

void MainWindow::ApplyServerReply(const QByteArray& body) {
  features_->online->ApplyServerReply(body);
}

bool MainWindow::bookmarkMenuEnabled() const { return features_->bookmarks->available(); }

// Goes through the bookmark menu rather than writing the list here, so that the menu can keep its
// own state in step.
void MainWindow::SaveBookmarkList(const BookmarkList& list) {
  features_->bookmarks->SaveList(list);
}

PinyinPopup* MainWindow::pinyinPopup() const { return features_->pinyin->popup(); }

ListeningCommands& MainWindow::listening() const { return *features_->listening; }

QTreeWidget* MainWindow::contentsTree() const { return tree_; }

std::optional<NovelPlace> MainWindow::readingPlace() const {
  return features_->display->readingPlace();
}

int MainWindow::selectedIndex() const { return tree_->SelectedIndex(); }

QAction* MainWindow::toolbarEntry(int index) const {
  // The range is tested while the index is still signed; -1 turned into a size_t would be a huge
  // number. Separators are returned like other entries, so a caller has to check for them.
  return index >= 0 && index < 17 ? toolbarEntries_[static_cast<std::size_t>(index)] : nullptr;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Done while the window is still whole, before the close is accepted. The event is accepted in
  // every case, so nothing here lets the user call the closing off.
  OnMainWindowDestroying();
  event->accept();
  QMainWindow::closeEvent(event);
}

// Only a window that holds the instance lock writes its handle. internalWinId is used because it
// reports the present handle without creating a native window, as winId would; it is 0 while there
// is none, and no handle is recorded then. A failed write is ignored, and the event goes on to the
// base class either way.
bool MainWindow::event(QEvent* event) {
  // The native window is made again once the first web content shows (its surface changes): the
  // instance record follows it.
  if (event->type() == QEvent::WinIdChange && instanceLock_ && internalWinId() != 0)
    (void)config_.SetInstanceHandle(DecimalText(static_cast<long long>(internalWinId())));
  return QMainWindow::event(event);
}

// A handler in the options takes the place of ending the process, and control then returns to the
// caller. Without one this does not return.
void MainWindow::EndProgramAtOnce(int status) {
  if (options_.endProgram) {
    options_.endProgram(status);
    return;
  }
  // _Exit runs no destructors and no exit handlers and need not write out buffered streams, so
  // they are flushed by hand first. Anything else that must be kept has to be saved before this
  // call.
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace mz
