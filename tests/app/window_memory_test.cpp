// A window that remembers itself: its size, place, maximised state and tree width; the tree
// showing the item read; the open dialog in the folder of the last novel; a configured font the
// system lacks; the status bar parts holding their longest texts; and a cancelled template choice
// putting everything back.

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include "app/display/reading_view.h"
#include "app/settings/settings_window.h"
#include "app/shell/qt_text.h"
#include "app/shell/window_parts.h"
#include "core/config/ini.h"
#include "core/config/novel_config.h"
#include "core/files/paths.h"
#include "core/text/encoding.h"
#include "gui_test_support.h"
#include "platform/fonts.h"

namespace mz {
namespace {

using test::CopyNovel;
using test::MenuEntry;
using test::Reader;
using test::WhenModal;

// Config files and novel settings are handled here as GBK bytes, so section names, keys and
// expected values written as UTF-8 literals are converted before they are compared or stored.
Gbk G(const char* utf8) { return Utf8ToGbk(utf8); }

// Reads the key from Config.ini on disk and not from a window, so a check through it proves that
// the value was stored.
Gbk WindowKey(const test::TempHome& home, const char* key) {
  return IniRead((home.path() + U("/Config.ini")).toStdString(), G("窗口"), G(key));
}

}  // namespace

class WindowMemoryTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs init and cleanup around each test function and each data row, so the Config.ini
  // written by the "normal" row is not the starting state of the "maximised" row.
  void init() { home_ = std::make_unique<test::TempHome>(); }
  // By now the windows local to the test are destroyed, so the home outlives them.
  void cleanup() { home_.reset(); }

  void theWindowComesBackAsItWasLeft_data();
  void theWindowComesBackAsItWasLeft();
  void aPlaceOffEveryScreenIsCentred();
  void theTreeShowsTheItemRead();
  void theOpenDialogStartsInTheFolderOfTheLastNovel();
  void aMissingFontGivesWayToTheClosestInstalledOne();
  void statusBarPartsHoldTheirLongestTexts_data();
  void statusBarPartsHoldTheirLongestTexts();
  void cancelAfterATemplatePutsTheScreenBack();

 private:
  std::unique_ptr<test::TempHome> home_;
};

void WindowMemoryTest::theWindowComesBackAsItWasLeft_data() {
  QTest::addColumn<bool>("maximized");
  QTest::newRow("normal") << false;
  QTest::newRow("maximised") << true;
}

void WindowMemoryTest::theWindowComesBackAsItWasLeft() {
  QFETCH(bool, maximized);
  const QRect normal(60, 50, 700, 520);
  {
    // The block ends the first window's life before the file is read and before a second window
    // starts from it.
    Reader reader;
    QVERIFY(reader.window->Start({}));
    reader.window->setGeometry(normal);
    // The splitter dragged to 150 pixels.
    emit reader.window->findChild<SplitterBar*>()->moved(150);
    // The drag is simulated by the splitter's signal alone, so the tree must have its new width as
    // soon as the emit returns.
    QCOMPARE(reader.tree()->width(), 150);
    if (maximized) reader.window->showMaximized();
  }
  // Both rows expect 700: a maximised window stores the width it would return to, not the width it
  // has on the screen.
  QCOMPARE(WindowKey(*home_, "宽"), "700");
  QCOMPARE(WindowKey(*home_, "最大化"), maximized ? G("是") : G("否"));
  QCOMPARE(WindowKey(*home_, "目录框宽度"), "150");

  Reader reader;
  QVERIFY(reader.window->Start({}));
  QCOMPARE(reader.window->isMaximized(), maximized);
  // A maximised window's geometry depends on the screen, so the exact rectangle is compared just
  // for the normal row.
  if (!maximized) QCOMPARE(reader.window->geometry(), normal);
  QCOMPARE(reader.tree()->width(), 150);
}

void WindowMemoryTest::aPlaceOffEveryScreenIsCentred() {
  for (const auto& [key, value] :
       {std::pair{"左", "5000"}, {"上", "4000"}, {"宽", "640"}, {"高", "480"}, {"最大化", "否"}})
    QVERIFY(
        IniWrite((home_->path() + U("/Config.ini")).toStdString(), G("窗口"), G(key), G(value)).ok);
  Reader reader;
  QVERIFY(reader.window->Start({}));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The stored size is kept and the place alone is replaced. On an available area of 800 by 600 at
  // the origin, the 640 by 480 window goes to (80, 60).
  const QPoint centred(screen.x() + (screen.width() - 640) / 2,
                       screen.y() + (screen.height() - 480) / 2);
  QCOMPARE(reader.window->geometry(), QRect(centred, QSize(640, 480)));
}

// After the novel opens at the item read last, the tree shows that item, not its end; a novel
// opened for the first time shows the tree's top.
void WindowMemoryTest::theTreeShowsTheItemRead() {
  const QString novel = test::XiyoujiByChapters(*home_);
  QVERIFY(NovelConfig((home_->path() + U("/novels/西游记.mzcfg")).toStdString())
              .SetReadingPlace(90, 0)
              .ok);
  // Start gets no path below, so the novel to reopen has to come from this history entry.
  QVERIFY(IniWrite((home_->path() + U("/Config.ini")).toStdString(), G("历史"), G("历史1"),
                   GbkPath(novel.toStdString()))
              .ok);
  Reader reader;
  // The spy is connected before Start, so a page shown during Start is counted too.
  QSignalSpy shown(reader.window.get(), &MainWindow::pageShown);
  QVERIFY(reader.window->Start({}));
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
  QTreeWidget* tree = reader.tree();
  QTreeWidgetItem* read = tree->currentItem();
  QVERIFY(read && read->data(0, Qt::UserRole).toInt() == 90);
  // Both rectangles are in viewport coordinates, and the item's whole rectangle must lie inside,
  // so a row cut off at the edge fails.
  QVERIFY(tree->viewport()->rect().contains(tree->visualItemRect(read)));

  // Another novel, never read: its contents from the top.
  QVERIFY(tree->verticalScrollBar()->value() > 0);
  const QString other = CopyNovel(*home_, "yulihun.gbk.txt", U("玉梨魂.txt"));
  // The stored pagination mode lets the novel open without the modal first-open dialog, which
  // would block the test; no reading place is stored.
  QVERIFY(NovelConfig((home_->path() + U("/novels/玉梨魂.mzcfg")).toStdString())
              .SetPaginationMode(G("直接分页"))
              .ok);
  reader.window->OpenNovel(GbkPath(other.toStdString()));
  // The list must be long enough to scroll, otherwise the bar would stand at 0 whatever the window
  // did.
  QVERIFY(tree->topLevelItemCount() > 0 && tree->topLevelItem(0)->childCount() > 20);
  QCOMPARE(tree->verticalScrollBar()->value(), 0);
}

void WindowMemoryTest::theOpenDialogStartsInTheFolderOfTheLastNovel() {
  const QString novel = test::XiyoujiByChapters(*home_);
  const auto folderOfTheDialog = [](Reader& reader) {
    QString folder;
    // The answer is arranged before the menu entry is triggered, because the trigger does not
    // return while the modal dialog is open. Writing to the local folder is therefore done before
    // the lambda returns it. Rejecting opens no novel, so the last novel stays the same.
    WhenModal<QFileDialog>([&folder](QFileDialog* dialog) {
      folder = dialog->directory().absolutePath();
      dialog->reject();
    });
    MenuEntry(*reader.window, {"文件(&F)", "打开(&O)"})->trigger();
    return folder;
  };
  {
    Reader reader;
    QVERIFY(reader.window->Start({novel}));
    QCOMPARE(folderOfTheDialog(reader), home_->path() + U("/novels"));
  }
  // So again at the next start.
  Reader reader;
  // No novel is passed this time, so the folder can come just from what the first window left in
  // the home.
  QVERIFY(reader.window->Start({}));
  QCOMPARE(folderOfTheDialog(reader), home_->path() + U("/novels"));
}

// A font the system lacks is replaced by the closest installed one: in the page's style sheet,
// in the settings window and in the setting itself.
void WindowMemoryTest::aMissingFontGivesWayToTheClosestInstalledOne() {
  QVERIFY(
      IniWrite((home_->path() + U("/Config.ini")).toStdString(), G("显示区"), G("字体"), "SimSun")
          .ok);
  // The options hold plain pointers to the catalog, the prompt and the key backend. They are
  // declared before the window, so they are destroyed after it.
  platform::FakeFontCatalog fonts;
  fonts.installed = {"DejaVu Sans", "WenQuanYi Micro Hei"};
  fonts.closest["SimSun"] = "WenQuanYi Micro Hei";
  RecordingUserPrompt prompt;
  platform::FakeHotKeyBackend keys;
  MainWindowOptions options;
  options.prompt = &prompt;
  options.hotKeyBackend = &keys;
  options.fonts = &fonts;
  MainWindow window(std::move(options));
  QVERIFY(window.Start({}));
  QCOMPARE(window.state().style.fontName, "WenQuanYi Micro Hei");
  QFile css(home_->path() + U("/模板/css.css"));
  QVERIFY(css.open(QIODevice::ReadOnly));
  QVERIFY(css.readAll().contains("font-family: \"WenQuanYi Micro Hei\";"));
  // The stored name is replaced as well, so the next start reads a font that is installed.
  QCOMPARE(IniRead((home_->path() + U("/Config.ini")).toStdString(), G("显示区"), G("字体")),
           "WenQuanYi Micro Hei");
  QString named;
  WhenModal<SettingsWindow>([&named](SettingsWindow* settings) {
    named = settings->findChild<QLabel*>(U("字体预览标签"))->text();
    settings->reject();
  });
  MenuEntry(window, {"查看(&V)", "显示选项(&O)"})->trigger();
  QCOMPARE(named, U("WenQuanYi Micro Hei"));
}

void WindowMemoryTest::statusBarPartsHoldTheirLongestTexts_data() {
  QTest::addColumn<int>("part");
  QTest::addColumn<QString>("text");
  // The rows cover parts 1 to 5; part 0 has no fixed text to hold, since it takes the remaining
  // width.
  QTest::newRow("the size of a big novel") << 1 << U("字数:33617618");
  QTest::newRow("the size in a page display") << 1 << U("字数：1234567890");
  QTest::newRow("the progress") << 2 << U("进度：12.64%");
  QTest::newRow("a new version") << 3 << U("有新版本，请更新");
  QTest::newRow("no version") << 3 << U("取服务器版本失败");
  QTest::newRow("lines") << 4 << U("行:123456");
  QTest::newRow("characters") << 5 << U("字:1234567");
}

void WindowMemoryTest::statusBarPartsHoldTheirLongestTexts() {
  QFETCH(int, part);
  QFETCH(QString, text);
  Reader reader;
  QVERIFY(reader.window->Start({}));
  reader.window->resize(800, 600);
  StatusBar* status = reader.window->statusBarParts();
  status->SetPartText(part, text);
  auto* label = status->findChild<QLabel*>(QStringLiteral("状态条1_%1").arg(part));
  QVERIFY(label);
  // The size hint is the width the text needs in the label's current font, so a failure prints
  // needed against available pixels.
  QVERIFY2(
      label->sizeHint().width() <= status->PartWidth(part),
      qPrintable(
          QStringLiteral("%1 > %2").arg(label->sizeHint().width()).arg(status->PartWidth(part))));
  QCOMPARE(label->width(), status->PartWidth(part));
  // Side by side within the window, part 0 taking what is left.
  QCOMPARE(status->PartWidth(0) + status->OtherPartsWidth(), status->width());
}

// Choosing a template changes the tree, the colours and the control panel at once; a cancel puts
// all of it back as it was.
void WindowMemoryTest::cancelAfterATemplatePutsTheScreenBack() {
  home_->WriteFile(U("模板/blue/View.htm"),
                   "<html><body><span id=BookName></span>"
                   "<span id=BookContent></span></body></html>");
  home_->WriteFile(
      U("模板/blue/View.ini"),
      QByteArray::fromStdString(G("[设定]\r\n目录框宽度=120\r\n目录框文本颜色=#0000FF\r\n"
                                  "目录框背景颜色=#E0E0FF\r\n控制键面板=可视\r\n")));
  Reader reader;
  QVERIFY(reader.window->Start({}));
  QTreeWidget* tree = reader.tree();
  QWidget* panel = reader.window->controlPanel();
  // These values are taken before the dialog opens and are what the cancel must restore.
  const int width = tree->width();
  const QPalette colors = tree->palette();
  const int panelHeight = panel->height();
  const DisplayStyle style = reader.window->state().style;
  // Starts false, so the test also fails if the settings window never appears.
  bool changedAtOnce = false;
  WhenModal<SettingsWindow>([&](SettingsWindow* settings) {
    auto* templates = settings->findChild<QComboBox*>(U("组合框_常规_模板"));
    const int blue = templates->findText(U("blue"));
    templates->setCurrentIndex(blue);
    // Setting the index from code does not emit activated, which Qt reserves for a user's choice,
    // so the signal is sent by hand.
    emit templates->activated(blue);
    // Evaluated while the dialog is still open: 120 and #E0E0FF come from the template's View.ini,
    // and the panel it makes visible is 40 pixels high. The result is kept for a check outside,
    // since a QVERIFY here would leave just the lambda.
    changedAtOnce = tree->width() == 120 && panel->height() == 40 &&
                    tree->palette().color(QPalette::Base) == QColor(0xE0, 0xE0, 0xFF);
    test::ClickButton(settings, "按钮1");
  });
  MenuEntry(*reader.window, {"查看(&V)", "显示选项(&O)"})->trigger();
  QVERIFY(changedAtOnce);
  QCOMPARE(tree->width(), width);
  QCOMPARE(panel->height(), panelHeight);
  QCOMPARE(tree->palette().color(QPalette::Base), colors.color(QPalette::Base));
  QCOMPARE(tree->palette().color(QPalette::Text), colors.color(QPalette::Text));
  QVERIFY(reader.window->state().style == style);
  // The template's name must go back too, not just the look it brought.
  QCOMPARE(reader.window->state().novel.templateName, G("默认"));
}

}  // namespace mz

// The moc output is included after this line because the Q_OBJECT class is declared in a source
// file, not a header.
MZ_GUI_TEST_MAIN(mz::WindowMemoryTest)
#include "window_memory_test.moc"
