// The reader window end to end: start-up, opening a corpus novel, the page display, navigation in
// the page, the restore at start, the recent files, the single instance, the hot key and the
// context menu.

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/display/book_scheme.h"
#include "app/display/reading_view.h"
#include "app/novel/first_open_dialog.h"
#include "app/reader/main_window.h"
#include "app/reader/program_entry.h"
#include "app/shell/tray_hider.h"
#include "app/shell/window_parts.h"
#include "core/config/ini.h"
#include "core/config/novel_config.h"
#include "core/text/encoding.h"
#include "gui_test_support.h"
#include "platform/global_hotkey.h"

namespace mz {
namespace {

using test::ClickButton;
using test::CopyNovel;
using test::MenuEntry;
using test::Reader;
using test::WhenModal;

// Decodes a UTF-8 literal for comparison with what widgets return, so the Chinese literals here
// depend on the source being saved and compiled as UTF-8.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The window's state and the settings files hold Gbk byte strings while widgets hold QString, so
// an expected path or title passes through here before it is compared with either of the former.
Gbk GbkOf(const QString& text) { return Utf8ToGbk(text.toStdString()); }

// One line per entry: the caption (or the object name of an entry without one), its shortcut in
// brackets and the marks "hidden", "disabled", "checked" that apply; "-" for a separator. (Qt
// reports every hidden entry as disabled too, so "disabled" is given for shown entries only.)
QStringList DescribeEntries(const QList<QAction*>& actions) {
  QStringList lines;
  for (const QAction* action : actions) {
    // Separators are settled first: they get neither a caption nor marks, and the rest of the loop
    // is skipped for them.
    if (action->isSeparator()) {
      lines << QStringLiteral("-");
      continue;
    }
    // The five recent-file slots start without a caption, so an untouched one is described by its
    // object name, as in "open1 hidden".
    QString line = action->text().isEmpty() ? action->objectName() : action->text();
    if (!action->shortcut().isEmpty())
      line += QStringLiteral(" [%1]").arg(action->shortcut().toString());
    if (!action->isVisible()) {
      line += QStringLiteral(" hidden");
    } else if (!action->isEnabled()) {
      line += QStringLiteral(" disabled");
    }
    // The checked mark is tested apart from the other two and comes last, so it can follow either
    // of them: "自动 disabled checked".
    if (action->isChecked()) line += QStringLiteral(" checked");
    lines << line;
  }
  return lines;
}

// Builds the expected side of a list comparison. QCOMPARE looks at length and order too, so an
// added, removed or moved menu entry fails the test as surely as a renamed one.
QStringList Lines(std::initializer_list<const char*> utf8) {
  QStringList lines;
  for (const char* line : utf8) lines << QString::fromUtf8(line);
  return lines;
}

}  // namespace

// Each test makes its own TempHome and declares it ahead of its Reader objects. Locals are
// destroyed in reverse order, so a window is gone before the home folder it works in; keep that
// order in new tests.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void FirstStartShowsWelcomePage();
  void MenusToolbarAndStatusAtStart();
  void SplitRelativePathOpensTheFullPath();
  void OpenReadNavigateAndRestore();
  void CancelledFirstOpenKeepsThePreviousNovel();
  void InvalidModeEndsTheProgram();
  void SecondInstanceIsRefused();
  void RecentFilesOrderAndClear();
  void F11HidesAndShows();
  void F11ThroughTheDesktop();
  void RightClickInPageShowsContextMenu();
  void BoldButtonRestylesThePage();
  void LongPageShowsSubPages();
  void LayoutFollowsTheWindowSize();
  void FilterAndConversionMenus();
  void BlankArgumentsCountAsNone();
  void ToolbarDropDownNovelInfoAndNextWithoutSelection();
  void DesktopLanguageAndOpenDialog();

 private:
  // Opens `novel` from the command line (with `moreArgument` as a second argument when given)
  // and accepts FirstOpenDialog with its presets.
  static void OpenAccepting(Reader& reader, const QString& novel,
                            const QString& moreArgument = QString());
  // Selects item `index` with a click in the tree and waits for its page.
  static void ClickItem(Reader& reader, int index);
};

// The dialog handler is registered before Start because the dialog opens inside Start, which does
// not return until it is closed. The helper insists that the dialog appeared, so tests that store
// a 分页方式 in the novel's settings beforehand call Start themselves. A QVERIFY failing here leaves
// only this helper; the calling test runs on.
void MainWindowTest::OpenAccepting(Reader& reader, const QString& novel,
                                   const QString& moreArgument) {
  bool asked = false;
  WhenModal<FirstOpenDialog>([&asked](FirstOpenDialog* dialog) {
    asked = true;
    ClickButton(dialog, "按钮2");
  });
  // The second argument stands for the rest of a path that was split at a space, as "my" and
  // "book.txt".
  QStringList arguments{novel};
  if (!moreArgument.isEmpty()) arguments << moreArgument;
  QVERIFY(reader.window->Start(arguments));
  QVERIFY(asked);
}

// Finds the item by the contents index kept in its Qt::UserRole data, not by its row, and clicks
// it as a user would. The spy exists before the click, so a page shown during the click is counted
// as well.
void MainWindowTest::ClickItem(Reader& reader, int index) {
  QSignalSpy shown(reader.window.get(), &MainWindow::pageShown);
  QTreeWidgetItem* item = reader.tree()->topLevelItem(0);
  // An item inside a collapsed branch has an empty visual rectangle, and the click would then have
  // no place to go.
  reader.tree()->expandItem(item);
  QTreeWidgetItem* target = nullptr;
  QTreeWidgetItemIterator it(reader.tree());
  for (; *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toInt() == index) target = *it;
  // Stops here for an index the tree does not hold, before the null pointer is used for scrolling
  // and for the click position.
  QVERIFY(target);
  // The click goes to the viewport at the item's centre, which must therefore be scrolled into the
  // visible part first.
  reader.tree()->scrollToItem(target);
  QTest::mouseClick(reader.tree()->viewport(), Qt::LeftButton, {},
                    reader.tree()->visualItemRect(target).center());
  // The page appears through the event loop some time after the click. The signal's first argument
  // is the index shown, and the check below takes the last emission.
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
  QCOMPARE(shown.last().at(0).toInt(), index);
}

void MainWindowTest::FirstStartShowsWelcomePage() {
  test::TempHome home;
  Reader reader;
  QVERIFY(reader.window->Start({}));
  QCOMPARE(reader.prompt.shown.size(), std::size_t{0});
  // Start returns before the view has finished loading, so the text is polled for up to 20 seconds
  // instead of being read once.
  QTRY_VERIFY_WITH_TIMEOUT(
      test::ElementText(reader.view(), QStringLiteral("welcome")).contains(U("欢迎")), 20000);
  // The start-up files: the default skeleton, the style files and the instance record.
  QCOMPARE(QFileInfo(home.path() + U("/模板/默认/View.htm")).size(), 1368);
  QVERIFY(QFileInfo::exists(home.path() + U("/模板/css.css")));
  const std::string config = (home.path() + QStringLiteral("/Config.ini")).toStdString();
  // The instance record is the window's native id written as decimal text, hence the comparison
  // with std::to_string.
  QCOMPARE(IniRead(config, Utf8ToGbk("程序"), Utf8ToGbk("句柄")),
           std::to_string(reader.window->winId()));
  QCOMPARE(reader.Status(3), U("内部版本:4203"));
  QCOMPARE(reader.window->windowTitle(), U("墨舟TXT小说下载阅读器"));
}

void MainWindowTest::MenusToolbarAndStatusAtStart() {
  test::TempHome home;
  Reader reader;
  QVERIFY(reader.window->Start({}));
  QMenuBar* bar = reader.window->menuBar();
  QCOMPARE(DescribeEntries(bar->actions()),
           Lines({"文件(&F)", "查看(&V)", "书签(&M) disabled", "帮助(&H)",
                  "[F11隐藏本窗口至右下角] disabled", "程序设置 hidden", "调试菜单 hidden",
                  "右键菜单 hidden"}));
  // Menus are looked up by object name, which equals the caption including its "&F" part. A menu
  // that is not found gives a one-line list naming it, so the comparison fails with a readable
  // text and no null pointer is followed.
  const auto menu = [&reader](const char* caption) {
    auto* found = reader.window->findChild<QMenu*>(U(caption));
    return found ? DescribeEntries(found->actions()) : QStringList{U("no menu ") + U(caption)};
  };
  QCOMPARE(menu("文件(&F)"), Lines({"打开(&O) [Ctrl+O]", "最近打开...", "-", "退出(&X)"}));
  QCOMPARE(menu("最近打开..."), Lines({"清空列表", "-", "open1 hidden", "open2 hidden",
                                       "open3 hidden", "open4 hidden", "open5 hidden"}));
  // No novel is open at this point, and re-flowing paragraphs, merging blank lines and both find
  // entries are expected to be disabled.
  QCOMPARE(menu("查看(&V)"),
           Lines({"字体", "字体颜色", "背景颜色", "夜间模式 [Ctrl+D]", "简繁...",
                  "段落重排 disabled", "合并空行 disabled", "查找...(&F) [Ctrl+F] disabled",
                  "查找下一个 [F3] disabled", "汉字拼音标注及发声", "听书...", "过滤器...",
                  "文字编码", "目录体检", "-",
                  "加快滚屏 [+]", "减慢滚屏 [-]", "-", "显示选项(&O)"}));
  QCOMPARE(menu("听书..."), Lines({"开始听书 [F9]", "暂停听书 [F10] disabled",
                                   "停止听书 [Esc] disabled", "-", "定时停止"}));
  QCOMPARE(menu("定时停止"),
           Lines({"不定时 checked", "15分钟后", "30分钟后", "60分钟后", "90分钟后", "读完本章"}));
  QCOMPARE(menu("简繁..."), Lines({"不改变 checked", "-", "始终简体", "始终繁体"}));
  QCOMPARE(menu("过滤器..."), Lines({"启用字符过滤功能 checked", "设置过滤器"}));
  QCOMPARE(menu("文字编码"),
           Lines({"自动 disabled checked", "GBK disabled", "GB18030 disabled", "UTF-8 disabled",
                  "Big5（含HKSCS） disabled", "UTF-16 LE disabled", "UTF-16 BE disabled"}));
  QCOMPARE(
      menu("书签(&M)"),
      Lines({"添加(&N) [Ctrl+N] disabled", "管理书签", "-", "还没有书签 disabled", "mark1 hidden",
             "mark2 hidden", "mark3 hidden", "mark4 hidden", "mark5 hidden", "mark6 hidden",
             "mark7 hidden", "mark8 hidden", "mark9 hidden", "-", "返回上次打开位置(&R)"}));
  QCOMPARE(menu("帮助(&H)"),
           Lines({"帮助主题", "在桌面创建快捷方式", "右键关键TXT文件", "获取新版本 hidden",
                  "问题建议提交", "-", "关于表达式", "关于本程序"}));
  QCOMPARE(menu("[F11隐藏本窗口至右下角]"), Lines({"qentix"}));
  QCOMPARE(menu("程序设置"),
           Lines({"显示设置", "分页设置", "书签管理 disabled", "过滤器项目管理", "语音库设置"}));
  QCOMPARE(menu("调试菜单"),
           Lines({"打开文件窗口", "X设定窗口", "LOADING窗口", "配置窗口", "发音朗读窗口"}));
  // The conversion and filter entries repeat those of the View menu and must start with the same
  // checks; FilterAndConversionMenus follows both through a change.
  QCOMPARE(menu("右键菜单"),
           Lines({"复制 [Ctrl+C]", "-", "不改变 checked", "始终简体", "始终繁体", "-",
                  "启用过滤器 checked", "-", "拼音标注及发音", "-", "百度“搜索”选中内容",
                  "百度“翻译”选中内容", "百度“百科”选中内容", "-", "加入到“过滤器”", "-",
                  "开始听书 [F9]", "-", "刷新 [F5]"}));

  // The tool bar by index: tips, separators, all enabled and released; "分页配置" drops down
  // "程序设置".
  QStringList tips;
  // Separators take an index as well, which fixes the numbers used elsewhere in this class: 加粗 is
  // 3, 分页配置 is 7, 下页(→) is 12 and 小说信息 is 14. Inserting an entry shifts the ones after it and
  // breaks those tests too.
  for (int i = 0; i < 17; ++i) {
    QAction* entry = reader.window->toolbarEntry(i);
    QVERIFY(entry);
    QVERIFY(entry->isEnabled() && !entry->isChecked());
    tips << (entry->isSeparator() ? QStringLiteral("-") : entry->toolTip());
  }
  QCOMPARE(tips, Lines({"-", "全屏显示", "-", "加粗", "字体颜色", "背景颜色", "-", "分页配置", "-",
                        "上页(←)", "向上翻页(PageUp)", "向下翻页(PageDown)", "下页(→)", "-",
                        "小说信息", "重置内容", "注音及发声"}));
  auto* toolbar = reader.window->findChild<QToolBar*>(U("工具条1"));
  QVERIFY(toolbar);
  // The tool bar makes a button for each plain action, and the menu hangs on that button. The cast
  // gives null for any other kind of widget, which the next check catches.
  auto* settingsButton =
      qobject_cast<QToolButton*>(toolbar->widgetForAction(reader.window->toolbarEntry(7)));
  QVERIFY(settingsButton && settingsButton->menu());
  QCOMPARE(settingsButton->menu()->objectName(), U("程序设置"));

  QStringList status;
  // Parts are numbered from 0 in the order of the list below; other tests read the novel's name
  // from part 0 and the progress from part 2 by these numbers.
  for (int part = 0; part < 6; ++part) status << reader.Status(part);
  QCOMPARE(status, Lines({"小说名:", "字数:0", "进度:0.00%", "内部版本:4203", "行:0", "字:0"}));
  // findChild searches the whole widget tree, so the names have to exist somewhere below the
  // window, whatever their parent is. The name is also the failure message.
  for (const char* name : {"树型框1", "分隔条1", "互联网浏览器1", "外形框_控制", "超级链接框2",
                           "超级链接框3", "超级链接框4", "超级链接框5", "状态条1", "进度条1",
                           "外形框_滚动广告", "互联网浏览器_滚动公告", "编辑框1"}) {
    QVERIFY2(reader.window->findChild<QWidget*>(U(name)), name);
  }
  // The loop above has already shown that this widget exists, so the pointer can be followed. It
  // is there from the start but must not be seen.
  QVERIFY(!reader.window->findChild<QWidget*>(U("编辑框1"))->isVisible());
}

// Arguments split by the platform are joined again; a path relative to the current folder is
// opened, and recorded, as the full path.
void MainWindowTest::SplitRelativePathOpensTheFullPath() {
  test::TempHome home;
  const QString novel = CopyNovel(home, "yulihun.gbk.txt", QStringLiteral("my book.txt"));
  // The current folder belongs to the whole process, so it is remembered here and put back for the
  // tests that run later.
  const QString previousFolder = QDir::currentPath();
  QVERIFY(QDir::setCurrent(QFileInfo(novel).path()));
  Reader reader;
  // The two arguments must be joined with one space to give "my book.txt", which exists only
  // relative to the folder set above.
  OpenAccepting(reader, QStringLiteral("my"), QStringLiteral("book.txt"));
  // Put back only after Start has resolved the relative path. A failed check inside OpenAccepting
  // returns from that helper alone, so this line is still reached.
  QDir::setCurrent(previousFolder);
  QCOMPARE(reader.window->state().recentFiles[0].caption, GbkOf(novel));
  // The settings file lies beside the novel with .txt replaced by .mzcfg, again as a full path.
  QCOMPARE(reader.window->state().novelConfigPath, GbkOf(home.path() + U("/novels/my book.mzcfg")));
  QVERIFY(reader.tree()->topLevelItemCount() > 0);
}

// Three readers run one after another on the same home folder. Each lives in its own block, so its
// window is destroyed before the next Start; a window still alive would make the next one count as
// a second instance.
void MainWindowTest::OpenReadNavigateAndRestore() {
  test::TempHome home;
  const QString novel = CopyNovel(home, "yulihun.gbk.txt", QStringLiteral("yulihun.txt"));
  // Carries the item shown last from the first reader to the second, which must come back to it.
  int shownItem = -1;
  {
    Reader reader;
    OpenAccepting(reader, novel);
    const int chapter2 = reader.ItemStartingWith(U("第二章"));
    QVERIFY(chapter2 > 0);
    QCOMPARE(reader.tree()->topLevelItem(0)->text(0), U("正文"));
    QVERIFY(reader.Status(0) == U("小说名:yulihun"));
    QVERIFY(QFileInfo::exists(home.path() + QStringLiteral("/novels/yulihun.mzcfg")));

    // A click shows the chapter; the page text is in BookContent, the title in BookName.
    ClickItem(reader, chapter2);
    QVERIFY(test::ElementText(reader.view(), QStringLiteral("BookContent"))
                .contains(U("小院春深，亞枝日午")));
    QVERIFY(test::ElementText(reader.view(), QStringLiteral("BookName")).startsWith(U("第二章")));
    QVERIFY(
        reader.window->windowTitle().contains(U(" - 正文 - yulihun - 墨舟TXT小说阅读器 v4.203")));
    QVERIFY(reader.Status(2).startsWith(U("进度：")));

    // The Right arrow key in the page moves to the next item (through "?Goto=Next").
    QSignalSpy shown(reader.window.get(), &MainWindow::pageShown);
    // Keyboard input for the view is taken by its focus proxy, so key events are sent to that
    // widget and not to the view itself.
    QWidget* page = reader.view()->focusProxy();
    QVERIFY(page);
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Right);
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
    QCOMPARE(reader.window->selectedIndex(), chapter2 + 1);
    // The signal and the selection are already checked; the text is polled separately because it
    // is read back from the page by script.
    QTRY_VERIFY_WITH_TIMEOUT(test::ElementText(reader.view(), QStringLiteral("BookContent"))
                                 .contains(U("白云蒼狗，變幻無常")),
                             20000);

    // "?Goto=List" (the Enter key) shows the contents inside the page.
    QTest::keyClick(page, Qt::Key_Return);
    // The list inside the page is recognised by its link to the chapter clicked earlier, whose
    // address carries that chapter's index.
    QTRY_VERIFY_WITH_TIMEOUT(
        test::RunScript(reader.view(),
                        QStringLiteral("document.getElementById('BookContent').innerHTML"))
            .toString()
            .contains(QStringLiteral("?Goto=%1").arg(chapter2)),
        20000);
    // Displaying the list must not move the reading position: this is still chapter2 + 1, and the
    // second reader checks for that chapter's text after the restore.
    shownItem = reader.window->selectedIndex();
    QVERIFY(reader.prompt.shown.empty());
  }
  // The reading position was written; a restart offers the novel again.
  {
    Reader reader;
    // The spy is in place before Start, since the restore question and the display of the page may
    // both happen inside that call.
    QSignalSpy shown(reader.window.get(), &MainWindow::pageShown);
    QVERIFY(reader.window->Start({}));
    // No answer was queued for this reader, and the recording prompt then lets the restore go
    // ahead, as the page shown below proves.
    QCOMPARE(reader.prompt.shown.size(), std::size_t{1});
    QCOMPARE(reader.prompt.shown[0].text, U("是否恢复上次阅读小说内容？"));
    QCOMPARE(reader.prompt.shown[0].title, U("询问"));
    QCOMPARE(reader.prompt.shown[0].flags, 36);
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
    QCOMPARE(reader.window->selectedIndex(), shownItem);
    QVERIFY(test::ElementText(reader.view(), QStringLiteral("BookContent"))
                .contains(U("白云蒼狗，變幻無常")));
  }
  // Answered No: the skeleton that began loading for the page gives way to the welcome page, and
  // no novel is open.
  {
    Reader reader;
    // Answers are queued before Start because the question is asked while Start runs.
    reader.prompt.answers = {prompt::kAnswerNo};
    QVERIFY(reader.window->Start({}));
    QVERIFY(reader.window->state().novelPath.empty());
    QTRY_VERIFY_WITH_TIMEOUT(reader.view()->url().path().endsWith(U("/welcome.htm")), 20000);
  }
}

void MainWindowTest::CancelledFirstOpenKeepsThePreviousNovel() {
  test::TempHome home;
  const QString first = CopyNovel(home, "yulihun.gbk.txt", QStringLiteral("first.txt"));
  const QString second = CopyNovel(home, "frankenstein.gbk.txt", QStringLiteral("second.txt"));
  Reader reader;
  OpenAccepting(reader, first);
  ClickItem(reader, 2);
  // This and the next values are the state before the attempt; after the cancel each of them must
  // be found unchanged.
  const int items = reader.tree()->topLevelItem(0)->childCount();
  const QString title = reader.window->windowTitle();
  const Gbk text = reader.window->state().novelText;
  const NovelConfig firstConfig((home.path() + U("/novels/first.mzcfg")).toStdString());
  // The click on item 2 has already stored the position, so a stray move during the dialog would
  // show up as another number here.
  QCOMPARE(firstConfig.ReadingPosition(), Gbk("2"));

  // A page load with a query that finishes while the dialog is open does nothing; cancel asks
  // for confirmation, answered Yes by the recording prompt.
  bool loaded = false;
  // The handler runs while OpenNovel is waiting on the dialog, so the load below finishes in the
  // middle of an open that is not yet decided.
  WhenModal<FirstOpenDialog>([&reader, &loaded](FirstOpenDialog* dialog) {
    QSignalSpy complete(reader.view(), &ReadingView::documentComplete);
    QUrl late = BookUrl(U("模板/默认/View.htm"), reader.view()->styleGeneration());
    late.setQuery(QStringLiteral("Goto=3"));
    reader.view()->Navigate(late);
    // This wait runs the event loop inside the handler. Its result is kept in a flag and checked
    // later, because a QVERIFY failing here would leave the handler before the button is clicked,
    // with the dialog still open.
    loaded = QTest::qWaitFor([&complete] { return !complete.isEmpty(); }, 20000);
    ClickButton(dialog, "按钮1");
  });
  // Returns only when the dialog has been closed, so the checks below see the state after the
  // cancel.
  reader.window->OpenNovel(GbkOf(second));
  QVERIFY(loaded);
  // Had the late load of "Goto=3" been obeyed, the selection and the stored position would now be
  // 3.
  QCOMPARE(reader.window->selectedIndex(), 2);
  QCOMPARE(firstConfig.ReadingPosition(), Gbk("2"));
  QCOMPARE(reader.window->windowTitle(), title);
  // After a cancel the status text has the full-width colon, while an ordinary open gives the
  // half-width one, as in "小说名:yulihun". The two are different strings, so keep them apart when
  // editing.
  QCOMPARE(reader.Status(0), U("小说名：first"));
  // Compared with QVERIFY, so a mismatch does not print the text of a whole novel.
  QVERIFY(reader.window->state().novelText == text);
  QCOMPARE(reader.window->state().novelConfigPath, GbkOf(home.path() + U("/novels/first.mzcfg")));
  QCOMPARE(reader.tree()->topLevelItem(0)->childCount(), items);
  // The settings file of a novel is left behind only by an open that was carried through.
  QVERIFY(!QFileInfo::exists(home.path() + QStringLiteral("/novels/second.mzcfg")));
  // The cancelled novel does not enter the recent files.
  QCOMPARE(reader.window->state().recentFiles[0].caption, GbkOf(first));
}

void MainWindowTest::InvalidModeEndsTheProgram() {
  test::TempHome home;
  const QString novel = CopyNovel(home, "yulihun.gbk.txt", QStringLiteral("bad.txt"));
  const std::string cfg = (home.path() + QStringLiteral("/novels/bad.mzcfg")).toStdString();
  // The wrong value is written before the window exists, so it is met during the very first open
  // of this novel.
  QVERIFY(IniWrite(cfg, Utf8ToGbk("设定"), Utf8ToGbk("分页方式"), Utf8ToGbk("乱写")).ok);
  Reader reader;
  reader.window->Start({novel});
  // The end of the program is recorded here and not carried out, which lets the test go on.
  // Exactly one request with exit code 1 is expected.
  QCOMPARE(reader.ended, std::vector<int>{1});
  QCOMPARE(reader.prompt.shown.size(), std::size_t{1});
  QCOMPARE(reader.prompt.shown[0].text,
           U("程序配置文件被非法修改，程序将自动关闭并调用默认选项！"));
  QCOMPARE(reader.prompt.shown[0].title, U("错误"));
  QCOMPARE(reader.prompt.shown[0].flags, 16);
  // The offending key is gone, so the next start opens the novel normally.
  QCOMPARE(NovelConfig(cfg).PaginationMode(), Gbk());
}

void MainWindowTest::SecondInstanceIsRefused() {
  test::TempHome home;
  Reader first;
  QVERIFY(first.window->Start({}));
  Reader second;
  // The first reader is still alive and both use the same home folder, so Start must return false
  // after a single message.
  QVERIFY(!second.window->Start({}));
  QCOMPARE(second.prompt.shown.size(), std::size_t{1});
  QCOMPARE(second.prompt.shown[0].text,
           U("禁止重复运行本程序！\r\n如果你找不到程序窗口，看右下角是否存在一个蝴蝶图标，"
             "如存在请双击显示主窗口！"));
  QCOMPARE(second.prompt.shown[0].title, U("错误"));
  QCOMPARE(second.prompt.shown[0].flags, 16);
  // Once the first instance has closed, a new one starts.
  first.window->close();
  // Closing and destroying are separate steps: close() lets the window do its closing work, and
  // reset() then deletes it. The Reader stays in scope with an empty window pointer, so nothing
  // below may use first.window.
  first.window.reset();
  Reader third;
  QVERIFY(third.window->Start({}));
}

void MainWindowTest::RecentFilesOrderAndClear() {
  test::TempHome home;
  // Both files hold the same text, so only their paths can tell the entries apart.
  const QString a = CopyNovel(home, "yulihun.gbk.txt", QStringLiteral("a.txt"));
  const QString b = CopyNovel(home, "yulihun.gbk.txt", QStringLiteral("b.txt"));
  const std::string config = (home.path() + QStringLiteral("/Config.ini")).toStdString();
  const Gbk history = Utf8ToGbk("历史");
  {
    Reader reader;
    OpenAccepting(reader, a);
    // OpenAccepting would call Start a second time on this window, so the dialog handler for b is
    // registered by hand.
    WhenModal<FirstOpenDialog>([](FirstOpenDialog* dialog) { ClickButton(dialog, "按钮2"); });
    reader.window->OpenNovel(GbkOf(b));
    // The newest novel comes first: key 1 holds b, opened last, and a has moved down to key 2.
    QCOMPARE(IniRead(config, history, history + "1"), GbkOf(b));
    QCOMPARE(IniRead(config, history, history + "2"), GbkOf(a));
    auto* open1 = reader.window->findChild<QAction*>(QStringLiteral("open1"));
    auto* open2 = reader.window->findChild<QAction*>(QStringLiteral("open2"));
    QVERIFY(open1 && open2);
    QCOMPARE(open1->text(), b);
    QCOMPARE(open2->text(), a);
    QVERIFY(open1->isVisible() && open2->isVisible());
    // Opening the second entry again moves it to the top.
    reader.window->OnRecentItemClicked(2);
    // Entries count from 1, so entry 2 was a; it is now on top and b has dropped to second place.
    // No dialog handler was registered, since a novel accepted once is expected to open without
    // asking.
    QCOMPARE(open1->text(), a);
    QCOMPARE(IniRead(config, history, history + "2"), GbkOf(b));

    reader.window->ClearRecentFiles();
    // Hiding the slot is not enough; its old path must be gone from the caption too.
    QVERIFY(!open1->isVisible() && open1->text().isEmpty());
    // The default "none" tells a missing key from one that was left with an empty value.
    QCOMPARE(IniRead(config, history, history + "1", "none"), Gbk("none"));
  }
  // After clearing, no restore question.
  Reader reader;
  // The block above has ended and its window is destroyed, so this start is not refused. With no
  // recent entry there is nothing to restore, and no prompt may appear.
  QVERIFY(reader.window->Start({}));
  QVERIFY(reader.prompt.shown.empty());
}

void MainWindowTest::F11HidesAndShows() {
  test::TempHome home;
  Reader reader;
  QVERIFY(reader.window->Start({}));
  // The reader's hot keys are recorded here and not taken from the desktop, so the test can look
  // at the request and then press the key itself.
  QCOMPARE(reader.keys.grabs.size(), std::size_t{1});
  QCOMPARE(reader.keys.grabs[0].virtualKey, platform::kVkF11);
  reader.keys.Press(0, platform::kVkF11);
  QTRY_VERIFY(reader.window->trayHider()->isHidden());
  reader.keys.Press(0, platform::kVkF11);
  QTRY_VERIFY(!reader.window->trayHider()->isHidden());
  QVERIFY(reader.window->isVisible());
}

void MainWindowTest::F11ThroughTheDesktop() {
  // The key has to pass through a real X server, so on another platform, or without the xdotool
  // program, the test is skipped and does not fail.
  if (QGuiApplication::platformName() != u"xcb") QSKIP("needs an X display");
  const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  if (xdotool.isEmpty()) QSKIP("needs xdotool");
  test::TempHome home;
  Reader reader(/*systemHotKeys=*/true);
  QVERIFY(reader.window->Start({}));
  // execute() blocks until xdotool has ended, and exit code 0 means only that the tool succeeded.
  // The key press itself is handled once the event loop runs again, in the wait that follows.
  QVERIFY(QProcess::execute(xdotool, {QStringLiteral("key"), QStringLiteral("F11")}) == 0);
  QTRY_VERIFY_WITH_TIMEOUT(reader.window->trayHider()->isHidden(), 10000);
  QVERIFY(QProcess::execute(xdotool, {QStringLiteral("key"), QStringLiteral("F11")}) == 0);
  QTRY_VERIFY_WITH_TIMEOUT(!reader.window->trayHider()->isHidden(), 10000);
}

void MainWindowTest::RightClickInPageShowsContextMenu() {
  test::TempHome home;
  Reader reader;
  QVERIFY(reader.window->Start({}));
  // The click has to land on a loaded page, so the welcome text is awaited first.
  QTRY_VERIFY_WITH_TIMEOUT(
      test::ElementText(reader.view(), QStringLiteral("welcome")).contains(U("欢迎")), 20000);
  QMenu* menu = reader.window->contextMenu();
  QCOMPARE(menu->objectName(), U("右键菜单"));
  QWidget* page = reader.view()->focusProxy();
  QVERIFY(page);
  QTest::mouseClick(page, Qt::RightButton, {}, QPoint(60, 60));
  QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 10000);
  // Closed before the second click; otherwise the check at the end would see the menu that the
  // first click opened.
  menu->close();
  // A right click on the contents tree is the tree's own.
  QTest::mouseClick(reader.tree()->viewport(), Qt::RightButton, {}, QPoint(20, 20));
  // Lets pending events run once, so a menu wrongly opened by the click in the tree would have its
  // chance to show.
  QTest::qWait(0);
  QVERIFY(!menu->isVisible());
}

void MainWindowTest::BoldButtonRestylesThePage() {
  test::TempHome home;
  const QString novel = CopyNovel(home, "yulihun.gbk.txt", QStringLiteral("bold.txt"));
  // A background picture chosen outside the home folder, by its full path (as the browse button
  // gives it), with a space in its name.
  QTemporaryDir pictures;
  const QString picture = pictures.path() + QStringLiteral("/my picture.png");
  {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture));
  }
  const std::string config = (home.path() + QStringLiteral("/Config.ini")).toStdString();
  // Stored before the window is built, so the first style sheet generated already names the
  // picture.
  QVERIFY(IniWrite(config, Utf8ToGbk("显示区"), Utf8ToGbk("背景图片"), GbkOf(picture)).ok);
  Reader reader;
  OpenAccepting(reader, novel);
  ClickItem(reader, reader.ItemStartingWith(U("第二章")));
  const QString weight = QStringLiteral("getComputedStyle(document.body).fontWeight");
  QCOMPARE(test::RunScript(reader.view(), weight).toString(), QStringLiteral("400"));
  // The picture is served and decoded.
  test::RunScript(reader.view(),
                  QStringLiteral("var u=getComputedStyle(document.body).backgroundImage;"
                                 "var i=new Image();i.onload=function(){window.mzSize=i.width};"
                                 "i.onerror=function(){window.mzSize=-1};i.src=u.slice(5,-2);"));
  // Computed backgroundImage reads url("…"); slice(5,-2) cuts the five characters before the
  // address and the two after it. Until the picture has loaded, mzSize is undefined and converts
  // to 0, so polling goes on; 8 is the width of the image saved above, and -1 marks a failed load.
  QTRY_COMPARE_WITH_TIMEOUT(test::RunScript(reader.view(), QStringLiteral("window.mzSize")).toInt(),
                            8, 20000);
  // Each "加粗" regenerates the style sheet and shows the page again with the new one.
  for (const char* expected : {"700", "400", "700"}) {
    // A new spy for each round counts only the page shown by this toggle.
    QSignalSpy shown(reader.window.get(), &MainWindow::pageShown);
    reader.window->RunToolbarCommand(3);
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
    QCOMPARE(reader.window->toolbarEntry(3)->isChecked(), QByteArray(expected) == "700");
    // The script reads the weight the page really uses, 400 for normal and 700 for bold, and is
    // repeated until the new style sheet has taken effect.
    QTRY_COMPARE_WITH_TIMEOUT(test::RunScript(reader.view(), weight).toString(),
                              QString::fromLatin1(expected), 20000);
  }
  // Starting from 400, three toggles give 700, 400 and 700, so the setting left behind is bold.
  QCOMPARE(IniRead(config, Utf8ToGbk("显示区"), Utf8ToGbk("字体效果")), Utf8ToGbk("粗体"));
}

void MainWindowTest::LongPageShowsSubPages() {
  test::TempHome home;
  // Chapter 8 of xiyouji is 26635 bytes: three sub-pages.
  const QString novel = CopyNovel(home, "xiyouji.gbk.txt", QStringLiteral("xiyouji.txt"));
  const NovelConfig config((home.path() + QStringLiteral("/novels/xiyouji.mzcfg")).toStdString());
  // With the mode and the pattern stored before the first open, Start needs no FirstOpenDialog,
  // and no handler for one is registered.
  QVERIFY(config.SetPaginationMode(Utf8ToGbk("直接分页")).ok);
  // The expression wants 第, one to ten Chinese numerals, 回 and one separator character, then takes
  // the title up to the line end. "第八回" is matched with 八 as the first group.
  QVERIFY(
      config.SetPagePattern(Utf8ToGbk("第([零一二三四五六七八九十百]{1,10})回[ |　](.*?)\\n")).ok);
  Reader reader;
  QVERIFY(reader.window->Start({novel}));
  const int chapter8 = reader.ItemStartingWith(U("第八回"));
  QVERIFY(chapter8 > 0);
  ClickItem(reader, chapter8);
  const QString content = QStringLiteral("document.getElementById('BookContent').innerHTML");
  // The sub-page being shown is bold and has no link, while the others are links of the form
  // "?Page=n".
  QVERIFY(test::RunScript(reader.view(), content)
              .toString()
              .contains(QStringLiteral("[<u><b>1</b></u>] [<a href=\"?Page=2\">2</a>]")));
  QCOMPARE(reader.window->state().novel.subPageCount, 3);
  // The bar's link reloads the skeleton with "?Page=2"; the sub-page is written after the load.
  test::RunScript(reader.view(), QStringLiteral("document.location='?Page=2'"));
  QTRY_VERIFY_WITH_TIMEOUT(test::RunScript(reader.view(), content)
                               .toString()
                               .contains(QStringLiteral("[<u><b>2</b></u>]")),
                           20000);
  // Sub-pages count from 1. Moving between them stays within one contents item, so the selection
  // does not change.
  QCOMPARE(reader.window->state().novel.subPage, 2);
  QCOMPARE(reader.window->selectedIndex(), chapter8);
}

void MainWindowTest::LayoutFollowsTheWindowSize() {
  test::TempHome home;
  Reader reader;
  QVERIFY(reader.window->Start({}));
  QWidget* client = reader.window->centralWidget();
  // resize() sets the size of the whole window, so the height taken up outside the central widget
  // is added to make the client area 400 high.
  const int extraHeight = reader.window->height() - client->height();
  reader.window->resize(500, 400 + extraHeight);
  QTRY_COMPARE(client->width(), 500);
  // Part 0 takes what the others leave; they are as wide as their longest texts.
  StatusBar* status = reader.window->statusBarParts();
  // Measured against the other parts and not a fixed number, because their widths depend on the
  // font in use.
  QCOMPARE(status->PartWidth(0), 500 - status->OtherPartsWidth());
  const QRect tree = reader.tree()->geometry();
  // With a client height of 400 the tree is 356 high and ends at 24 + 356 = 380, which leaves 20
  // below it. The view starts at 203, three pixels right of the tree's edge, and 203 + 297 gives
  // the full width of 500.
  QCOMPARE(tree, QRect(0, 24, 200, client->height() - 44));
  // The reading view fills the rest; the control panel is hidden by default.
  QCOMPARE(reader.view()->geometry(), QRect(203, 24, 297, client->height() - 44));
}

void MainWindowTest::FilterAndConversionMenus() {
  test::TempHome home;
  const QString novel = CopyNovel(home, "yulihun.gbk.txt", QStringLiteral("yulihun.txt"));
  const NovelConfig novelConfig(
      (home.path() + QStringLiteral("/novels/yulihun.mzcfg")).toStdString());
  // Storing the mode first lets Start open the novel without FirstOpenDialog.
  QVERIFY(novelConfig.SetPaginationMode(Utf8ToGbk("直接分页")).ok);
  Reader reader;
  QVERIFY(reader.window->Start({novel}));
  ClickItem(reader, reader.ItemStartingWith(U("第一章")));
  MainWindow& window = *reader.window;
  const std::string config = (home.path() + QStringLiteral("/Config.ini")).toStdString();
  // Reads the file again at each call, so a check right after a menu click sees what that click
  // wrote.
  auto setting = [&](const char* key) {
    return QString::fromStdString(GbkToUtf8(IniRead(config, Utf8ToGbk("程序"), Utf8ToGbk(key))));
  };
  const QString content = QStringLiteral("document.getElementById('BookContent').innerHTML");
  // The page before any conversion, kept as the text that the converted page must differ from.
  const QString traditional = test::RunScript(reader.view(), content).toString();

  // "始终简体" is stored and shows the page converted at once; the context item follows.
  QSignalSpy shown(&window, &MainWindow::pageShown);
  MenuEntry(window, {"查看(&V)", "简繁...", "始终简体"})->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
  QCOMPARE(setting("简繁"), U("始终简体"));
  QTRY_VERIFY_WITH_TIMEOUT(test::RunScript(reader.view(), content).toString() != traditional,
                           20000);
  QVERIFY(MenuEntry(window, {"右键菜单", "始终简体"})->isChecked());

  // "不改变" of the context menu: stored as "不变化", both menus agree, no new display.
  shown.clear();
  MenuEntry(window, {"右键菜单", "不改变"})->trigger();
  // The stored word differs from the caption 不改变, so the caption cannot be used to look up the
  // setting.
  QCOMPARE(setting("简繁"), U("不变化"));
  QVERIFY(MenuEntry(window, {"查看(&V)", "简繁...", "不改变"})->isChecked());
  QVERIFY(MenuEntry(window, {"右键菜单", "不改变"})->isChecked());
  QCOMPARE(shown.size(), 0);

  // "启用过滤器" switches the View item and the setting.
  MenuEntry(window, {"右键菜单", "启用过滤器"})->trigger();
  // The click was on the context menu, yet the entry in the View menu must lose its check as well.
  QVERIFY(!MenuEntry(window, {"查看(&V)", "过滤器...", "启用字符过滤功能"})->isChecked());
  QCOMPARE(setting("文本过滤"), U("关闭"));
  MenuEntry(window, {"查看(&V)", "过滤器...", "启用字符过滤功能"})->trigger();
  QCOMPARE(setting("文本过滤"), U("启用"));

  // "加入到“过滤器”" asks for a selection first; with one, the confirmed entry is appended.
  QAction* add = MenuEntry(window, {"右键菜单", "加入到“过滤器”"});
  add->trigger();
  // Nothing is selected in the page yet, so the command stops at this message and asks for no
  // text.
  QCOMPARE(reader.prompt.shown.back().text, U("该功能使用前请先选中待操作内容！"));
  QCOMPARE(reader.prompt.shown.back().title, U("提示"));
  QCOMPARE(reader.prompt.shown.back().flags, 64);
  test::RunScript(reader.view(),
                  QStringLiteral("var r = document.createRange();"
                                 "r.selectNodeContents(document.getElementById('BookName'));"
                                 "window.getSelection().removeAllRanges();"
                                 "window.getSelection().addRange(r);"));
  // The selection is made inside the page and reaches the view later, so the command must not be
  // triggered before the view reports it.
  QTRY_VERIFY_WITH_TIMEOUT(!reader.view()->selectedText().isEmpty(), 10000);
  // The queued text plays the part of the user's edit: the dialog proposes the selected title, but
  // 广告 is what gets confirmed and stored.
  reader.prompt.textAnswers = {U("广告")};
  add->trigger();
  QCOMPARE(reader.prompt.shown.back().text, U("将下面的内容加入到“过滤器”中"));
  QCOMPARE(reader.prompt.shown.back().title, U("加入到过滤器"));
  QVERIFY(reader.prompt.initialTexts.back().startsWith(U("第一章")));
  QFile filter(home.path() + U("/过滤.dll"));
  QVERIFY(filter.open(QIODevice::ReadOnly));
  // The entry is written in GBK with its line break in front, and the home was new, so the file
  // holds exactly CR LF and the one entry.
  QCOMPARE(filter.readAll().toStdString(), Utf8ToGbk("\r\n广告"));

  // A selection over several paragraphs has CR LF line ends and is proposed as one line.
  test::RunScript(reader.view(),
                  QStringLiteral("var r = document.createRange();"
                                 "r.selectNodeContents(document.getElementById('BookContent'));"
                                 "window.getSelection().removeAllRanges();"
                                 "window.getSelection().addRange(r);"));
  // The title selected earlier would satisfy a check for non-empty text, so the wait is for a line
  // break, which only the new selection has.
  QTRY_VERIFY_WITH_TIMEOUT(reader.view()->selectedText().contains(QLatin1Char('\n')), 10000);
  const Gbk selection = window.GetSelectionText();
  QVERIFY(selection.find("\r\n") != Gbk::npos);
  // Converting the line ends again changes nothing, so none of them was a bare LF.
  QCOMPARE(CrLfLineEnds(selection), selection);
  // No value stands for a cancelled text dialog; only the proposed text matters here.
  reader.prompt.textAnswers = {std::nullopt};
  add->trigger();
  QVERIFY(!reader.prompt.initialTexts.back().isEmpty());
  QVERIFY(!reader.prompt.initialTexts.back().contains(QLatin1Char('\n')));
  QVERIFY(!reader.prompt.initialTexts.back().contains(QLatin1Char('\r')));
}

void MainWindowTest::BlankArgumentsCountAsNone() {
  test::TempHome home;
  const QString novel = CopyNovel(home, "yulihun.gbk.txt", QStringLiteral("last.txt"));
  {
    Reader reader;
    // Leaves one recent entry behind, without which the second start would have no novel to offer.
    OpenAccepting(reader, novel);
  }
  QTemporaryDir current;
  const QString previousFolder = QDir::currentPath();
  // An empty folder is made current, so a blank argument mistaken for a relative path would leave
  // its traces there, where the last check finds them.
  QVERIFY(QDir::setCurrent(current.path()));
  Reader reader;
  reader.prompt.answers = {prompt::kAnswerNo};
  // Both kinds of blank are passed: spaces only, and an empty string.
  QVERIFY(reader.window->Start({QStringLiteral("  "), QString()}));
  QDir::setCurrent(previousFolder);
  // The restore question of a start without arguments, and no novel with an empty path.
  QCOMPARE(reader.prompt.shown.size(), std::size_t{1});
  QCOMPARE(reader.prompt.shown[0].text, U("是否恢复上次阅读小说内容？"));
  QVERIFY(reader.window->state().novelPath.empty());
  QVERIFY(QDir(current.path())
              .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
              .isEmpty());
}

void MainWindowTest::ToolbarDropDownNovelInfoAndNextWithoutSelection() {
  test::TempHome home;
  Reader reader;
  QVERIFY(reader.window->Start({}));
  MainWindow& window = *reader.window;

  // The arrow of "分页配置" pops "程序设置" up where the mouse was pressed.
  auto* toolbar = window.findChild<QToolBar*>(U("工具条1"));
  auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(window.toolbarEntry(7)));
  // The window has to be on screen before mouse events and global positions mean anything.
  QVERIFY(button && QTest::qWaitForWindowExposed(&window));
  // Three pixels from the right edge lies in the arrow part of the button, away from the part that
  // runs the command.
  const QPoint arrow(button->width() - 3, button->height() / 2);
  QMenu* settings = button->menu();
  // Only the press is sent, since the menu opens on it. The release follows after the menu is
  // closed, so the button is not left held down.
  QTest::mousePress(button, Qt::LeftButton, {}, arrow);
  QTRY_VERIFY(settings->isVisible());
  QCOMPARE(settings->pos(), button->mapToGlobal(arrow));
  settings->close();
  QTest::mouseRelease(button, Qt::LeftButton, {}, arrow);

  // With no novel open, "返回小说" stays pressed: no page was displayed to release it.
  QAction* info = window.toolbarEntry(14);
  info->trigger();
  QVERIFY(info->isChecked());
  // The tip names what the next click will do, so it changes to "返回小说" as soon as the information
  // is asked for.
  QCOMPARE(info->toolTip(), U("返回小说"));
  info->trigger();
  QCOMPARE(info->toolTip(), U("小说信息"));
  QCOMPARE(reader.prompt.shown.back().text, U("还没有打开小说！"));
  QVERIFY(info->isChecked());

  // "下页(→)" with a current item that is not selected starts from no selection: item 0.
  const QString novel = CopyNovel(home, "yulihun.gbk.txt", QStringLiteral("next.txt"));
  WhenModal<FirstOpenDialog>([](FirstOpenDialog* dialog) { ClickButton(dialog, "按钮2"); });
  window.OpenNovel(GbkOf(novel));
  QTreeWidgetItem* third = reader.tree()->topLevelItem(0)->child(2);
  QVERIFY(third);
  // NoUpdate moves the current item without selecting it, the one case where the tree's current
  // item and selectedIndex() disagree.
  reader.tree()->setCurrentItem(third, 0, QItemSelectionModel::NoUpdate);
  QCOMPARE(window.selectedIndex(), -1);
  window.RunToolbarCommand(12);
  // Command 12 goes one on from -1 and reaches 0; counting from the current item would have given
  // a later one.
  QCOMPARE(window.selectedIndex(), 0);
}

void MainWindowTest::DesktopLanguageAndOpenDialog() {
  QVERIFY(InstallDesktopLanguage(*qApp));
  test::TempHome home;
  const QString novel = CopyNovel(home, "yulihun.gbk.txt", QStringLiteral("chosen.txt"));
  // The real message boxes say 是 and 否.
  QStringList buttons;
  // The button texts are copied while the box is open, because it no longer exists once Ask has
  // returned.
  WhenModal<QMessageBox>([&buttons](QMessageBox* box) {
    for (QAbstractButton* button : box->buttons()) buttons << button->text();
    box->button(QMessageBox::No)->click();
  });
  WidgetUserPrompt prompt(nullptr);
  QCOMPARE(prompt.Ask(U("是否取消该小说的打开？"), U("询问"), prompt::kQuestionYesNo),
           prompt::kAnswerNo);
  // The order of buttons in a box depends on the platform's style, so both lists are compared
  // sorted.
  buttons.sort();
  QCOMPARE(buttons, Lines({"否(&N)", "是(&Y)"}));

  // "打开(&O)" shows the open dialog 通用对话框_打开, titled 打开; the chosen novel opens.
  Reader reader;
  QVERIFY(reader.window->Start({}));
  QString name;
  QString title;
  QString openButton;
  // Runs while the menu command waits on the dialog. Name, title and button text are copied out
  // here and checked after the dialog has gone.
  WhenModal<QFileDialog>([&](QFileDialog* dialog) {
    name = dialog->objectName();
    title = dialog->windowTitle();
    if (auto* box = dialog->findChild<QDialogButtonBox*>())
      openButton = box->button(QDialogButtonBox::Open)->text();
    // Typed into the file name box (selectFile leaves a focused box alone).
    if (auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      fileName->setText(novel);
    // accept() is protected in QFileDialog but public in QDialog, hence the cast; the call is
    // virtual, so the file dialog's own version still runs.
    static_cast<QDialog*>(dialog)->accept();
    if (dialog->isVisible()) dialog->reject();  // the check below then fails instead of waiting
  });
  bool firstOpen = false;
  // Two dialogs follow each other within one trigger, so this second handler must be registered
  // before the menu entry is used.
  WhenModal<FirstOpenDialog>([&firstOpen](FirstOpenDialog* dialog) {
    firstOpen = true;
    ClickButton(dialog, "按钮2");
  });
  MenuEntry(*reader.window, {"文件(&F)", "打开(&O)"})->trigger();
  QCOMPARE(name, U("通用对话框_打开"));
  QCOMPARE(title, U("打开"));
  QCOMPARE(openButton, U("打开(&O)"));
  QVERIFY(firstOpen);
  QCOMPARE(reader.window->state().novelPath, GbkOf(novel));
}

}  // namespace mz

// The include below brings in the generated meta-object code. It is needed because the Q_OBJECT
// class is defined in this .cpp, and it has to come after that class.
MZ_GUI_TEST_MAIN(mz::MainWindowTest)
#include "main_window_test.moc"
