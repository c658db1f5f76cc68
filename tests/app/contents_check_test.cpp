// The contents check in the reader: after every pagination the findings are kept; findings not
// yet shown for a novel show at once without taking the focus, each with a link to its item's
// page; "目录体检" lists them on request; a novel without findings says nothing; the findings
// window goes away with the reader window and comes back with it.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

#include "app/novel/first_open_dialog.h"
#include "app/pagination/contents_check_window.h"
#include "core/text/encoding.h"
#include "gui_test_support.h"

namespace mz {
namespace {

using test::ClickButton;
using test::CopyNovel;
using test::MenuEntry;
using test::Reader;
using test::WhenModal;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
Gbk GbkOf(const QString& text) { return Utf8ToGbk(text.toStdString()); }

// Opens `novel` as the start-up argument, accepting the first-open dialog as it comes.
void OpenAccepting(Reader& reader, const QString& novel) {
  WhenModal<FirstOpenDialog>([](FirstOpenDialog* dialog) { ClickButton(dialog, "按钮2"); });
  QVERIFY(reader.window->Start({novel}));
}

ContentsCheckWindow* FindingsWindow(const Reader& reader) {
  return reader.window->findChild<ContentsCheckWindow*>();
}

// Clicks the first link of the findings list, as the user would.
void ClickFirstLink(ContentsCheckWindow* window) {
  auto* list = window->findChild<QTextBrowser*>(U("列表_目录体检"));
  QVERIFY(list);
  for (QTextBlock block = list->document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (!it.fragment().charFormat().isAnchor()) continue;
      QTextCursor cursor(list->document());
      cursor.setPosition(it.fragment().position() + 1);
      const QPoint at = list->cursorRect(cursor).center();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
      return;
    }
  }
  QFAIL("no link in the list");
}

}  // namespace

class ContentsCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void findingsShowWithLinksToTheirPlaces();
  void aNovelWithoutFindingsSaysNothing();
};

// 玉梨魂 has no chapter 20: its 第二十一章 follows 第十九章.
void ContentsCheckTest::findingsShowWithLinksToTheirPlaces() {
  test::TempHome home;
  const QString novel = CopyNovel(home, "yulihun.gbk.txt", QStringLiteral("yulihun.txt"));
  Reader reader;
  OpenAccepting(reader, novel);
  QTRY_VERIFY_WITH_TIMEOUT(FindingsWindow(reader) && FindingsWindow(reader)->isVisible(), 20000);
  ContentsCheckWindow* window = FindingsWindow(reader);
  QCOMPARE(window->windowTitle(), U("目录体检"));
  QVERIFY(!window->isActiveWindow());  // the reader keeps the focus
  QVERIFY(!window->isModal());
  const int item = reader.ItemStartingWith(U("第二十一章"));
  QVERIFY(item > 0);
  QCOMPARE(window->listText(),
           reader.tree()
                   ->findItems(U("第二十一章"), Qt::MatchStartsWith | Qt::MatchRecursive)
                   .front()
                   ->text(0) +
               U("　第二十章缺失"));
  QCOMPARE(window->findChild<QLabel*>(U("标签_目录体检"))->text(),
           U("目录里有 1 处可能的问题，点击章节可转到该处："));
  QVERIFY(reader.prompt.shown.empty());

  // A link shows its item's page.
  QSignalSpy shown(reader.window.get(), &MainWindow::pageShown);
  ClickFirstLink(window);
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty() && shown.last().at(0).toInt() == item, 20000);
  QCOMPARE(reader.window->selectedIndex(), item);

  // The window goes with the reader window and comes back with it.
  reader.window->hide();
  QVERIFY(!window->isVisible());
  reader.window->show();
  QVERIFY(window->isVisible());

  // Closed, it stays closed when the same findings come again; the entry shows them.
  window->close();
  reader.window->OpenNovel(GbkOf(novel));
  QApplication::processEvents();
  QVERIFY(!window->isVisible());
  QAction* entry = MenuEntry(*reader.window, {"查看(&V)", "目录体检"});
  QVERIFY(entry);
  entry->trigger();
  QVERIFY(window->isVisible());
  QVERIFY(window->listText().contains(U("第二十章缺失")));
}

// Its contents list and its long preface stand before the body: pagination leaves them to 序, so
// they are no long text before the first heading either.
void ContentsCheckTest::aNovelWithoutFindingsSaysNothing() {
  test::TempHome home;
  const char* const numbers[] = {"一", "二", "三", "四", "五", "六"};
  std::string text = "书名\r\n目录\r\n";
  for (const char* n : numbers) text += std::string("第") + n + "章 题\r\n";
  text += "序言\r\n";
  for (int i = 0; i < 600; ++i) text += "　　这一部书写的是山中的故事，也写山下的人。\r\n";
  for (const char* n : numbers)
    text += std::string("第") + n + "章 题\r\n　　他走了很远的路，终于到了山下的小村子里。\r\n";
  home.WriteFile(QStringLiteral("novels/clean.txt"), QByteArray::fromStdString(Utf8ToGbk(text)));
  Reader reader;
  OpenAccepting(reader, home.path() + QStringLiteral("/novels/clean.txt"));
  QTRY_VERIFY_WITH_TIMEOUT(reader.window->state().contents.Count() == 8, 20000);
  QApplication::processEvents();
  QVERIFY(FindingsWindow(reader) == nullptr);  // nothing was said
  QVERIFY(reader.prompt.shown.empty());

  MenuEntry(*reader.window, {"查看(&V)", "目录体检"})->trigger();
  ContentsCheckWindow* window = FindingsWindow(reader);
  QVERIFY(window && window->isVisible());
  QCOMPARE(window->findChild<QLabel*>(U("标签_目录体检"))->text(), U("目录没有发现问题。"));
  QCOMPARE(window->listText(), QString());
}

}  // namespace mz

MZ_GUI_TEST_MAIN(mz::ContentsCheckTest)
#include "contents_check_test.moc"
