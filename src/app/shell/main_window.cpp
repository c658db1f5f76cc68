/*
 * Builds the reader's main window, a page tree beside a web view with menus, tool bar and status
 * bar, and wires their signals to the commands. The constructor settles paths, settings and prompt
 * first, then makes controls, menus and tool bar in that order, because the tool bar step needs
 * both the empty bar from the controls and a menu to hang on one button. Selecting a tree item
 * shows its page; the view reports back with generation numbers, by which signals of a superseded
 * load are ignored. Positions are computed by hand in LayoutMainWindow, which the client area
 * calls back.
 */
#include "app/shell/main_window.h"
#include "app/shell/qt_text.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEngineView>
#include <cstdlib>

#include "app/display/reading_view.h"
#include "app/shell/app_icons.h"
#include "app/shell/shell_texts.h"
#include "app/shell/trace.h"
#include "app/shell/tray_hider.h"
#include "app/shell/window_parts.h"
#include "core/display/navigation_query.h"
#include "core/display/templates.h"
#include "core/text/encoding.h"
#include "platform/desktop.h"
#include "platform/global_hotkey.h"
#include "platform/speech/speech_engine.h"

namespace mz {
namespace {

// The caption, mnemonic included, doubles as the object name, so changing a caption also changes
// the name a lookup needs. Some captions occur twice, such as "不改变" in the view and context menus;
// a lookup of those by name from the window is ambiguous.
QAction* AddEntry(QMenu* menu, const char* caption, const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(U(caption));
  action->setObjectName(U(caption));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

// QMenuBar::addMenu does not take ownership of a menu passed to it; `parent` deletes it.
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

}  // namespace

// config_ starts with an empty path because the real one is known only after the paths are settled
// in the body, where it is replaced.
MainWindow::MainWindow(MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)), config_(std::string()) {
  // An empty home counts as "no paths given": the whole set is replaced, including other paths the
  // caller may have filled in.
  if (options_.paths.home.empty()) options_.paths = AppPathsFromEnvironment();
  state_.paths = options_.paths;
  config_ = ProgramConfig(state_.paths.configPath());
  // A prompt from the options is borrowed and must outlive the window; the window owns only the
  // one it makes itself.
  if (options_.prompt) {
    prompt_ = options_.prompt;
  } else {
    ownPrompt_ = std::make_unique<WidgetUserPrompt>(this);
    prompt_ = ownPrompt_.get();
  }
  // The design caption; opening a novel replaces it with the novel's name.
  setWindowTitle(U(shell_texts::kDesignCaption));
  setWindowIcon(icons::ProgramIcon());
  tray_ = new TrayHider(this, this);
  BuildControls();
  BuildMenus();
  BuildToolbar();
  SetUpOnlineServices();
  InitPinyinAndSpeech();
  ConnectBookmarksAndFind();
  InstallFileDrop();
  ConnectSettingsOpeners();
  resize(800, 600);
}

MainWindow::~MainWindow() {
  // Also called by closeEvent, so a window that is closed before it is destroyed goes through it
  // twice.
  OnMainWindowDestroying();
  // The controls outlive this object's members; their last signals must not reach it.
  view_->disconnect(this);
  tree_->disconnect(this);
}

void MainWindow::BuildControls() {
  // The callback touches nearly every control made below without null checks, so it must not run
  // before this method has finished.
  client_ = new ClientArea(this, [this] { LayoutMainWindow(); });
  client_->setObjectName(QStringLiteral("MainWindow"));
  setCentralWidget(client_);

  tree_ = new QTreeWidget(client_);
  tree_->setObjectName(QStringLiteral("树型框1"));
  tree_->setHeaderHidden(true);
  tree_->setIconSize(QSize(16, 15));
  tree_->setUniformRowHeights(true);
  // The selection, not the current item: focus entering a tree without a current item makes the
  // first item current without selecting it, and that must not replace the page on display.
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (!tree_->selectedItems().isEmpty()) ShowSelectedPage();
  });

  splitter_ = new SplitterBar(client_);
  splitter_->setObjectName(QStringLiteral("分隔条1"));
  connect(splitter_, &SplitterBar::moved, this, &MainWindow::OnSplitterMoved);

  view_ = new ReadingView(QString::fromStdString(state_.paths.home), client_);
  view_->setObjectName(QStringLiteral("互联网浏览器1"));
  // Frames inside a page are answered with true unasked; only navigation of the main frame goes to
  // onViewBeforeNavigate.
  view_->readingPage()->setNavigationFilter([this](const QUrl& url, bool isMainFrame) {
    return !isMainFrame || onViewBeforeNavigate(url);
  });
  connect(view_, &ReadingView::documentComplete, this, &MainWindow::HandleDocumentComplete);
  connect(view_, &ReadingView::loadFailed, this, [this](int generation, const QUrl&) {
    // Only a failed welcome page that is still the view's latest load is replaced. If the welcome
    // load was generation 3 and the view has since moved on to 4, a late failure of 3 matches
    // welcomeGeneration_ but not the view, and the newer page stays.
    if (generation == welcomeGeneration_ && generation == view_->generation()) ShowWelcomePage();
  });
  connect(view_, &ReadingView::pageWritten, this, [this](int generation) {
    // The generation drops signals of older pages, the pending flag drops a repeated signal for
    // the same page, so pageShown goes out once for each pending write.
    if (generation != pageGeneration_ || !pageWritePending_) return;
    // Cleared before the signal goes out, so a slot of pageShown that starts another page can set
    // it again without losing it here.
    pageWritePending_ = false;
    TraceMilestone("page-ms", MonotonicMs() - pageStartedMs_);
    emit pageShown(pageItem_);
  });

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
  // The arrows run the same commands as the tool bar buttons, so both ways of changing the page
  // stay alike; the outer two links only scroll within it.
  connect(linkPrior_, &LinkLabel::activated, this,
          [this] { RunToolbarCommand(shell_texts::kToolbarPrior); });
  connect(linkNext_, &LinkLabel::activated, this,
          [this] { RunToolbarCommand(shell_texts::kToolbarNext); });
  connect(linkPageUp_, &LinkLabel::activated, this, [this] { ScrollOneScreen(false); });
  connect(linkPageDown_, &LinkLabel::activated, this, [this] { ScrollOneScreen(true); });

  toolbar_ = new QToolBar(client_);
  toolbar_->setObjectName(QStringLiteral("工具条1"));
  toolbar_->setIconSize(QSize(16, 16));
  toolbar_->setMovable(false);

  status_ = new StatusBar(client_);
  status_->setObjectName(QStringLiteral("状态条1"));
  progress_ = new QProgressBar(status_);
  progress_->setObjectName(QStringLiteral("进度条1"));
  progress_->setRange(0, 100);
  progress_->setTextVisible(false);
  progress_->hide();
  // The bar is visible only between the start and the end of a load.
  connect(view_, &QWebEngineView::loadStarted, progress_, &QWidget::show);
  connect(view_, &QWebEngineView::loadFinished, progress_, &QWidget::hide);
  connect(view_, &QWebEngineView::loadProgress, this, [this](int percent) {
    // Without a value the bar keeps its last position. The 100 passed here must match the maximum
    // set by setRange.
    if (auto value = ProgressBarValue(percent, 100)) progress_->setValue(*value);
  });

  noticeStrip_ = new QFrame(client_);
  noticeStrip_->setObjectName(QStringLiteral("外形框_滚动广告"));
  noticeView_ = new QWebEngineView(noticeStrip_);
  noticeView_->setObjectName(QStringLiteral("互联网浏览器_滚动公告"));
  noticeView_->setContextMenuPolicy(Qt::NoContextMenu);
  noticeStrip_->hide();  // until the product site has a notice

  addressBox_ = new QLineEdit(client_);
  addressBox_->setObjectName(QStringLiteral("编辑框1"));
  addressBox_->hide();
  // fromUserInput completes what was typed, for example by adding a scheme to a bare host name.
  connect(addressBox_, &QLineEdit::returnPressed, this,
          [this] { view_->Navigate(QUrl::fromUserInput(addressBox_->text())); });
  // The box follows the view even while hidden. setText does not emit returnPressed, so this
  // cannot start another navigation.
  connect(view_, &QWebEngineView::urlChanged, this,
          [this](const QUrl& url) { addressBox_->setText(url.toString()); });

  // Only created and connected here; it does not run until something starts it.
  updateTimer_ = new QTimer(this);
  updateTimer_->setObjectName(QStringLiteral("时钟_读新版本"));
  connect(updateTimer_, &QTimer::timeout, this, &MainWindow::CheckOnline);
}

// Must run before BuildToolbar, which uses menus_.programSettings. Entries whose pointer is
// dropped here have no handler yet and are found later by object name, which is the full caption,
// such as "显示选项(&O)".
void MainWindow::BuildMenus() {
  QMenuBar* bar = menuBar();

  menus_.file = AddMenu(this, bar, "文件(&F)");
  QAction* open = AddEntry(menus_.file, "打开(&O)", QKeySequence(Qt::CTRL | Qt::Key_O));
  connect(open, &QAction::triggered, this, &MainWindow::OnOpenMenu);
  menus_.recent = AddSubMenu(menus_.file, "最近打开...");
  QAction* clear = AddEntry(menus_.recent, "清空列表");
  connect(clear, &QAction::triggered, this, &MainWindow::ClearRecentFiles);
  menus_.recent->addSeparator();
  // Five fixed places for recent files, hidden while unused. The handler gets the number from 1,
  // the array counts from 0: "open1" is open[0].
  for (int n = 1; n <= 5; ++n) {
    QAction* item = menus_.recent->addAction(QString());
    item->setObjectName(QStringLiteral("open%1").arg(n));
    item->setVisible(false);
    connect(item, &QAction::triggered, this, [this, n] { OnRecentItemClicked(n); });
    menus_.open[n - 1] = item;
  }
  menus_.file->addSeparator();
  menus_.exit = AddEntry(menus_.file, "退出(&X)");
  connect(menus_.exit, &QAction::triggered, this, &QWidget::close);

  menus_.view = AddMenu(this, bar, "查看(&V)");
  menus_.font = AddEntry(menus_.view, "字体");
  connect(menus_.font, &QAction::triggered, this, &MainWindow::OnFontMenu);
  menus_.fontColor = AddEntry(menus_.view, "字体颜色");
  connect(menus_.fontColor, &QAction::triggered, this, [this] { OnColorMenu(false); });
  menus_.backColor = AddEntry(menus_.view, "背景颜色");
  connect(menus_.backColor, &QAction::triggered, this, [this] { OnColorMenu(true); });
  QMenu* conversion = AddSubMenu(menus_.view, "简繁...");
  // An action group is exclusive by default, so checking one mode unchecks the other two.
  auto* conversionGroup = new QActionGroup(this);
  menus_.convertNone = AddEntry(conversion, "不改变");
  conversion->addSeparator();
  menus_.convertSimplified = AddEntry(conversion, "始终简体");
  menus_.convertTraditional = AddEntry(conversion, "始终繁体");
  for (QAction* a : {menus_.convertNone, menus_.convertSimplified, menus_.convertTraditional}) {
    a->setCheckable(true);
    conversionGroup->addAction(a);
  }
  // The handlers listen to triggered, which setChecked does not emit; setting a check mark from
  // code therefore does not start a conversion.
  menus_.convertNone->setChecked(true);
  connect(menus_.convertNone, &QAction::triggered, this,
          [this] { SetConversionMode(ConversionMode::None); });
  connect(menus_.convertSimplified, &QAction::triggered, this,
          [this] { SetConversionMode(ConversionMode::Simplified); });
  connect(menus_.convertTraditional, &QAction::triggered, this,
          [this] { SetConversionMode(ConversionMode::Traditional); });
  menus_.find = AddEntry(menus_.view, "查找...(&F)", QKeySequence(Qt::CTRL | Qt::Key_F));
  // A disabled action's shortcut is dead too, so Ctrl+F does nothing until the entry is enabled.
  menus_.find->setEnabled(false);
  menus_.findNext = AddEntry(menus_.view, "查找下一个", QKeySequence(Qt::Key_F3));
  menus_.findNext->setEnabled(false);
  AddEntry(menus_.view, "汉字拼音标注及发声");
  QMenu* filter = AddSubMenu(menus_.view, "过滤器...");
  menus_.filterOn = AddEntry(filter, "启用字符过滤功能");
  menus_.filterOn->setCheckable(true);
  menus_.filterOn->setChecked(true);
  // The argument tells which of the two filter entries was clicked: false for this one, true for
  // the one in the context menu.
  connect(menus_.filterOn, &QAction::triggered, this, [this] { OnFilterToggled(false); });
  AddEntry(filter, "设置过滤器");
  menus_.view->addSeparator();
  AddEntry(menus_.view, "显示选项(&O)");

  menus_.bookmarks = AddMenu(this, bar, "书签(&M)");
  // While the menu's title is disabled, Qt also ignores the shortcuts of its entries, here Ctrl+N.
  menus_.bookmarks->menuAction()->setEnabled(false);
  menus_.addBookmark = AddEntry(menus_.bookmarks, "添加(&N)", QKeySequence(Qt::CTRL | Qt::Key_N));
  AddEntry(menus_.bookmarks, "管理书签");
  menus_.bookmarks->addSeparator();
  menus_.noBookmark = AddEntry(menus_.bookmarks, "还没有书签");
  menus_.noBookmark->setEnabled(false);
  // Nine places for bookmarks, numbered like the recent files: "mark1" is marks[0].
  for (int n = 1; n <= 9; ++n) {
    QAction* mark = menus_.bookmarks->addAction(QString());
    mark->setObjectName(QStringLiteral("mark%1").arg(n));
    mark->setVisible(false);
    menus_.marks[n - 1] = mark;
  }
  menus_.bookmarks->addSeparator();
  menus_.returnToLast = AddEntry(menus_.bookmarks, "返回上次打开位置(&R)");
  connect(menus_.returnToLast, &QAction::triggered, this, &MainWindow::ReturnToLastPosition);

  menus_.help = AddMenu(this, bar, "帮助(&H)");
  AddEntry(menus_.help, "帮助主题");
  AddEntry(menus_.help, "在桌面创建快捷方式");
  menus_.openVerb = AddEntry(menus_.help, "右键关键TXT文件");
  menus_.openVerb->setCheckable(true);
  menus_.getNewVersion = AddEntry(menus_.help, "获取新版本");
  menus_.getNewVersion->setVisible(false);
  AddEntry(menus_.help, "问题建议提交");
  menus_.help->addSeparator();
  AddEntry(menus_.help, "关于表达式");
  AddEntry(menus_.help, "关于本程序");

  menus_.hotKeyReminder = AddMenu(this, bar, "[F11隐藏本窗口至右下角]");
  // Serves as a text in the menu bar; being disabled, it cannot be opened.
  menus_.hotKeyReminder->menuAction()->setEnabled(false);
  AddEntry(menus_.hotKeyReminder, "qentix");

  menus_.programSettings = AddMenu(this, bar, "程序设置");
  // Not shown in the bar, but needed: BuildToolbar attaches this menu to the arrow of a tool bar
  // button.
  menus_.programSettings->menuAction()->setVisible(false);
  AddEntry(menus_.programSettings, "显示设置");
  AddEntry(menus_.programSettings, "分页设置");
  menus_.bookmarkManagement = AddEntry(menus_.programSettings, "书签管理");
  menus_.bookmarkManagement->setEnabled(false);
  AddEntry(menus_.programSettings, "过滤器项目管理");
  AddEntry(menus_.programSettings, "语音库设置");

  menus_.debug = AddMenu(this, bar, "调试菜单");
  menus_.debug->menuAction()->setVisible(false);
  for (const char* caption :
       {"打开文件窗口", "X设定窗口", "LOADING窗口", "配置窗口", "发音朗读窗口"}) {
    QAction* entry = AddEntry(menus_.debug, caption);
    // The lambda keeps only the pointer. That works because the captions are string literals,
    // which live as long as the program.
    connect(entry, &QAction::triggered, this, [this, caption] { OpenDebugWindow(U(caption)); });
  }

  menus_.context = AddMenu(this, bar, "右键菜单");
  // Hidden in the bar and opened by ShowContextMenu instead. Qt skips shortcuts whose only place
  // is a menu with a hidden title, hence the addAction calls at the end.
  menus_.context->menuAction()->setVisible(false);
  menus_.copy = AddEntry(menus_.context, "复制", QKeySequence(Qt::CTRL | Qt::Key_C));
  connect(menus_.copy, &QAction::triggered, this, &MainWindow::CopySelection);
  menus_.context->addSeparator();
  // A second, separate group: Qt does not carry a check mark over from the view menu's group, so
  // whoever changes the mode has to update both.
  auto* contextConversion = new QActionGroup(this);
  menus_.contextNone = AddEntry(menus_.context, "不改变");
  menus_.contextSimplified = AddEntry(menus_.context, "始终简体");
  menus_.contextTraditional = AddEntry(menus_.context, "始终繁体");
  for (QAction* a : {menus_.contextNone, menus_.contextSimplified, menus_.contextTraditional}) {
    a->setCheckable(true);
    contextConversion->addAction(a);
  }
  menus_.contextNone->setChecked(true);
  connect(menus_.contextNone, &QAction::triggered, this,
          [this] { OnContextConversion(ConversionMode::None); });
  connect(menus_.contextSimplified, &QAction::triggered, this,
          [this] { OnContextConversion(ConversionMode::Simplified); });
  connect(menus_.contextTraditional, &QAction::triggered, this,
          [this] { OnContextConversion(ConversionMode::Traditional); });
  menus_.context->addSeparator();
  menus_.contextFilter = AddEntry(menus_.context, "启用过滤器");
  menus_.contextFilter->setCheckable(true);
  menus_.contextFilter->setChecked(true);
  connect(menus_.contextFilter, &QAction::triggered, this, [this] { OnFilterToggled(true); });
  menus_.context->addSeparator();
  menus_.pinyin = AddEntry(menus_.context, "拼音标注及发音");
  menus_.context->addSeparator();
  menus_.searchBaidu = AddEntry(menus_.context, "百度“搜索”选中内容");
  menus_.translateBaidu = AddEntry(menus_.context, "百度“翻译”选中内容");
  menus_.baike = AddEntry(menus_.context, "百度“百科”选中内容");
  menus_.context->addSeparator();
  menus_.addToFilter = AddEntry(menus_.context, "加入到“过滤器”");
  connect(menus_.addToFilter, &QAction::triggered, this, &MainWindow::AddSelectionToFilter);
  menus_.context->addSeparator();
  menus_.refresh = AddEntry(menus_.context, "刷新", QKeySequence(Qt::Key_F5));
  // Shows the selected page anew, by the same path as a selection in the tree.
  connect(menus_.refresh, &QAction::triggered, this, &MainWindow::ShowSelectedPage);
  // The shortcuts of the hidden context menu work in the whole window.
  addAction(menus_.copy);
  addAction(menus_.refresh);
}

// The index of an entry is also its command number for RunToolbarCommand. The literal indexes 3
// and 7 below are positions in kToolbarTexts, so reordering that table means changing them too.
void MainWindow::BuildToolbar() {
  for (int i = 0; i < 17; ++i) {
    const QString text = U(shell_texts::kToolbarTexts[i]);
    if (text.isEmpty()) {
      // A separator takes up an index as well, so the buttons after it keep their numbers.
      toolbarEntries_[i] = toolbar_->addSeparator();
      continue;
    }
    QAction* button =
        toolbar_->addAction(icons::ToolbarPicture(shell_texts::kToolbarPictures[i]), text);
    button->setObjectName(text);
    button->setToolTip(text);
    connect(button, &QAction::triggered, this, [this, i] { RunToolbarCommand(i); });
    toolbarEntries_[i] = button;
  }
  // Only "加粗" and "小说信息" are ever shown pressed.
  toolbarEntries_[3]->setCheckable(true);
  toolbarEntries_[shell_texts::kToolbarNovelInfo]->setCheckable(true);
  // "分页配置" opens the settings on a click, its arrow pops up "程序设置".
  if (auto* button = qobject_cast<QToolButton*>(toolbar_->widgetForAction(toolbarEntries_[7]))) {
    // The button only refers to the menu; the window still owns it.
    button->setMenu(menus_.programSettings);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    PopUpMenuAtMouse(button);
  }
}

// Gives null outside 0 to 16; the index of a separator gives the separator's action, not null.
QAction* MainWindow::toolbarEntry(int index) const {
  return index >= 0 && index < 17 ? toolbarEntries_[index] : nullptr;
}

// Places everything from the client size, treeWidth_ and panelHeight_. With a client of 800 by
// 560, the tool bar is 380 wide, the status bar starts at 540, and the tree takes the 516 pixels
// between them, 560 less 24 above and 20 below.
void MainWindow::LayoutMainWindow() {
  const int w = client_->width();
  const int h = client_->height();
  toolbar_->setGeometry(0, 0, std::min(w, 380), 24);
  status_->setGeometry(0, h - 20, w, 20);
  status_->SetFirstPartWidth(w - 410);
  // Fitted into the rectangle of part 3, so the status bar must have its size and first part width
  // by now.
  progress_->setGeometry(status_->PartRect(3).adjusted(1, 2, -1, -2));

  const QRect tree(0, 24, treeWidth_, h - 44);
  tree_->setGeometry(tree);
  // The 3 pixels between tree and view are the splitter's.
  const int viewLeft = tree.width() + 3;
  const int viewWidth = w - tree.width() - 3;
  // The top is fixed at 40 pixels above the lower edge, while the view gives up panelHeight_. At
  // 40 the view ends just where the panel begins; at 0 the panel vanishes and the view has the
  // full height.
  panel_->setGeometry(viewLeft, tree.top() + tree.height() - 40, viewWidth, panelHeight_);
  // The four links sit symmetrically about the middle, in the panel's coordinates. For a width of
  // 596 the middle is 298 and they start at 194, 274, 298 and 322, the last ending at 402. In a
  // panel narrower than 208 the outer two are cut off.
  const int middle = viewWidth / 2;
  const int linkTop = (40 - 20) / 2;
  linkPrior_->setGeometry(middle - 24, linkTop, 24, 20);
  linkNext_->setGeometry(middle, linkTop, 24, 20);
  linkPageDown_->setGeometry(middle + 24, linkTop, 80, 20);
  linkPageUp_->setGeometry(middle - 104, linkTop, 80, 20);
  splitter_->setGeometry(tree.width(), tree.top(), 3, tree.height());
  view_->setGeometry(viewLeft, tree.top(), viewWidth, tree.height() - panelHeight_);

  // The notice strip fills the top row right of the tool bar; the notice view overhangs it so
  // that its border and scroll bar lie outside the strip.
  const int stripWidth = std::max(0, w - 400);
  noticeStrip_->setGeometry(380, 2, stripWidth, 20);
  // Relative to the strip, so rows 13 to 32 of the view's 40 show through; at a strip width of 400
  // it reaches from -2 to 418.
  noticeView_->setGeometry(-2, -13, stripWidth + 20, 40);
  addressBox_->setGeometry(380, 2, std::max(0, w - 400), 20);
  noticeStrip_->raise();
  // The address box shares the strip's place and is raised last, so it covers the strip when both
  // are visible.
  addressBox_->raise();
}

void MainWindow::ApplyTreeColors() {
  // The low byte is red: 0xFF0000 gives 0, 0, 255, which is blue.
  const auto color = [](int number) {
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
  };
  // Changing a copy of the present palette keeps its other colours, such as those of the
  // selection.
  QPalette pal = tree_->palette();
  pal.setColor(QPalette::Text, color(state_.style.fontColor));
  pal.setColor(QPalette::Base, color(state_.style.backColor));
  tree_->setPalette(pal);
}

// The tree starts at x = 0, so the bar's position is the tree's width; LayoutMainWindow reads it
// on its next run.
void MainWindow::OnSplitterMoved(int position) {
  treeWidth_ = position;
  SaveViewLayout();
}

// A web view takes its input through its focus proxy, a widget inside it, so the keys go there
// when one exists. sendEvent delivers at once, which is why the events may live on the stack.
void MainWindow::ScrollOneScreen(bool down) {
  // A key press of PageDown / PageUp in the page scrolls it by one screen.
  QWidget* target = view_->focusProxy() ? view_->focusProxy() : view_;
  const int key = down ? Qt::Key_PageDown : Qt::Key_PageUp;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}

void MainWindow::ToggleTrayHiding() { tray_->ToggleTrayHiding(); }

Gbk MainWindow::GetSelectionText() const {
  // The web view gives LF line ends; the reader's texts end their lines in CR LF.
  return CrLfLineEnds(ToGbk(view_->selectedText()));
}

// The text takes the way through GBK, so the clipboard gets it with CR LF line ends. With nothing
// selected the user is told so and the clipboard keeps its content.
void MainWindow::CopySelection() {
  const Gbk text = GetSelectionText();
  if (text.empty()) {
    prompt_->Ask(U(shell_texts::kCopyNothingSelected), U(shell_texts::kTitleHint), prompt::kInfo);
    return;
  }
  QGuiApplication::clipboard()->setText(FromGbk(text));
}

// popup returns at once; the chosen entry arrives later through its triggered signal.
void MainWindow::ShowContextMenu(const QPoint& globalPos) { menus_.context->popup(globalPos); }

// Covers the entries that need a selection, except "加入到“过滤器”", which is left as it is. Disabling
// copy also switches off Ctrl+C, since the shortcut belongs to the same action.
void MainWindow::SetContextSelectionItemsEnabled(bool enabled) {
  for (QAction* a :
       {menus_.copy, menus_.pinyin, menus_.searchBaidu, menus_.translateBaidu, menus_.baike})
    a->setEnabled(enabled);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Runs while all controls still exist; the exit entry gets here too, through QWidget::close.
  OnMainWindowDestroying();
  event->accept();
  QMainWindow::closeEvent(event);
}

// A hook in the options replaces the real exit, and then control returns to the caller, who must
// be ready for that.
void MainWindow::EndProgramAtOnce(int status) {
  if (options_.endProgram) {
    options_.endProgram(status);
    return;
  }
  // _Exit runs no destructors or exit handlers and need not write out buffered output, so the
  // streams are flushed first.
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace mz
