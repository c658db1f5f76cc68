// A novel arriving in the reader window: dropped on the tree, the toolbar or the page; its first
// view; and the headings found in it offered when pagination finds none.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include "app/display/reading_view.h"
#include "app/novel/first_open_dialog.h"
#include "app/settings/settings_window.h"
#include "core/config/ini.h"
#include "core/config/novel_config.h"
#include "core/pagination/expression.h"
#include "core/text/encoding.h"
#include "gui_test_support.h"

namespace mz {
namespace {

using test::ClickButton;
using test::CopyNovel;
using test::Reader;
using test::WhenModal;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
Gbk GbkOf(const QString& text) { return Utf8ToGbk(text.toStdString()); }

// Drags `urls` onto `target` at its centre and drops them there, as the desktop delivers a drag:
// a drag-enter, a move and the drop, each through the application's event dispatch. Returns
// whether the drop was taken.
bool DragAndDrop(QWidget* target, const QList<QUrl>& urls) {
  QMimeData data;
  data.setUrls(urls);
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

QString PageContent(Reader& reader) {
  return test::RunScript(reader.view(),
                         QStringLiteral("document.getElementById('BookContent') ? "
                                        "document.getElementById('BookContent').innerHTML : ''"))
      .toString();
}

}  // namespace

class NovelArrivalTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { home_ = std::make_unique<test::TempHome>(); }
  void cleanup() { home_.reset(); }

  void aDroppedNovelOpensWhereverItLands_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("tree") << U("tree");
    QTest::newRow("toolbar") << U("toolbar");
    QTest::newRow("page") << U("page");
  }
  void aDroppedNovelOpensWhereverItLands() {
    QFETCH(QString, target);
    const QString novel = CopyNovel(*home_, "yulihun.gbk.txt", QStringLiteral("玉梨魂.txt"));
    Reader reader;
    QVERIFY(reader.window->Start({}));
    QWidget* widget = reader.tree()->viewport();
    if (target == u"toolbar") widget = reader.window->findChild<QToolBar*>(U("工具条1"));
    if (target == u"page") {
      QTRY_VERIFY_WITH_TIMEOUT(reader.view()->focusProxy() != nullptr, 20000);
      widget = reader.view()->focusProxy();
    }
    QVERIFY(widget);

    // Anything but a local ".txt" file is refused and opens nothing.
    QVERIFY(!DragAndDrop(widget, {QUrl::fromLocalFile(home_->path() + U("/封面.jpg"))}));
    QVERIFY(!DragAndDrop(widget, {QUrl(U("http://example.com/a.txt"))}));
    QApplication::processEvents();
    QVERIFY(reader.window->state().novelPath.empty());

    bool asked = false;
    WhenModal<FirstOpenDialog>([&asked](FirstOpenDialog* dialog) {
      asked = true;
      ClickButton(dialog, "按钮2");
    });
    QVERIFY(DragAndDrop(widget, {QUrl::fromLocalFile(novel)}));
    QTRY_VERIFY_WITH_TIMEOUT(reader.window->state().novelPath == GbkOf(novel), 20000);
    QVERIFY(asked);
    QVERIFY(reader.window->state().contents.Count() > 29);
    QCOMPARE(reader.window->state().recentFiles[0].caption, GbkOf(novel));
  }

  void aNewNovelFirstShowsItsContents() {
    const QString novel = CopyNovel(*home_, "yulihun.gbk.txt", QStringLiteral("yulihun.txt"));
    Reader reader;
    WhenModal<FirstOpenDialog>([](FirstOpenDialog* dialog) { ClickButton(dialog, "按钮2"); });
    QVERIFY(reader.window->Start({novel}));
    // The contents page, as "?Goto=List" shows it, and the sections of the tree open.
    QTRY_VERIFY_WITH_TIMEOUT(PageContent(reader).contains(QStringLiteral("?Goto=29")), 20000);
    QVERIFY(reader.tree()->topLevelItem(0)->isExpanded());
    QVERIFY(reader.tree()->selectedItems().isEmpty());
    QVERIFY(reader.prompt.shown.empty());

    // Once a page has been read the novel opens as before: nothing is shown by itself.
    QSignalSpy shown(reader.window.get(), &MainWindow::pageShown);
    reader.tree()->setCurrentItem(reader.tree()->topLevelItem(0)->child(1));
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
    const int generation = reader.view()->generation();
    reader.window->OpenNovel(GbkOf(novel));
    QApplication::processEvents();
    QCOMPARE(reader.view()->generation(), generation);
  }

  void noHeadingOffersTheHeadingsFound_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << prompt::kAnswerYes;
    QTest::newRow("no") << prompt::kAnswerNo;
  }
  void noHeadingOffersTheHeadingsFound() {
    QFETCH(int, answer);
    // 西游记 has 第X回 headings; its settings ask for the default 第X章.
    const QString novel = CopyNovel(*home_, "xiyouji.gbk.txt", QStringLiteral("西游记.txt"));
    const std::string config = (home_->path() + U("/novels/西游记.mzcfg")).toStdString();
    QVERIFY(IniWrite(config, Utf8ToGbk("设定"), Utf8ToGbk("分页方式"), Utf8ToGbk("直接分页")).ok);
    Reader reader;
    reader.prompt.answers = {answer};
    QVERIFY(reader.window->Start({novel}));
    QCOMPARE(reader.prompt.shown.size(), std::size_t{1});
    QCOMPARE(reader.prompt.shown[0].text,
             U("分页失败，可能是分页表达式错误或者本小说不含分页标识！\r\n"
               "是否改用“第X回 *”（找到 100 章）？"));
    QCOMPARE(reader.prompt.shown[0].title, U("错误"));
    QCOMPARE(reader.prompt.shown[0].flags, prompt::kInfoYesNo);
    const NovelConfig stored(config);
    if (answer == prompt::kAnswerYes) {
      // Stored for this novel and paginated again.
      QCOMPARE(stored.PagePattern(),
               ExpressionToPattern(Utf8ToGbk("第X回 *"), DefaultDigitClass()));
      QCOMPARE(stored.PaginationMode(), Utf8ToGbk("直接分页"));
      QCOMPARE(reader.tree()->topLevelItem(0)->childCount(), 100);
      QCOMPARE(reader.tree()->topLevelItem(0)->child(0)->text(0),
               U("第一回　灵根育孕源流出　心性修持大道生"));
    } else {
      QCOMPARE(stored.PagePattern(), Gbk());
      QCOMPARE(reader.tree()->topLevelItem(0)->childCount(), 0);
    }
    QCOMPARE(reader.window->state().novel.settingsTab, 0);
  }

  void noHeadingAndNothingFoundAsksAsBefore() {
    const QString path = home_->path() + U("/novels/散文.txt");
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(Utf8ToGbk("　　春天来了。\r\n　　花开了。\r\n")));
    file.close();
    QVERIFY(IniWrite((home_->path() + U("/novels/散文.mzcfg")).toStdString(), Utf8ToGbk("设定"),
                     Utf8ToGbk("分页方式"), Utf8ToGbk("直接分页"))
                .ok);
    Reader reader;
    QVERIFY(reader.window->Start({path}));
    QCOMPARE(reader.prompt.shown.size(), std::size_t{1});
    QCOMPARE(reader.prompt.shown[0].text,
             U("分页失败，可能是分页表达式错误或者本小说不含分页标识！\r\n是否重新设定分页类型？"));
    // Yes shows the pagination tab of the settings, without waiting for it.
    QCOMPARE(reader.window->state().novel.settingsTab, 1);
    auto* settings = reader.window->findChild<SettingsWindow*>();
    QVERIFY(settings && settings->isVisible());
    QCOMPARE(settings->currentPage(), 1);
  }

 private:
  std::unique_ptr<test::TempHome> home_;
};

}  // namespace mz

MZ_GUI_TEST_MAIN(mz::NovelArrivalTest)
#include "novel_arrival_test.moc"
