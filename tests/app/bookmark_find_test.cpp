// The bookmark menu and the find of the reader window: adding, opening and stale bookmarks with
// what they store, and the find dialog with the marks it leaves in the page, read back from the
// page's document.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "app/display/reading_view.h"
#include "app/find/find_dialog.h"
#include "app/reader/main_window.h"
#include "core/config/novel_config.h"
#include "core/text/encoding.h"
#include "gui_test_support.h"
#include "platform/global_hotkey.h"

namespace mz {
namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
Gbk G(const char* utf8) { return Utf8ToGbk(utf8); }

// A small novel of three chapters (mode "直接分页", already set, so no first-open dialog):
// items 0 正文, 1 序, 2 第一章 山, 3 第二章 海, 4 第三章 林.
struct Reader {
  RecordingUserPrompt prompt;
  platform::FakeHotKeyBackend keys;
  std::unique_ptr<MainWindow> window;
  QString novel;

  explicit Reader(const test::TempHome& home) {
    novel = home.path() + QStringLiteral("/novels/small.txt");
    home.WriteFile(QStringLiteral("novels/small.txt"),
                   QByteArray::fromStdString(
                       G("引子\r\n第一章 山\r\n甲文abc\r\n第二章 海\r\n乙Abc与<b>与&amp;与abc\r\n"
                         "第三章 林\r\n丙文\r\n")));
    (void)config().SetPaginationMode(G("直接分页"));
    MainWindowOptions options;
    options.prompt = &prompt;
    options.hotKeyBackend = &keys;
    window = std::make_unique<MainWindow>(std::move(options));
  }
  [[nodiscard]] NovelConfig config() const {
    return NovelConfig((QFileInfo(novel).path() + QStringLiteral("/small.mzcfg")).toStdString());
  }
  QAction* Entry(const char* menu, const char* name) const {
    auto* m = window->findChild<QMenu*>(U(menu));
    return m ? m->findChild<QAction*>(U(name)) : nullptr;
  }
  // The caption of bookmark slot 0..9, "" for a hidden one.
  QString Slot(int slot) const {
    QAction* item = slot == 0 ? Entry("书签(&M)", "还没有书签")
                              : Entry("书签(&M)", QStringLiteral("mark%1").arg(slot).toUtf8());
    return item && item->isVisible() ? item->text() : QString();
  }
  void Show(int index) { test::ShowContentsItem(*window, index); }
  // The texts of the marks of the page, in document order, joined by "|".
  QString Marks() const {
    return test::RunScript(window->readingView(),
                           QStringLiteral("Array.from(document.querySelectorAll('b')).filter("
                                          "b => b.getAttribute('style') === 'COLOR: #ffff66; "
                                          "BACKGROUND-COLOR: #ff0000').map(b => b.textContent)"
                                          ".join('|')"))
        .toString();
  }
};

// Fills the find dialog when it opens and asks for the search: with the link "查找", or with
// Return in the text box when `byReturn`.
void AnswerFind(const QString& text, bool wholeNovel, bool up, bool matchCase,
                bool byReturn = false) {
  test::WhenModal<FindDialog>([=](FindDialog* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>(U("编辑框1"));
    QVERIFY(edit && edit->text().isEmpty());
    edit->setText(text);
    if (wholeNovel) dialog->findChild<QRadioButton*>(U("单选框_全文"))->click();
    if (up) dialog->findChild<QRadioButton*>(U("单选框_向上"))->click();
    dialog->findChild<QCheckBox*>(U("选择框_区分大小写"))->setChecked(matchCase);
    if (byReturn) {
      QTest::keyClick(edit, Qt::Key_Return);
    } else {
      QWidget* link = dialog->findChild<QWidget*>(U("超级链接框_查找"));
      QTest::mouseClick(link, Qt::LeftButton);
    }
  });
}

}  // namespace

class BookmarkFindTest : public QObject {
  Q_OBJECT

 private slots:
  void BookmarkMenuFlow();
  void FindMarksThePage();
};

void BookmarkFindTest::BookmarkMenuFlow() {
  test::TempHome home;
  Reader reader(home);
  MainWindow& window = *reader.window;
  QVERIFY(window.Start({}));
  window.show();
  QApplication::setActiveWindow(&window);  // shortcuts go to the active window; Xvfb has no WM
  // No novel: the menu and its shortcut Ctrl+N are disabled.
  QAction* add = reader.Entry("书签(&M)", "添加(&N)");
  QVERIFY(add && !add->isEnabled() && !window.bookmarkMenuEnabled());

  window.OpenNovel(Utf8ToGbk(reader.novel.toStdString()));
  QVERIFY(add->isEnabled());
  QCOMPARE(reader.Slot(0), U("还没有书签"));
  reader.Show(3);
  QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_N));
  QCOMPARE(reader.Slot(0), U("00003 ※ 第二章 海"));
  reader.Show(4);
  add->trigger();
  QCOMPARE(reader.Slot(0), U("00004 ※ 第三章 林"));
  QCOMPARE(reader.Slot(1), U("00003 ※ 第二章 海"));
  QCOMPARE(reader.config().Bookmark(1), G("00004 ※ 第三章 林"));
  QCOMPARE(reader.config().Bookmark(2), G("00003 ※ 第二章 海"));

  // A slot shows its item's page.
  QSignalSpy shown(&window, &MainWindow::pageShown);
  reader.Entry("书签(&M)", "mark1")->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
  QCOMPARE(window.selectedIndex(), 3);

  // A stale bookmark (the file was edited, the novel opened again) is reported and hidden; the
  // file keeps it.
  QVERIFY(reader.config().SetBookmark(3, G(" 00002 ※ 第九章 ")));
  window.OpenNovel(Utf8ToGbk(reader.novel.toStdString()));
  QCOMPARE(reader.Slot(2), U("00002 ※ 第九章"));
  reader.Entry("书签(&M)", "mark2")->trigger();
  QCOMPARE(reader.prompt.shown.size(), std::size_t{1});
  QCOMPARE(reader.prompt.shown[0].text, U("书签“00002 ※ 第九章”错误！"));
  QCOMPARE(reader.prompt.shown[0].title, U("错误"));
  QCOMPARE(reader.prompt.shown[0].flags, 16);
  QCOMPARE(reader.Slot(2), QString());
  QCOMPARE(reader.config().Bookmark(3), G("00002 ※ 第九章"));

  // "管理书签" and "书签管理" open the settings on the tab "书签".
  QCOMPARE(test::SettingsPageOpenedBy([&] { reader.Entry("书签(&M)", "管理书签")->trigger(); }), 2);
  QCOMPARE(test::SettingsPageOpenedBy([&] { reader.Entry("程序设置", "书签管理")->trigger(); }), 2);

  // The bookmark tab's OK with every entry deleted: the placeholder, and no key left.
  window.SaveBookmarkList(BookmarkList{true, {}});
  QCOMPARE(reader.Slot(0), U("还没有书签"));
  QVERIFY(!reader.Entry("书签(&M)", "还没有书签")->isEnabled());
  QCOMPARE(reader.config().Bookmarks(), (std::array<Gbk, 10>{}));
}

void BookmarkFindTest::FindMarksThePage() {
  test::TempHome home;
  Reader reader(home);
  MainWindow& window = *reader.window;
  QVERIFY(window.Start({reader.novel}));
  QAction* find = reader.Entry("查看(&V)", "查找...(&F)");
  QAction* next = reader.Entry("查看(&V)", "查找下一个");
  QVERIFY(find->isEnabled() && !next->isEnabled());
  reader.Show(3);
  QSignalSpy marked(&window, &MainWindow::pageMarked);

  // In the page: not case-sensitive; the searched text is marked as text, never as markup.
  AnswerFind(QStringLiteral("ABC"), false, false, true);
  window.FindCommand();
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 1, 10000);
  QCOMPARE(marked.last().at(0).toInt(), 2);
  QCOMPARE(reader.Marks(), QStringLiteral("Abc|abc"));
  QVERIFY(next->isEnabled());
  for (const char* literal : {"<b>", "&amp;"}) {
    AnswerFind(U(literal), false, false, false, /*byReturn=*/true);
    window.FindCommand();
    QTRY_COMPARE_WITH_TIMEOUT(marked.size(), literal[0] == '<' ? 2 : 3, 10000);
    QCOMPARE(marked.last().at(0).toInt(), 1);
  }
  QCOMPARE(reader.Marks(), QStringLiteral("Abc|<b>|&amp;|abc"));
  // F3 in the page steps through the marks of the last search, then says it is done.
  next->trigger();
  next->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(reader.prompt.shown.size(), std::size_t{1}, 10000);
  QCOMPARE(reader.prompt.shown[0].text, U("查找结束！"));
  QCOMPARE(reader.prompt.shown[0].title, U("提示"));
  QCOMPARE(reader.prompt.shown[0].flags, 64);

  // The whole novel, upwards from the last item: the hit on the page of 第二章 is shown and marked;
  // F3 goes on to 第一章, then "查找结束！".
  reader.Show(4);
  QSignalSpy shown(&window, &MainWindow::pageShown);
  marked.clear();
  AnswerFind(QStringLiteral("abc"), true, true, false);
  window.FindCommand();
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 1, 20000);
  QCOMPARE(window.selectedIndex(), 3);
  QCOMPARE(reader.Marks(), QStringLiteral("Abc|abc"));
  next->trigger();  // "Abc" on the same page
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 2, 20000);
  QCOMPARE(window.selectedIndex(), 3);
  next->trigger();  // "abc" of 第一章
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 3, 20000);
  QCOMPARE(window.selectedIndex(), 2);
  QCOMPARE(reader.Marks(), QStringLiteral("abc"));
  next->trigger();
  QCOMPARE(reader.prompt.shown.size(), std::size_t{2});
  QCOMPARE(reader.prompt.shown[1].text, U("查找结束！"));

  // An empty text keeps the dialog open; Escape closes it without a search.
  bool closed = false;
  test::WhenModal<FindDialog>([&closed, &reader](FindDialog* dialog) {
    QTest::mouseClick(dialog->findChild<QWidget*>(U("超级链接框_查找")), Qt::LeftButton);
    QCOMPARE(reader.prompt.shown.back().text, U("请输入待查找内容！"));
    QCOMPARE(reader.prompt.shown.back().title, U("提示"));
    QVERIFY(dialog->isVisible());
    QTest::keyClick(dialog, Qt::Key_Escape);
    closed = true;
  });
  window.FindCommand();
  QVERIFY(closed);
  QCOMPARE(reader.prompt.shown.size(), std::size_t{3});
  QVERIFY(!next->isEnabled());
  QVERIFY(window.state().find.text.empty());
}

}  // namespace mz

MZ_GUI_TEST_MAIN(mz::BookmarkFindTest)
#include "bookmark_find_test.moc"
