// The find of the reader window beyond the first page: the list of every hit beside the page
// ("查找全部"), the regular-expression box of the find dialog, and the page a whole-novel hit is
// shown on (its chapter, its sub-page, its mark scrolled into view), read back from the page's
// document.

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include "app/display/reading_view.h"
#include "app/find/find_all_model.h"
#include "app/find/find_dialog.h"
#include "app/reader/main_window.h"
#include "core/config/novel_config.h"
#include "core/text/encoding.h"
#include "gui_test_support.h"

namespace mz {
namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

QString Filler(int lines) {
  QString text;
  for (int i = 0; i < lines; ++i) text += U("文字文字文字。\r\n");
  return text;
}

// A novel in two volumes with the same chapter title in both (mode "支持分卷", set, so no
// first-open dialog). Items: 0 第一卷 山, 1 第一章 起, 2 第二章 承, 3 第二卷 水, 4 第一章 起,
// 5 第二章 转. "abc" stands at the top of item 1, at the end of the long pages 2 and 4, and far
// into the over-long page 5 (its third sub-page).
QString VolumesNovel() {
  return U("第一卷 山\r\n第一章 起\r\n甲abc说<i>丙\r\n第二章 承\r\n") + Filler(150) +
         U("末abc尾\r\n第二卷 水\r\n第一章 起\r\n") + Filler(150) + U("丙abc丁\r\n第二章 转\r\n") +
         Filler(2200) + U("远abc处\r\n") + Filler(10);
}

// Which marks of the page are in view, in document order: "010" when the second of three is.
constexpr char kMarksInView[] =
    "Array.from(document.querySelectorAll('b')).filter(b => b.getAttribute('style') === "
    "'COLOR: #ffff66; BACKGROUND-COLOR: #ff0000').map(b => { var r = b.getBoundingClientRect();"
    " return r.bottom > 0 && r.top < window.innerHeight ? '1' : '0'; }).join('')";

struct FindReader : test::Reader {
  const test::TempHome& home;
  explicit FindReader(const test::TempHome& h) : home(h) {}

  // Writes `text` as the novel `name` with its pagination mode, and opens it.
  QString Open(const QString& name, const QString& text, const char* mode = "支持分卷") {
    const QString path = home.path() + QStringLiteral("/novels/") + name;
    home.WriteFile(QStringLiteral("novels/") + name, test::GbkBytes(text));
    QString config = path;
    config.replace(QStringLiteral(".txt"), QStringLiteral(".mzcfg"));
    (void)NovelConfig(config.toStdString()).SetPaginationMode(Utf8ToGbk(mode));
    window->OpenNovel(Utf8ToGbk(path.toStdString()));
    return path;
  }
  // Starts the window with the novel of VolumesNovel open and on screen.
  [[nodiscard]] bool StartWithVolumes() {
    if (!window->Start({})) return false;
    Open(QStringLiteral("volumes.txt"), VolumesNovel());
    window->show();
    return true;
  }
  QAction* View(const char* name) const { return test::MenuEntry(*window, {"查看(&V)", name}); }
  QAction* Conversion(const char* name) const {
    return test::MenuEntry(*window, {"查看(&V)", "简繁...", name});
  }
  void Show(int index) { test::ShowContentsItem(*window, index); }
  // The texts of the marks of the page (or of its title), in document order, joined by "|".
  QString Marks(const char* within = "body") const {
    return test::RunScript(view(), QStringLiteral("Array.from(document.querySelectorAll('%1 b'))"
                                                  ".filter(b => b.getAttribute('style') === "
                                                  "'COLOR: #ffff66; BACKGROUND-COLOR: #ff0000')"
                                                  ".map(b => b.textContent).join('|')")
                                       .arg(U(within)))
        .toString();
  }
  QString InView() const { return test::RunScript(view(), U(kMarksInView)).toString(); }
  QDockWidget* Dock() const { return window->findChild<QDockWidget*>(U("查找结果")); }
  QListView* List() const { return window->findChild<QListView*>(U("列表_查找结果")); }
  QString ListStatus() const { return window->findChild<QLabel*>(U("标签_查找结果"))->text(); }
  // The rows of the list: headings as they read, hits as "before[hit]after".
  QStringList Rows() const {
    QStringList rows;
    QAbstractItemModel* model = List()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      const QModelIndex index = model->index(row, 0);
      const QStringList parts = index.data(FindAllModel::kPartsRole).toStringList();
      rows << (parts.size() == 3 ? parts[0] + '[' + parts[1] + ']' + parts[2]
                                 : index.data().toString());
    }
    return rows;
  }
};

struct Search {
  QString text;
  bool wholeNovel = false;
  bool up = false;
  bool matchCase = false;
  bool regex = false;
  bool all = false;  // "查找全部"
};

// Fills the find dialog when it opens and asks for the search.
void AnswerFind(const Search& search) {
  test::WhenModal<FindDialog>([=](FindDialog* dialog) {
    dialog->findChild<QLineEdit*>(U("编辑框1"))->setText(search.text);
    if (search.wholeNovel) dialog->findChild<QRadioButton*>(U("单选框_全文"))->click();
    if (search.up) dialog->findChild<QRadioButton*>(U("单选框_向上"))->click();
    dialog->findChild<QCheckBox*>(U("选择框_区分大小写"))->setChecked(search.matchCase);
    dialog->findChild<QCheckBox*>(U("选择框_正则表达式"))->setChecked(search.regex);
    QTest::mouseClick(
        dialog->findChild<QWidget*>(search.all ? U("超级链接框_查找全部") : U("超级链接框_查找")),
        Qt::LeftButton);
  });
}

}  // namespace

class FindWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void ListGroupsEveryHit();
  void ChoosingARowShowsItsHit();
  void ListSearchCanBeStopped();
  void RegexBoxSaysWhyAndFindsByPlace();
  void EveryHitShownIsMarkedAndInView();
};

void FindWindowTest::ListGroupsEveryHit() {
  test::TempHome home;
  FindReader reader(home);
  QVERIFY(reader.StartWithVolumes());
  QVERIFY(!reader.Dock()->isVisible());

  // Grouped by chapter, positions deciding: the two chapters "第一章 起" are groups of their own.
  AnswerFind({.text = QStringLiteral("ABC"), .all = true});
  reader.window->FindCommand();
  QTRY_COMPARE_WITH_TIMEOUT(reader.ListStatus(), U("“ABC”共 4 处"), 20000);
  QVERIFY(reader.Dock()->isVisible());
  QCOMPARE(reader.Rows(), (QStringList{U("第一卷 山 / 第一章 起（1 处）"), U("甲[abc]说<i>丙"),
                                       U("第一卷 山 / 第二章 承（1 处）"), U("末[abc]尾"),
                                       U("第二卷 水 / 第一章 起（1 处）"), U("丙[abc]丁"),
                                       U("第二卷 水 / 第二章 转（1 处）"), U("远[abc]处")}));
  // The context's markup is the program's only: the novel's "<i>" is text.
  QCOMPARE(reader.List()->model()->index(1, 0).data(Qt::ToolTipRole).toString(),
           U("<p style='white-space:pre'>甲<b>abc</b>说&lt;i&gt;丙</p>"));

  // The context is converted like the page.
  reader.Conversion("始终繁体")->trigger();
  QCOMPARE(reader.List()->model()->index(1, 0).data().toString(), U("甲abc說<i>丙"));
  AnswerFind({.text = U("丙"), .all = true});
  reader.window->FindCommand();
  QTRY_COMPARE_WITH_TIMEOUT(reader.ListStatus(), U("“丙”共 2 处"), 20000);
  QCOMPARE(reader.Rows().mid(0, 2),
           (QStringList{U("第一卷 山 / 第一章 起（1 处）"), U("甲abc說<i>[丙]")}));
  reader.Conversion("不改变")->trigger();

  // Match case: nothing, said as find says it.
  AnswerFind({.text = QStringLiteral("ABC"), .matchCase = true, .all = true});
  reader.window->FindCommand();
  QTRY_COMPARE_WITH_TIMEOUT(reader.ListStatus(), U("“ABC”共 0 处"), 20000);
  QCOMPARE(reader.Rows(), QStringList());
  QCOMPARE(reader.prompt.shown.back().text, U("查找结束！"));
  QCOMPARE(reader.prompt.shown.back().flags, 64);
}

void FindWindowTest::ChoosingARowShowsItsHit() {
  test::TempHome home;
  FindReader reader(home);
  QVERIFY(reader.StartWithVolumes());
  QApplication::setActiveWindow(reader.window.get());
  AnswerFind({.text = QStringLiteral("abc"), .all = true});
  reader.window->FindCommand();
  QTRY_COMPARE_WITH_TIMEOUT(reader.ListStatus(), U("“abc”共 4 处"), 20000);
  QSignalSpy marked(reader.window.get(), &MainWindow::pageMarked);
  QListView* list = reader.List();

  // A click on a row: its page, its hit marked and in view.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualRect(list->model()->index(3, 0)).center());
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 1, 20000);
  QCOMPARE(reader.window->selectedIndex(), 2);
  QCOMPARE(reader.Marks(), QStringLiteral("abc"));
  QTRY_COMPARE(reader.InView(), QStringLiteral("1"));

  // Down steps over the heading to the next hit: the chapter of the same title in volume 2.
  QTest::keyClick(list, Qt::Key_Down);
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 2, 20000);
  QCOMPARE(reader.window->selectedIndex(), 4);
  QCOMPARE(list->currentIndex().row(), 5);
  QTRY_COMPARE(reader.InView(), QStringLiteral("1"));
  QTest::keyClick(list, Qt::Key_Up);
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 3, 20000);
  QCOMPARE(reader.window->selectedIndex(), 2);

  // F3 follows the list, into a later sub-page of an over-long page, and ends with it.
  QAction* next = reader.View("查找下一个");
  QVERIFY(next->isEnabled());
  next->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 4, 20000);
  QCOMPARE(list->currentIndex().row(), 5);
  next->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 5, 20000);
  QCOMPARE(reader.window->selectedIndex(), 5);
  QVERIFY(reader.window->state().novel.subPage > 1);
  QCOMPARE(reader.Marks(), QStringLiteral("abc"));
  QTRY_COMPARE(reader.InView(), QStringLiteral("1"));
  const std::size_t prompts = reader.prompt.shown.size();
  next->trigger();
  QTRY_COMPARE(reader.prompt.shown.size(), prompts + 1);
  QCOMPARE(reader.prompt.shown.back().text, U("查找结束！"));

  // A hit inside a heading, with the title repeated: the page of the volume that holds it, the
  // mark in the title.
  AnswerFind({.text = U("起"), .wholeNovel = true, .all = true});
  reader.window->FindCommand();
  QTRY_COMPARE_WITH_TIMEOUT(reader.ListStatus(), U("“起”共 2 处"), 20000);
  QCOMPARE(reader.Rows().at(2), U("第二卷 水 / 第一章 起（1 处）"));
  list->setCurrentIndex(list->model()->index(3, 0));
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 6, 20000);
  QCOMPARE(reader.window->selectedIndex(), 4);
  QCOMPARE(reader.Marks("#BookName"), U("起"));

  // Closing the list: F3 is the whole-novel find's again, on from the hit chosen last.
  list->setCurrentIndex(list->model()->index(1, 0));
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 7, 20000);
  QCOMPARE(reader.window->selectedIndex(), 1);
  reader.Dock()->close();
  next->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 8, 20000);
  QCOMPARE(reader.window->selectedIndex(), 4);
  QCOMPARE(list->currentIndex().row(), 1);
}

void FindWindowTest::ListSearchCanBeStopped() {
  test::TempHome home;
  FindReader reader(home);
  QVERIFY(reader.StartWithVolumes());

  // Stopped before any batch reached the window: nothing of that search arrives afterwards.
  AnswerFind({.text = U("文"), .all = true});
  reader.window->FindCommand();
  auto* stop = reader.window->findChild<QPushButton*>(U("按钮_停止"));
  QVERIFY(stop->isEnabled());
  stop->click();
  QVERIFY(!stop->isEnabled());
  QCOMPARE(reader.ListStatus(), U("已停止：“文”找到 0 处（未查完）"));
  QCoreApplication::processEvents();
  QCOMPARE(reader.List()->model()->rowCount(), 0);

  // A new search replaces one under way; its count is exact.
  AnswerFind({.text = U("文"), .all = true});
  reader.window->FindCommand();
  AnswerFind({.text = U("字。"), .all = true});
  reader.window->FindCommand();
  QTRY_COMPARE_WITH_TIMEOUT(reader.ListStatus(), U("“字。”共 2510 处"), 20000);
  QCOMPARE(reader.List()->model()->rowCount(), 2510 + 3);

  // Opening another novel ends the list.
  AnswerFind({.text = U("文"), .all = true});
  reader.window->FindCommand();
  reader.Open(QStringLiteral("other.txt"), U("第一章 甲\r\n文字\r\n"), "直接分页");
  QVERIFY(!reader.Dock()->isVisible());
  QCoreApplication::processEvents();
  QCOMPARE(reader.List()->model()->rowCount(), 0);
}

void FindWindowTest::RegexBoxSaysWhyAndFindsByPlace() {
  test::TempHome home;
  FindReader reader(home);
  QVERIFY(reader.StartWithVolumes());
  reader.Show(1);

  // The reason shows as the user types; "查找" leaves the dialog open while there is one.
  bool checked = false;
  test::WhenModal<FindDialog>([&](FindDialog* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>(U("编辑框1"));
    auto* box = dialog->findChild<QCheckBox*>(U("选择框_正则表达式"));
    auto* reason = dialog->findChild<QLabel*>(U("标签_表达式错误"));
    QTest::keyClicks(edit, QStringLiteral("(ab"));
    QCOMPARE(reason->text(), QString());  // not a pattern until the box is ticked
    box->click();
    QCOMPARE(reason->text(), U("正则表达式有误：缺少“)”（在表达式末尾）"));
    QTest::mouseClick(dialog->findChild<QWidget*>(U("超级链接框_查找")), Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QTest::keyClicks(edit, QStringLiteral("|)"));
    QCOMPARE(reason->text(), U("正则表达式能匹配空内容，无法查找"));
    edit->setText(U("[a-c]{3}[说丁]"));
    QCOMPARE(reason->text(), QString());
    dialog->findChild<QRadioButton*>(U("单选框_全文"))->click();
    QTest::mouseClick(dialog->findChild<QWidget*>(U("超级链接框_查找")), Qt::LeftButton);
    checked = true;
  });
  QSignalSpy marked(reader.window.get(), &MainWindow::pageMarked);
  reader.window->FindCommand();
  QVERIFY(checked);
  QVERIFY(reader.window->state().find.regex);
  // The match is marked where it is, whatever text it is.
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 1, 20000);
  QCOMPARE(reader.window->selectedIndex(), 1);
  QCOMPARE(reader.Marks(), U("abc说"));
  reader.View("查找下一个")->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 2, 20000);
  QCOMPARE(reader.window->selectedIndex(), 4);
  QCOMPARE(reader.Marks(), U("abc丁"));
  QTRY_COMPARE(reader.InView(), QStringLiteral("1"));

  // In the page: every match of the page; F3 steps through them, then says it is done.
  AnswerFind({.text = U("(文字){2}。"), .regex = true});
  reader.window->FindCommand();
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 3, 20000);
  QCOMPARE(marked.last().at(0).toInt(), 150);
  QCOMPARE(reader.Marks().count(U("文字文字。")), 150);
  // A pattern that runs over a line end is marked in both lines.
  AnswerFind({.text = U("。\\r\\n丙"), .regex = true});
  reader.window->FindCommand();
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 4, 20000);
  QCOMPARE(reader.Marks(), U("。|丙"));
  reader.View("查找下一个")->trigger();
  reader.View("查找下一个")->trigger();
  QTRY_COMPARE(reader.prompt.shown.size(), std::size_t{1});
  QCOMPARE(reader.prompt.shown[0].text, U("查找结束！"));

  // The list takes the pattern too.
  AnswerFind({.text = U("[甲丙]abc"), .regex = true, .all = true});
  reader.window->FindCommand();
  QTRY_COMPARE_WITH_TIMEOUT(reader.ListStatus(), U("“[甲丙]abc”共 2 处"), 20000);
  QCOMPARE(reader.Rows().at(1), U("[甲abc]说<i>丙"));
}

void FindWindowTest::EveryHitShownIsMarkedAndInView() {
  test::TempHome home;
  FindReader reader(home);
  QVERIFY(reader.StartWithVolumes());
  reader.Show(1);
  QSignalSpy marked(reader.window.get(), &MainWindow::pageMarked);

  // A hit inside a chapter heading: that chapter, the hit marked in its title.
  AnswerFind({.text = U("承"), .wholeNovel = true});
  reader.window->FindCommand();
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 1, 20000);
  QCOMPARE(reader.window->selectedIndex(), 2);
  QCOMPARE(reader.Marks("#BookName"), U("承"));

  // The first hit of a whole-novel search is scrolled into view, as F3's are.
  reader.Show(1);
  AnswerFind({.text = U("末abc"), .wholeNovel = true});
  reader.window->FindCommand();
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 2, 20000);
  QCOMPARE(reader.window->selectedIndex(), 2);
  QTRY_COMPARE(reader.InView(), QStringLiteral("1"));

  // Repeated titles, and a hit far into an over-long page: the sub-page that holds it.
  reader.Show(4);
  AnswerFind({.text = U("远abc"), .wholeNovel = true});
  reader.window->FindCommand();
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 3, 20000);
  QCOMPARE(reader.window->selectedIndex(), 5);
  QVERIFY(reader.window->state().novel.subPage > 1);
  QCOMPARE(reader.Marks("#BookContent"), U("远abc"));
  QTRY_COMPARE(reader.InView(), QStringLiteral("1"));

  // A page search without a hit says so.
  AnswerFind({.text = QStringLiteral("xyz")});
  reader.window->FindCommand();
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 4, 20000);
  QTRY_COMPARE(reader.prompt.shown.size(), std::size_t{1});
  QCOMPARE(reader.prompt.shown[0].text, U("查找结束！"));
  QCOMPARE(reader.prompt.shown[0].title, U("提示"));
  QCOMPARE(reader.prompt.shown[0].flags, 64);

  // F3 after opening another novel searches that novel afresh from its chosen page, not on from
  // the hit in the last one (far beyond the end of this short novel).
  reader.Show(1);
  AnswerFind({.text = QStringLiteral("abc"), .wholeNovel = true});
  reader.window->FindCommand();
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 5, 20000);
  QCOMPARE(reader.window->selectedIndex(), 1);
  reader.Open(QStringLiteral("short.txt"), U("第一章 甲\r\n文字abc\r\n第二章 乙\r\n文字\r\n"),
              "直接分页");
  reader.Show(1);
  reader.View("查找下一个")->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(marked.size(), 6, 20000);
  QCOMPARE(reader.window->selectedIndex(), 1);
  QCOMPARE(reader.Marks(), QStringLiteral("abc"));
  QCOMPARE(reader.prompt.shown.size(), std::size_t{1});
}

}  // namespace mz

MZ_GUI_TEST_MAIN(mz::FindWindowTest)
#include "find_window_test.moc"
