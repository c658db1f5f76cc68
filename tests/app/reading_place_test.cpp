// The reading place inside a page: the line at the top of the view comes back after a restart, a
// font change, a bookmark and a new pagination; 进度 follows the scrolling; the place is stored at
// most once every two seconds while the page scrolls; auto-scrolling goes on from page to page.

#include <QAction>
#include <QElapsedTimer>
#include <QFontDialog>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include "app/display/reading_view.h"
#include "app/settings/settings_window.h"
#include "core/config/ini.h"
#include "core/config/novel_config.h"
#include "core/display/page_status.h"
#include "core/pagination/locate_page.h"
#include "core/text/encoding.h"
#include "gui_test_support.h"

namespace mz {
namespace {

using test::CopyNovel;
using test::MenuEntry;
using test::Reader;
using test::RunScript;
using test::WhenModal;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
Gbk G(const char* utf8) { return Utf8ToGbk(utf8); }

NovelConfig ConfigOf(const QString& novel) {
  QString path = novel;
  path.replace(QStringLiteral(".txt"), QStringLiteral(".mzcfg"));
  return NovelConfig(path.toStdString());
}

// Scrolls the page so that line box `line` of the shown line at `fraction` of them (0: the first,
// 1: the last) is at the top of the view. Its data-at, -1 when there is none.
int ScrollLineToTop(Reader& reader, double fraction, int line) {
  return RunScript(reader.view(),
                   QStringLiteral("(function(f,k){"
                                  "var s=document.querySelectorAll('#BookContent span[data-at]');"
                                  "if(!s.length)return -1;var e=s[Math.floor((s.length-1)*f)];"
                                  "var r=e.getClientRects();window.scrollBy(0,r[Math.min(k,"
                                  "r.length-1)].top);return +e.getAttribute('data-at');})(%1,%2)")
                       .arg(fraction)
                       .arg(line))
      .toInt();
}

// Whether the shown line `at` is at the top of the view within one line: with `line` >= 0 its line
// box `line` (the same layout), with -1 the line itself whatever its wrapping (a new font).
bool AtTop(Reader& reader, int at, int line) {
  return RunScript(
             reader.view(),
             QStringLiteral("(function(a,k){"
                            "var e=document.querySelector('#BookContent span[data-at=\"'+a+'\"]');"
                            "if(!e)return false;var h=parseFloat(getComputedStyle(e).lineHeight);"
                            "var r=k<0?e.getBoundingClientRect():e.getClientRects()[k];"
                            "if(!r)return false;if(!(h>0))h=r.height;"
                            "return Math.abs(r.top)<=h||(k<0&&r.top<=h&&r.bottom>h);})(%1,%2)")
                 .arg(at)
                 .arg(line))
      .toBool();
}

// The reading place once the reader has followed a scroll (`changed` spies readingPlaceChanged).
std::optional<NovelPlace> PlaceAfterScroll(Reader& reader, QSignalSpy& changed) {
  if (!QTest::qWaitFor([&] { return !changed.isEmpty(); }, 20000)) return std::nullopt;
  return reader.window->readingPlace();
}

}  // namespace

class ReadingPlaceTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { home_ = std::make_unique<test::TempHome>(); }
  void cleanup() { home_.reset(); }

  void theLineAtTheTopComesBack_data();
  void theLineAtTheTopComesBack();
  void scrollingStoresThePlaceAtMostEveryTwoSeconds();
  void autoScrollingGoesOnToTheLastPage();

 private:
  std::unique_ptr<test::TempHome> home_;
};

void ReadingPlaceTest::theLineAtTheTopComesBack_data() {
  QTest::addColumn<QString>("chapter");
  QTest::addColumn<int>("subPage");  // the sub-page scrolled in; 0: a page shown whole
  QTest::addColumn<double>("fraction");
  QTest::addColumn<int>("line");  // the line box of that line brought to the top
  QTest::newRow("a paragraph deep in a chapter") << U("第三回") << 0 << 0.7 << 0;
  QTest::newRow("inside a paragraph") << U("第三回") << 0 << 0.4 << 2;
  // 第八回 is 26635 bytes: three sub-pages.
  QTest::newRow("a paragraph of a sub-page") << U("第八回") << 2 << 0.6 << 0;
}

// Restart (the restore question answered Yes), a new font, a bookmark and a new pagination each
// bring the same line back to the top of the view.
void ReadingPlaceTest::theLineAtTheTopComesBack() {
  QFETCH(QString, chapter);
  QFETCH(int, subPage);
  QFETCH(double, fraction);
  QFETCH(int, line);
  const QString novel = test::XiyoujiByChapters(*home_);
  QVERIFY(!novel.isEmpty());
  int item = -1;
  int at = -1;
  std::size_t offset = 0;
  {
    Reader reader;
    QVERIFY(reader.window->Start({novel}));
    item = reader.ItemStartingWith(chapter);
    test::ShowContentsItem(*reader.window, item);
    if (subPage > 0) {
      test::RunScript(reader.view(), QStringLiteral("document.location='?Page=%1'").arg(subPage));
      QTRY_COMPARE_WITH_TIMEOUT(reader.window->state().novel.subPage, subPage, 20000);
      QTRY_VERIFY_WITH_TIMEOUT(
          reader.window->readingPlace() && reader.window->readingPlace()->offset > 0, 20000);
    }
    const QString progressAtTop = reader.Status(2);
    QSignalSpy changed(reader.window.get(), &MainWindow::readingPlaceChanged);
    at = ScrollLineToTop(reader, fraction, line);
    QVERIFY(at > 0);
    const std::optional<NovelPlace> place = PlaceAfterScroll(reader, changed);
    QVERIFY(place);
    QCOMPARE(place->item, item);
    offset = place->offset;
    QVERIFY(offset >= static_cast<std::size_t>(at));
    QCOMPARE(offset == static_cast<std::size_t>(at), line == 0);
    // 进度 follows: the share of the novel before the line at the top.
    const AppState& state = reader.window->state();
    const PageLocation page = LocatePageText(state.novelText, state.contents, state.pageStore,
                                             state.paginationMode, item);
    QCOMPARE(reader.Status(2),
             QString::fromStdString(GbkToUtf8(
                 MakeReadingStatus(reader.window->state().novel.novelName,
                                   reader.window->state().novelText.size(), page.slice, offset)
                     .progress)));
    QVERIFY(reader.Status(2) != progressAtTop);
    // Quitting stores it.
  }
  QCOMPARE(ConfigOf(novel).ReadingPosition(), Gbk(std::to_string(item)));
  QCOMPARE(ConfigOf(novel).ReadingOffset(), static_cast<int>(offset));

  Reader reader;
  QSignalSpy shown(reader.window.get(), &MainWindow::pageShown);
  QVERIFY(reader.window->Start({}));
  QCOMPARE(reader.prompt.shown.size(), std::size_t{1});  // 是否恢复上次阅读小说内容？ Yes
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
  QCOMPARE(reader.window->state().novel.subPage, subPage);
  QVERIFY2(AtTop(reader, at, line), "after the restart");

  // A new font: the lines wrap anew, the same line is still at the top.
  shown.clear();
  WhenModal<QFontDialog>([](QFontDialog* dialog) {
    QFont font = dialog->currentFont();
    font.setPointSize(28);
    dialog->setCurrentFont(font);
    dialog->accept();
  });
  MenuEntry(*reader.window, {"查看(&V)", "字体"})->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
  QVERIFY2(AtTop(reader, at, -1), "after the font change");

  // A bookmark keeps the place: another page, then the bookmark.
  MenuEntry(*reader.window, {"书签(&M)", "添加(&N)"})->trigger();
  QCOMPARE(ConfigOf(novel).BookmarkOffsets()[0],
           static_cast<int>(reader.window->readingPlace()->offset));
  test::ShowContentsItem(*reader.window, item + 1);
  shown.clear();
  reader.window->findChild<QAction*>(QStringLiteral("还没有书签"))->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
  QCOMPARE(reader.window->selectedIndex(), item);
  QVERIFY2(AtTop(reader, at, -1), "after opening the bookmark");

  // A new pagination (OK on the pagination page): the place is found again in the new contents.
  shown.clear();
  WhenModal<SettingsWindow>([](SettingsWindow* window) { test::ClickButton(window, "按钮2"); });
  MenuEntry(*reader.window, {"程序设置", "分页设置"})->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
  QCOMPARE(reader.window->selectedIndex(), item);
  QVERIFY2(AtTop(reader, at, -1), "after a new pagination");
}

// While the page scrolls the place is stored at most once every two seconds; the last one is
// stored in the end.
void ReadingPlaceTest::scrollingStoresThePlaceAtMostEveryTwoSeconds() {
  const QString novel = test::XiyoujiByChapters(*home_);
  Reader reader;
  QVERIFY(reader.window->Start({novel}));
  const int item = reader.ItemStartingWith(U("第三回"));
  test::ShowContentsItem(*reader.window, item);
  QElapsedTimer sinceStored;
  sinceStored.start();  // the page display stores (item, top)
  QCOMPARE(ConfigOf(novel).ReadingOffset(), 0);
  QSignalSpy changed(reader.window.get(), &MainWindow::readingPlaceChanged);
  std::vector<int> offsets;
  for (const double fraction : {0.2, 0.4, 0.6}) {
    changed.clear();
    QVERIFY(ScrollLineToTop(reader, fraction, 0) > 0);
    const std::optional<NovelPlace> place = PlaceAfterScroll(reader, changed);
    QVERIFY(place);
    offsets.push_back(static_cast<int>(place->offset));
    // Within two seconds of the last store the file still holds what was stored then.
    const int stored = ConfigOf(novel).ReadingOffset();
    if (sinceStored.elapsed() < 1500) QVERIFY(stored != offsets.back());
    QTRY_COMPARE_WITH_TIMEOUT(ConfigOf(novel).ReadingOffset(), offsets.back(), 5000);
    sinceStored.restart();
  }
  QCOMPARE(ConfigOf(novel).ReadingPosition(), Gbk(std::to_string(item)));
}

// Auto-scrolling reaches the end of each page and goes on into the next one, until the last page
// of the novel, where it stops; "加快滚屏" changes its speed while it runs.
void ReadingPlaceTest::autoScrollingGoesOnToTheLastPage() {
  // Three short chapters, each on one screen, and a fast interval.
  QByteArray text;
  for (const char* chapter : {"第一章 甲", "第二章 乙", "第三章 丙"})
    text += QByteArray::fromStdString(G(chapter)) + "\r\n" +
            QByteArray::fromStdString(G("　　正文一段。\r\n"));
  home_->WriteFile(U("novels/短.txt"), text);
  const QString novel = home_->path() + U("/novels/短.txt");
  QVERIFY(ConfigOf(novel).SetPaginationMode(G("直接分页")).ok);
  QVERIFY(
      IniWrite((home_->path() + U("/Config.ini")).toStdString(), G("显示区"), G("滚动速度"), "5")
          .ok);
  Reader reader;
  QVERIFY(reader.window->Start({novel}));
  QCOMPARE(reader.window->state().contents.Count(), 4);
  test::ShowContentsItem(*reader.window, 1);
  QSignalSpy shown(reader.window.get(), &MainWindow::pageShown);
  // A double click in the page starts it, as the page's own script does.
  RunScript(reader.view(), QStringLiteral("initialize()"));
  QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 2, 20000);
  QCOMPARE(shown.at(0).at(0).toInt(), 2);
  QCOMPARE(shown.at(1).at(0).toInt(), 3);
  QTRY_VERIFY_WITH_TIMEOUT(RunScript(reader.view(), QStringLiteral("scrolling()")).toBool(), 20000);
  // At the end of the last page it shows that page again, and scrolls no more.
  QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 3, 20000);
  QCOMPARE(shown.at(2).at(0).toInt(), 3);
  QCOMPARE(RunScript(reader.view(), QStringLiteral("scrolling()")).toBool(), false);

  // The speed keys act while it scrolls, and the speed is kept.
  MenuEntry(*reader.window, {"查看(&V)", "加快滚屏"})->trigger();
  // The page's answer that it is not scrolling comes before the answer to this script.
  RunScript(reader.view(), QStringLiteral("1"));
  QCOMPARE(reader.window->state().style.scrollSpeed, 5);
  RunScript(reader.view(), QStringLiteral("initialize()"));
  // The key pressed in the page, as a reader does.
  reader.window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(reader.window.get()));
  QTest::keyClick(reader.view()->focusProxy(), Qt::Key_Minus);
  QTRY_COMPARE_WITH_TIMEOUT(reader.window->state().style.scrollSpeed, 6, 20000);
  QTRY_COMPARE_WITH_TIMEOUT(RunScript(reader.view(), QStringLiteral("speed")).toInt(), 6, 20000);
  QCOMPARE(IniRead((home_->path() + U("/Config.ini")).toStdString(), G("显示区"), G("滚动速度")),
           "6");
}

}  // namespace mz

MZ_GUI_TEST_MAIN(mz::ReadingPlaceTest)
#include "reading_place_test.moc"
