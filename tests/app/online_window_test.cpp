// The online services and the desktop integration of the reader window: the version check and
// the notice strip against a local web server, the look-ups and help links as the web browser
// receives them, and the desktop entries written into temporary XDG folders.

#include <sys/stat.h>

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QToolBar>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

#include "app/display/reading_view.h"
#include "app/online/update_check.h"
#include "app/reader/main_window.h"
#include "app/shell/window_parts.h"
#include "core/text/encoding.h"
#include "gui_test_support.h"
#include "platform/global_hotkey.h"

namespace mz {
namespace {

using test::Environment;
using test::TestSite;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
// Server replies and Config.ini are given to the reader as GBK bytes, so the UTF-8 literals of
// this source are converted first.
QByteArray GbkBytes(const char* utf8) { return QByteArray::fromStdString(Utf8ToGbk(utf8)); }

// Takes the addresses the reader hands to the web browser.
class BrowserRecorder : public QObject {
  Q_OBJECT

 public:
  // Qt passes each openUrl call for these schemes to the slot named "Open", found by its name at
  // run time. It therefore has to stay an invokable slot taking one QUrl. While the recorder
  // lives, no real browser is started.
  BrowserRecorder() {
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open");
  }
  // The handlers are registered for the whole process and point to this object, so they are
  // removed before it goes. A later link would otherwise be sent to a destroyed recorder.
  ~BrowserRecorder() override {
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  }
  QList<QByteArray> opened;  // as sent: fully encoded

 public slots:
  // toEncoded keeps the percent escapes as they are, so a test can compare the exact GBK bytes of
  // a query. A decoded address would lose them.
  void Open(const QUrl& url) { opened << url.toEncoded(); }
};

// Temporary HOME and XDG folders, with no session bus (nothing reaches a real desktop).
struct TempDesktop {
  // Declared before env, hence destroyed after it: the folder is deleted only once the variables'
  // holder is gone.
  QTemporaryDir dir;
  Environment env;
  TempDesktop() {
    env.Set("HOME", dir.path().toUtf8());
    env.Set("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
    env.Set("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toUtf8());
    env.Set("DBUS_SESSION_BUS_ADDRESS", QByteArray());
    // No program of the system opens plain text: the entry sets no default (desktop_test shows
    // how it keeps one).
    env.Set("XDG_DATA_DIRS", (dir.path() + QStringLiteral("/system")).toUtf8());
  }
  [[nodiscard]] QString Path(const QString& relative) const {
    return dir.path() + QLatin1Char('/') + relative;
  }
  [[nodiscard]] QString OpenWithEntry() const {
    return Path(QStringLiteral("data/applications/mzreader-open.desktop"));
  }
};

// A main window with its outside contacts replaced by fakes. The window receives the addresses of
// prompt and keys, so both are declared before it and outlive it.
struct Reader {
  RecordingUserPrompt prompt;
  platform::FakeHotKeyBackend keys;
  std::unique_ptr<MainWindow> window;
  explicit Reader(int onlineTimeoutMs = 0) {
    MainWindowOptions options;
    options.prompt = &prompt;
    options.hotKeyBackend = &keys;
    // An empty function, so a request to end the program leaves the test process running.
    options.endProgram = [](int) {};
    options.onlineTimeoutMs = onlineTimeoutMs;
    window = std::make_unique<MainWindow>(std::move(options));
  }
  // Finds a menu and then its entry by object name, not by the text shown. The result is null when
  // either one is missing.
  [[nodiscard]] QAction* Entry(const char* menu, const char* caption) const {
    auto* found = window->findChild<QMenu*>(U(menu));
    return found ? found->findChild<QAction*>(U(caption)) : nullptr;
  }
  [[nodiscard]] QString Status(int part) const { return window->statusBarParts()->PartText(part); }
  [[nodiscard]] QWidget* NoticeStrip() const {
    return window->findChild<QWidget*>(U("外形框_滚动广告"));
  }
  [[nodiscard]] QWebEngineView* NoticeView() const {
    return window->findChild<QWebEngineView*>(U("互联网浏览器_滚动公告"));
  }
  // The messages shown, as "text|title|flags".
  [[nodiscard]] QStringList Messages() const {
    QStringList lines;
    for (const auto& shown : prompt.shown)
      lines << shown.text + QLatin1Char('|') + shown.title + QLatin1Char('|') +
                   QString::number(shown.flags);
    return lines;
  }
};

// An empty result means that the file is valid and the validator printed nothing. A missing or
// hanging tool returns a text too, so a comparison with the empty string fails instead of passing
// unchecked.
QString ValidatorComplaints(const QString& path) {
  const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  if (validator.isEmpty()) return QStringLiteral("desktop-file-validate is not installed");
  QProcess process;
  process.start(validator, {path});
  if (!process.waitForFinished(30000)) return QStringLiteral("desktop-file-validate hangs");
  const QString output = QString::fromUtf8(process.readAll());
  // Output with exit code 0 is returned as well, so mere warnings also fail the callers.
  return process.exitCode() == 0 ? output : QStringLiteral("failed: ") + output;
}

// A file that is missing or cannot be opened reads as an empty string. Tests can therefore poll
// for a file that does not exist yet, but "does not contain" also holds for a missing file.
QString ReadText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool IsExecutable(const QString& path) {
  struct stat info {};
  // All three execute bits must be set: mode 0755 passes, while 0744 leaves 0100 after the mask
  // and fails.
  return ::stat(path.toUtf8().constData(), &info) == 0 && (info.st_mode & 0111) == 0111;
}

}  // namespace

// Qt Test runs the private slots in the order declared here. ServerReplies_data is no test of its
// own: it supplies the rows with which ServerReplies runs.
class OnlineTest : public QObject {
  Q_OBJECT

 private slots:
  void RequestFailuresGiveAnEmptyBody();
  void ServerReplies_data();
  void ServerReplies();
  void LookUpsAndHelpLinks();
  void DesktopShortcut();
  void OpenWithEntry();
  void OpenWithMarkAtStart();
};

// The request on its own: the body of a good answer, nothing for everything else, and never a
// wait beyond the deadline.
void OnlineTest::RequestFailuresGiveAnEmptyBody() {
  TestSite site;
  site.Serve("/good", "版本=4203");
  site.Serve("/missing", "版本=4203", 404);
  // One byte above the limit must give nothing, while the body of exactly the limit below must
  // arrive whole. The pair pins the boundary.
  site.Serve("/huge", QByteArray(UpdateCheck::kMaxReplyBytes + 1, 'x'));
  site.Serve("/limit", QByteArray(UpdateCheck::kMaxReplyBytes, 'y'));
  site.Stall("/slow");
  QTcpServer closed;
  // Listening without a port number lets the system pick a free one. Closing the server then
  // leaves an address where nobody listens, so a connection to it is refused.
  QVERIFY(closed.listen(QHostAddress::LocalHost));
  const QString refused = QStringLiteral("http://127.0.0.1:%1/x").arg(closed.serverPort());
  closed.close();

  struct Case {
    QString address;
    QByteArray body;
  };
  const Case cases[] = {
      {site.base() + "/good", "版本=4203"},
      {site.base() + "/missing", {}},
      {site.base() + "/huge", {}},
      {site.base() + "/limit", QByteArray(UpdateCheck::kMaxReplyBytes, 'y')},
      {site.base() + "/slow", {}},
      {refused, {}},
  };
  // One object serves all the cases with a deadline of 400 ms, so each request also shows that the
  // object can be started again after a failure.
  UpdateCheck check(nullptr, 400);
  QSignalSpy finished(&check, &UpdateCheck::finished);
  for (const Case& c : cases) {
    // Drops the previous case's signal, so that a size of 1 stands for this case alone.
    finished.clear();
    QElapsedTimer clock;
    clock.start();
    check.Start(QUrl(c.address));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    // Far above the 400 ms deadline to allow for a slow machine, yet low enough to catch a request
    // that ignores it.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(c.address));
    QVERIFY2(finished.at(0).at(0).toByteArray() == c.body, qPrintable(c.address));
    QVERIFY(!check.running());
  }
  // A second start abandons the first request: one answer only, the second one's.
  finished.clear();
  check.Start(QUrl(site.base() + "/slow"));
  check.Start(QUrl(site.base() + "/good"));
  QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
  // Longer than the 400 ms deadline of the abandoned request, so a late signal from it would have
  // arrived and been counted.
  QTest::qWait(600);
  QCOMPARE(finished.size(), 1);
  QCOMPARE(finished.at(0).at(0).toByteArray(), QByteArray("版本=4203"));
}

void OnlineTest::ServerReplies_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<bool>("stall");
  QTest::addColumn<QString>("status");
  QTest::addColumn<bool>("offer");
  QTest::addColumn<QString>("notice");  // the notice's text on the strip; null: strip hidden
  // The text in the status bar while no usable version has come in. Rows without a readable "版本"
  // line expect it unchanged.
  const QString start = U("内部版本:4203");
  QTest::newRow("current") << GbkBytes("版本=4203\r\n公告=欢迎使用新版") << false
                           << U("已是最新版本！") << false << U("欢迎使用新版");
  // 4100 is below the 4203 of this program and still counts as a new version: the row fixes that a
  // different number is enough for the offer.
  QTest::newRow("lower") << GbkBytes("版本=4100") << false << U("有新版本，请更新") << true
                         << QString();
  // "V5" is not a number, so the status reports a failure, yet the update entry is offered. The
  // notice consists of blanks only and leaves the strip hidden.
  QTest::newRow("unreadable") << GbkBytes("版本=V5\r\n公告=  ") << false << U("取服务器版本失败")
                              << true << QString();
  QTest::newRow("garbage") << QByteArray("\xFF\xFE<html>oops</html>") << false << start << false
                           << QString();
  QTest::newRow("empty") << QByteArray() << false << start << false << QString();
  // This body would offer an update if it arrived. The stalled reply must leave everything as it
  // was at the start.
  QTest::newRow("slow") << GbkBytes("版本=4100") << true << start << false << QString();
  // A notice without a version leaves the status alone. Its tags must appear as plain characters,
  // neither formatted nor run.
  QTest::newRow("markup") << GbkBytes("公告=<b>粗</b> & <script>x()</script>") << false << start
                          << false << U("<b>粗</b> & <script>x()</script>");
}

// About a second after start the reader asks the site once; what comes back shows in the status
// bar, the help menu and the notice strip.
void OnlineTest::ServerReplies() {
  QFETCH(QByteArray, body);
  QFETCH(bool, stall);
  QFETCH(QString, status);
  QFETCH(bool, offer);
  QFETCH(QString, notice);
  test::TempHome home;
  TestSite site;
  Environment env;
  // The address of the site is replaced before the reader is built, so its requests go to the
  // local server.
  env.Set("MZREADER_SITE", site.base().toUtf8());
  site.Serve("/data.asp", body);
  if (stall) site.Stall("/data.asp");
  qInfo("starting the reader");
  Reader reader(500);
  auto* check = reader.window->findChild<UpdateCheck*>();
  QVERIFY(check);
  // The spy is attached before Start, so that no answer can come before it listens.
  QSignalSpy finished(check, &UpdateCheck::finished);
  QVERIFY(reader.window->Start({}));
  // Start itself must not send the request; it follows later from the event loop.
  QCOMPARE(site.Requests("/data.asp"), 0);
  qInfo("waiting for the version check");
  QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
  QCOMPARE(site.Requests("/data.asp"), 1);
  QCOMPARE(reader.Status(3), status);
  QCOMPARE(reader.Entry("帮助(&H)", "获取新版本")->isVisible(), offer);
  QVERIFY(reader.prompt.shown.empty());
  QWidget* strip = reader.NoticeStrip();
  QCOMPARE(strip->isVisible(), !notice.isNull());
  if (!notice.isNull()) {
    // Reads a property of the marquee element inside the page. It gives an empty string while the
    // element does not exist yet, so the wait below can simply try again.
    const auto marquee = [&reader](const char* property) {
      return test::RunScript(reader.NoticeView(),
                             QStringLiteral("(function(){var m=document.querySelector('marquee');"
                                            "return m?m.%1:'';})()")
                                 .arg(QString::fromUtf8(property)))
          .toString();
    };
    qInfo("waiting for the notice on the strip");
    QTRY_COMPARE_WITH_TIMEOUT(marquee("innerText"), notice, 10000);
    // Tags of the notice taken as HTML would add elements here: the "markup" row would then count
    // more than one.
    QCOMPARE(marquee("getElementsByTagName('*').length"), QStringLiteral("1"));  // the <font>
    QCOMPARE(marquee("scrollAmount"), QStringLiteral("1"));
  }
  // The strip fills the top row right of the tool bar (from 380, or from the tool bar's end when
  // its buttons need more); the notice view overhangs it so its borders stay hidden.
  const int width = reader.window->centralWidget()->width();
  const int left = std::max(380, reader.window->findChild<QToolBar*>(U("工具条1"))->width());
  // With a central widget 1000 wide and a tool bar that fits in 380, the strip is at 380, 2 and
  // measures 600 by 20. The view inside is 620 by 40 at -2, -13, so it sticks out 2 on the left,
  // 18 on the right, 13 above and 7 below.
  QCOMPARE(strip->geometry(), QRect(left, 2, width - left - 20, 20));
  QCOMPARE(reader.NoticeView()->geometry(), QRect(-2, -13, width - left, 40));
  // The check runs once per start.
  qInfo("checking that no second request follows");
  // Longer than the delay of about a second before the first request, so a check repeated at that
  // pace would show up in the count.
  QTest::qWait(1200);
  QCOMPARE(site.Requests("/data.asp"), 1);
}

void OnlineTest::LookUpsAndHelpLinks() {
  test::TempHome home;
  // Written before the reader is built. The encyclopedia look-up has to take its address from
  // here, while the other two keep theirs.
  home.WriteFile(QStringLiteral("Config.ini"),
                 GbkBytes("[程序]\r\n百度百科地址=http://baike.local/\r\n"));
  TestSite site;
  Environment env;
  env.Set("MZREADER_SITE", site.base().toUtf8());
  site.Serve("/View/welcome.htm",
             "<html><head><meta charset=utf-8></head><body><h1 id=welcome>欢迎 a&amp;b</h1>"
             "</body></html>");
  site.Serve("/gbook.asp", "<html><body id=gbook>feedback</body></html>");
  BrowserRecorder browser;
  Reader reader;
  QVERIFY(reader.window->Start({}));
  ReadingView* view = reader.window->readingView();
  QTRY_COMPARE_WITH_TIMEOUT(test::ElementText(view, QStringLiteral("welcome")), U("欢迎 a&b"),
                            20000);

  QMenu* context = reader.window->contextMenu();
  // Triggers the entry by its visible text without opening the menu. A text that matches nothing
  // does nothing, which the checks of messages and addresses then reveal.
  const auto lookUp = [context](const char* caption) {
    for (QAction* action : context->actions())
      if (action->text() == U(caption)) action->trigger();
  };
  // Nothing is selected yet, so the look-up must answer with a hint and open no address.
  lookUp("百度“搜索”选中内容");
  QCOMPARE(reader.Messages(), QStringList{U("该功能使用前请先选中待操作内容！|提示|64")});
  QVERIFY(browser.opened.isEmpty());

  test::RunScript(view,
                  QStringLiteral("var r=document.createRange();"
                                 "r.selectNodeContents(document.getElementById('welcome'));"
                                 "getSelection().removeAllRanges();getSelection().addRange(r);"));
  // The selection is made in the page's own process and reaches the widget later. Looking up
  // before that would still find nothing selected.
  QTRY_COMPARE_WITH_TIMEOUT(view->selectedText(), U("欢迎 a&b"), 10000);
  lookUp("百度“搜索”选中内容");
  lookUp("百度“翻译”选中内容");
  lookUp("百度“百科”选中内容");
  // The two characters become the GBK bytes BB B6 and D3 AD. The "&" has to be escaped as %26, or
  // it would end the word parameter.
  const QByteArray selection = "%BB%B6%D3%AD%20a%26b";  // 欢迎 a&b in GBK
  QCOMPARE(browser.opened, (QList<QByteArray>{"https://www.baidu.com/baidu?word=" + selection,
                                              "https://dict.baidu.com/s?f=3&wd=" + selection,
                                              "http://baike.local/searchword/?word=" + selection}));
  // Still only the hint from the attempt without a selection: the three look-ups showed no
  // message.
  QCOMPARE(reader.prompt.shown.size(), std::size_t{1});

  browser.opened.clear();
  reader.Entry("帮助(&H)", "帮助主题")->trigger();
  // Version 1 differs from the program's own, so the reply makes the update entry available before
  // it is triggered.
  reader.window->ApplyServerReply(GbkBytes("版本=1"));
  reader.Entry("帮助(&H)", "获取新版本")->trigger();
  QCOMPARE(browser.opened,
           (QList<QByteArray>{site.base().toUtf8() + "/", site.base().toUtf8() + "/"}));
  // The feedback page replaces the page in the reading view itself.
  reader.Entry("帮助(&H)", "问题建议提交")->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(test::ElementText(view, QStringLiteral("gbook")), U("feedback"), 20000);
  QCOMPARE(view->url(), QUrl(site.base() + "/gbook.asp"));
  // Still the two addresses from above: the feedback page did not go to the web browser.
  QCOMPARE(browser.opened.size(), 2);
}

void OnlineTest::DesktopShortcut() {
  test::TempHome home;
  TempDesktop desktop;
  QDir().mkpath(desktop.Path(QStringLiteral("config")));
  QFile dirs(desktop.Path(QStringLiteral("config/user-dirs.dirs")));
  QVERIFY(dirs.open(QIODevice::WriteOnly));
  // The reader has to replace $HOME with the temporary HOME. The desktop folder itself is not
  // created here, so the launcher's appearance shows that the reader makes it.
  dirs.write("XDG_DESKTOP_DIR=\"$HOME/\xE6\xA1\x8C\xE9\x9D\xA2\"\n");  // $HOME/桌面
  dirs.close();
  Reader reader;
  QVERIFY(reader.window->Start({}));
  QAction* create = reader.Entry("帮助(&H)", "在桌面创建快捷方式");
  const QString launcher = desktop.Path(U("桌面/墨舟TXT小说阅读器.desktop"));
  const QString program = QCoreApplication::applicationFilePath();
  const QString icon = desktop.Path(QStringLiteral("data/icons/hicolor/48x48/apps/mzreader.png"));
  // The second round writes over an existing launcher. It must succeed with the same message, and
  // the file count below shows that no numbered copy is left beside it.
  for (int time = 1; time <= 2; ++time) {
    create->trigger();
    // Messages pile up over the rounds, so each round looks at its own. With value(), a missing
    // message compares as an empty string instead of reading past the end.
    QCOMPARE(reader.Messages().value(time - 1), U("创建快捷方式完成！||64"));
    QCOMPARE(ValidatorComplaints(launcher), QString());
    QVERIFY(IsExecutable(launcher));
  }
  QCOMPARE(ReadText(launcher),
           U("[Desktop Entry]\nType=Application\nName=墨舟TXT小说阅读器\nExec=") + program +
               U("\nPath=") + QFileInfo(program).path() + U("\nIcon=") + icon +
               U("\nTerminal=false\n"));
  // Reads the icon back as an image, so a missing or damaged file, whose size would not match,
  // fails here.
  QVERIFY(QImage(icon).size() == QSize(48, 48));
  QCOMPARE(QDir(desktop.Path(U("桌面"))).entryList(QDir::Files).size(), 1);

  // A desktop folder that cannot be made: the path and the reason, as an error.
  reader.prompt.shown.clear();
  // Opening for writing alone empties the file, so the new line replaces the old folder instead of
  // following it.
  dirs.open(QIODevice::WriteOnly);
  dirs.write("XDG_DESKTOP_DIR=\"$HOME/blocked/desk\"\n");
  dirs.close();
  // A plain file takes the name of the parent folder, so "blocked/desk" cannot be created whatever
  // rights the test runs with.
  QFile blocker(desktop.Path(QStringLiteral("blocked")));
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  create->trigger();
  QCOMPARE(reader.Messages(),
           QStringList{U("无法写入 ") + desktop.Path(U("blocked/desk/墨舟TXT小说阅读器.desktop")) +
                       U("\r\n原因：文件夹不存在|错误|16")});
}

void OnlineTest::OpenWithEntry() {
  test::TempHome home;
  TempDesktop desktop;
  Reader reader;
  QVERIFY(reader.window->Start({}));
  QAction* verb = reader.Entry("帮助(&H)", "右键关键TXT文件");
  // The temporary data folder holds no entry yet, so the mark starts off.
  QVERIFY(verb->isCheckable() && !verb->isChecked());
  const QString entry = desktop.OpenWithEntry();
  const QString program = QCoreApplication::applicationFilePath();

  verb->trigger();
  QCOMPARE(reader.Messages(), QStringList{U("添加右键菜单项完成||64")});
  QVERIFY(verb->isChecked());
  QCOMPARE(ValidatorComplaints(entry), QString());
  const QString text = ReadText(entry);
  QVERIFY2(text.contains(U("\nName=用墨舟TXT阅读器打开\n")), qPrintable(text));
  QVERIFY2(text.contains(U("\nExec=") + program + U(" %f\n")), qPrintable(text));
  // The order of these two keys has no meaning in a desktop entry, so both are accepted.
  QVERIFY2(text.contains(U("\nMimeType=text/plain;\nNoDisplay=true\n")) ||
               text.contains(U("\nNoDisplay=true\nMimeType=text/plain;\n")),
           qPrintable(text));
  // The desktop's database learns of the entry; nothing makes the reader the default program.
  const QString cache = desktop.Path(QStringLiteral("data/applications/mimeinfo.cache"));
  // The cache may be written after trigger() has returned, hence the polling instead of a single
  // look.
  QTRY_VERIFY_WITH_TIMEOUT(ReadText(cache).contains(QStringLiteral("mzreader-open.desktop")),
                           20000);
  // Default programs are recorded in mimeapps.list, in either of these two folders. Neither file
  // may appear.
  QVERIFY(!QFileInfo::exists(desktop.Path(QStringLiteral("config/mimeapps.list"))));
  QVERIFY(!QFileInfo::exists(desktop.Path(QStringLiteral("data/applications/mimeapps.list"))));

  // With the mark set, the same item takes the entry back: the file goes and the cache forgets it.
  verb->trigger();
  QCOMPARE(reader.Messages().value(1), U("取消右键菜单项目完成||64"));
  QVERIFY(!verb->isChecked());
  QVERIFY(!QFileInfo::exists(entry));
  QTRY_VERIFY_WITH_TIMEOUT(!ReadText(cache).contains(QStringLiteral("mzreader-open.desktop")),
                           20000);

  // A failed write says where and why, and the mark stays with what is on disk.
  reader.prompt.shown.clear();
  // The folder is replaced by a plain file of the same name, so the entry cannot be written below
  // it.
  QVERIFY(QDir(desktop.Path(QStringLiteral("data/applications"))).removeRecursively());
  QFile blocker(desktop.Path(QStringLiteral("data/applications")));
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  verb->trigger();
  // Triggering a checkable action flips its mark before the handler runs, so after the failure the
  // reader has to turn it back.
  QVERIFY(!verb->isChecked());
  QCOMPARE(reader.Messages(),
           QStringList{U("无法写入 ") + entry + U("\r\n原因：文件夹不存在|错误|16")});
}

// The mark at start-up follows the entry on disk: this program's entry checks it, an entry of a
// program that has moved does not, and choosing the item then registers this location.
void OnlineTest::OpenWithMarkAtStart() {
  test::TempHome home;
  TempDesktop desktop;
  const QString entry = desktop.OpenWithEntry();
  // This test writes the entry itself before any reader runs, so the folder must exist first.
  QVERIFY(QDir().mkpath(QFileInfo(entry).path()));
  const auto writeEntry = [&entry](const QString& program) {
    QFile file(entry);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=x\nExec=" + program.toUtf8() + " %f\n");
  };
  const QString program = QCoreApplication::applicationFilePath();
  writeEntry(program);
  {
    // The inner block destroys this window before the entry is changed. The second window then
    // reads the new content at its own start.
    Reader reader;
    QVERIFY(reader.window->Start({}));
    QVERIFY(reader.Entry("帮助(&H)", "右键关键TXT文件")->isChecked());
  }
  writeEntry(QStringLiteral("/moved/away/mzreader"));
  Reader reader;
  QVERIFY(reader.window->Start({}));
  QAction* verb = reader.Entry("帮助(&H)", "右键关键TXT文件");
  QVERIFY(!verb->isChecked());
  // The entry exists but names another program. The item must therefore register, not remove, and
  // the Exec line then names this program again.
  verb->trigger();
  QVERIFY(verb->isChecked());
  QVERIFY(ReadText(entry).contains(U("Exec=") + program + U(" %f")));
}

}  // namespace mz

// Classes with Q_OBJECT are defined in this source file itself, so the code moc generates for them
// has to be included at its end.
MZ_GUI_TEST_MAIN(mz::OnlineTest)
#include "online_window_test.moc"
