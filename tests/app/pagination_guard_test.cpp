// Paginations that must not hold the reader: "取消" in the loading window gives the open up and
// leaves the reader and the pagination settings as they were; more headings than a novel can sanely
// hold are asked about before the contents are built; a pattern stopped by its limit says so.

#include <QAction>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "app/novel/first_open_dialog.h"
#include "app/novel/loading_window.h"
#include "app/reader/main_window.h"
#include "core/config/ini.h"
#include "core/config/novel_config.h"
#include "core/config/program_config.h"
#include "core/text/encoding.h"
#include "gui_test_support.h"

namespace mz {
namespace {

using test::ClickButton;
using test::GbkBytes;
using test::WhenModal;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
Gbk GbkOf(const QString& text) { return Utf8ToGbk(text.toStdString()); }

// `chapters` chapters "第N章 题N", each followed by a line of `lineCharacters` characters.
QByteArray Novel(int chapters, int lineCharacters) {
  QString text;
  for (int n = 1; n <= chapters; ++n)
    text += U("第%1章 题%1\r\n　　").arg(n) + QString(lineCharacters, QChar(0x6587)) + U("\r\n");
  return GbkBytes(text);
}
// Above 1 MiB (the loading window shows at once) with a sane number of chapters.
QByteArray LargeNovel() { return Novel(1500, 390); }

// A NovelConfig that paginates "直接分页" with `pagePattern` (UTF-8).
QByteArray Settings(const char* pagePattern) {
  return GbkBytes(U("[设定]\r\n分页方式=直接分页\r\n页表达式=") + U(pagePattern) + U("\r\n"));
}
constexpr char kDefaultPattern[] = "第([0-9|零○一二三四五六七八九十百千两]{1,10})章[ |　](.*?)\\n";

// Clicks "取消" of every loading window the moment it shows, before any pagination begins.
class CancelOnShow : public QObject {
 public:
  CancelOnShow() { qApp->installEventFilter(this); }
  ~CancelOnShow() override { qApp->removeEventFilter(this); }
  [[nodiscard]] int clicks() const { return clicks_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* loading = qobject_cast<LoadingWindow*>(watched)) {
        ClickButton(loading, "按钮_取消");
        ++clicks_;
      }
    }
    return false;
  }

 private:
  int clicks_ = 0;
};

struct Reader : test::Reader {
  void Show(int index) const { test::ShowContentsItem(*window, index); }
};

// What a settings file says of the pagination, one line per key ("absent" for none).
QString PaginationKeysOf(const IniFile& file, const Gbk& section) {
  QStringList lines;
  for (const char* key : {"分页方式", "页表达式", "卷表达式", "分页字数", "正文起始行"})
    lines << U(key) + QLatin1Char('=') +
                 QString::fromStdString(GbkToUtf8(file.Read(section, GbkOf(U(key)), "absent")));
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

class PaginationGuardTest : public QObject {
  Q_OBJECT

 private slots:
  void CancelLeavesTheReaderAndTheSettings_data();
  void CancelLeavesTheReaderAndTheSettings();
  void TooManyHeadingsAreAskedAbout_data();
  void TooManyHeadingsAreAskedAbout();
  void AStoppedPatternSaysSo();
};

void PaginationGuardTest::CancelLeavesTheReaderAndTheSettings_data() {
  QTest::addColumn<QString>("open");
  QTest::newRow("the open novel again, after new settings") << U("again");
  QTest::newRow("another novel") << U("another");
  QTest::newRow("a first open, nothing open before") << U("first");
}

void PaginationGuardTest::CancelLeavesTheReaderAndTheSettings() {
  QFETCH(QString, open);
  test::TempHome home;
  home.WriteFile(U("novels/甲.txt"), LargeNovel());
  home.WriteFile(U("novels/甲.mzcfg"), Settings(kDefaultPattern));
  home.WriteFile(U("novels/乙.txt"), LargeNovel());
  if (open == u"another") home.WriteFile(U("novels/乙.mzcfg"), Settings(kDefaultPattern));
  const QString first = home.path() + U("/novels/甲.txt");
  const QString second = home.path() + U("/novels/乙.txt");
  const NovelConfig firstConfig((home.path() + U("/novels/甲.mzcfg")).toStdString());
  const NovelConfig secondConfig((home.path() + U("/novels/乙.mzcfg")).toStdString());
  const ProgramConfig program((home.path() + U("/Config.ini")).toStdString());

  Reader reader;
  MainWindow& window = *reader.window;
  QVERIFY(window.Start(open == u"first" ? QStringList{} : QStringList{first}));
  if (open != u"first") {
    QCOMPARE(window.state().contents.Count(), 1501);
    reader.Show(7);
  }
  const QString title = window.windowTitle();
  const int items = window.state().contents.Count();
  const Gbk path = window.state().novelPath;
  const int selected = window.selectedIndex();
  const QString firstKeys = PaginationKeysOf(firstConfig, GbkOf(U("设定")));
  const QString secondKeys = PaginationKeysOf(secondConfig, GbkOf(U("设定")));

  Gbk target = GbkOf(second);
  if (open == u"again") {
    // The settings window's OK stores new settings in both files, then opens the novel anew.
    target = GbkOf(first);
    QVERIFY(firstConfig.SetPagePattern(GbkOf(U("第(1)章[ |　](.*?)\\n"))));
    QVERIFY(firstConfig.SetBodyLine(9));
    QVERIFY(program.SetPaginationMode(ModeVolumes()));
  }
  const QString programKeys =
      open == u"again" ? U("分页方式=absent\n页表达式=absent\n卷表达式=absent\n分页字数=absent\n"
                           "正文起始行=absent")
                       : PaginationKeysOf(program, GbkOf(U("程序")));
  bool asked = false;
  if (open == u"first") {
    WhenModal<FirstOpenDialog>([&asked](FirstOpenDialog* dialog) {
      asked = true;
      ClickButton(dialog, "按钮2");
    });
  }
  CancelOnShow cancel;
  window.OpenNovel(target);
  QCOMPARE(cancel.clicks(), 1);
  QCOMPARE(asked, open == u"first");

  // The reader as it was.
  QCOMPARE(window.state().novelPath, path);
  QCOMPARE(window.windowTitle(), title);
  QCOMPARE(window.state().contents.Count(), items);
  QCOMPARE(window.selectedIndex(), selected);
  QCOMPARE(window.bookmarkMenuEnabled(), open != u"first");
  // The settings as they were; a first open's settings file is gone again.
  QCOMPARE(PaginationKeysOf(firstConfig, GbkOf(U("设定"))),
           open == u"again" ? U("分页方式=直接分页\n页表达式=") + U(kDefaultPattern) +
                                  U("\n卷表达式=absent\n分页字数=absent\n正文起始行=absent")
                            : firstKeys);
  QCOMPARE(PaginationKeysOf(program, GbkOf(U("程序"))), programKeys);
  if (open == u"first") {
    QVERIFY(!QFileInfo::exists(home.path() + U("/novels/乙.mzcfg")));
  } else {
    QCOMPARE(PaginationKeysOf(secondConfig, GbkOf(U("设定"))), secondKeys);
  }
  // The novel given up did not join the recent files.
  QVERIFY(window.state().recentFiles[0].caption == path);
  QVERIFY(reader.prompt.shown.empty());
}

void PaginationGuardTest::TooManyHeadingsAreAskedAbout_data() {
  QTest::addColumn<bool>("build");
  QTest::newRow("Yes builds the contents") << true;
  QTest::newRow("No keeps the old settings") << false;
}

// 1500 chapter headings in a novel of some 25 000 characters, where 1000 is the sane number: the
// question comes before the contents are built. The novel was open with one chapter; the new
// pattern stays with Yes and goes with No.
void PaginationGuardTest::TooManyHeadingsAreAskedAbout() {
  QFETCH(bool, build);
  test::TempHome home;
  home.WriteFile(U("novels/多.txt"), Novel(1500, 6));
  home.WriteFile(U("novels/多.mzcfg"), Settings("第(1)章[ |　](.*?)\\n"));
  const QString novel = home.path() + U("/novels/多.txt");
  const NovelConfig config((home.path() + U("/novels/多.mzcfg")).toStdString());
  Reader reader;
  MainWindow& window = *reader.window;
  QVERIFY(window.Start({novel}));
  QCOMPARE(window.state().contents.Count(), 2);  // "正文", 第1章

  QVERIFY(config.SetPagePattern(GbkOf(U(kDefaultPattern))));
  reader.prompt.answers = {build ? prompt::kAnswerYes : prompt::kAnswerNo};
  window.OpenNovel(GbkOf(novel));
  QCOMPARE(reader.prompt.shown.size(), 1u);
  QCOMPARE(reader.prompt.shown[0].text,
           U("找到 1500 个标题，超过了合理的数目（每 200 字一个，本书最多 1000 个），"
             "可能是表达式有误。\r\n是否仍然建立目录？"));
  QCOMPARE(reader.prompt.shown[0].title, U("询问"));
  QCOMPARE(reader.prompt.shown[0].flags, prompt::kQuestionYesNo);
  QCOMPARE(window.state().contents.Count(), build ? 1501 : 2);
  QCOMPARE(config.PagePattern(), GbkOf(build ? U(kDefaultPattern) : U("第(1)章[ |　](.*?)\\n")));
  QVERIFY(window.bookmarkMenuEnabled());
}

// A page pattern that needs too much work on a long line stops, and the question after the failed
// pagination says that it was stopped.
void PaginationGuardTest::AStoppedPatternSaysSo() {
  test::TempHome home;
  home.WriteFile(U("novels/长.txt"),
                 GbkBytes(U("第一章 山\r\n") + QString(5000, QLatin1Char('a')) + U("\r\n")));
  home.WriteFile(U("novels/长.mzcfg"), Settings("(a|aa)+b|ok"));
  Reader reader;
  reader.prompt.answers = {prompt::kAnswerNo};
  QVERIFY(reader.window->Start({home.path() + U("/novels/长.txt")}));
  QCOMPARE(reader.prompt.shown.size(), 1u);
  QVERIFY2(reader.prompt.shown[0].text.startsWith(
               U("表达式的计算量超出了上限，查找已中止。\r\n分页失败，可能是分页表达式错误")),
           qPrintable(reader.prompt.shown[0].text));
  QCOMPARE(reader.window->state().contents.Count(), 1);  // "正文"
}

}  // namespace mz

MZ_GUI_TEST_MAIN(mz::PaginationGuardTest)
#include "pagination_guard_test.moc"
