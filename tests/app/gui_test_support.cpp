/*
 * Gives window tests a process, a home folder, a local web server and a reader window that they
 * control, plus helpers to drive the window and read its page. Process preparation comes before
 * the application object, and the temporary home before the reader that is to use it. Work in the
 * window and its web page finishes asynchronously, so helpers run the event loop until a signal, a
 * selection or a script result arrives. Novel text and settings pass through GBK on their way to
 * disk, and contents captions are turned back into UTF-8 for comparison.
 */
#include "gui_test_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "app/display/book_scheme.h"
#include "app/settings/settings_window.h"
#include "app/shell/window_parts.h"
#include "core/config/novel_config.h"
#include "core/text/encoding.h"

namespace mz::test {

void PrepareGuiTestProcess() {
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // A value already in the environment wins, so a run can bring its own flags. A variable set to
  // an empty string counts as not set.
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // The product site of the tests never answers: the welcome page falls back at once.
  qputenv("MZREADER_SITE", "http://127.0.0.1:9");
  // Qt takes this attribute into account only when it is set before the application object is
  // constructed.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  PrepareReaderWebEngine();
}

// `dir_` is a member, so the folder exists before this body exports its path.
TempHome::TempHome() { qputenv("MZREADER_HOME", dir_.path().toUtf8()); }

// Runs before `dir_` deletes the folder. The variable is removed rather than put back to an
// earlier value, so homes should not overlap in lifetime.
TempHome::~TempHome() { qunsetenv("MZREADER_HOME"); }

void TempHome::WriteFile(const QString& relative, const QByteArray& bytes) const {
  const QString path = dir_.path() + QLatin1Char('/') + relative;
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  // QVERIFY returns from this helper only: the failure is recorded, but the calling test goes on
  // unless it checks for itself.
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

void Environment::Set(const char* name, const QByteArray& value) {
  // Saves just the first value seen. Setting a variable to "a" and then "b" must still restore
  // what stood before "a". A null saved value means the variable was not set, which the destructor
  // turns into an unset.
  if (!saved_.contains(name)) saved_[name] = qgetenv(name);
  if (value.isNull()) {
    qunsetenv(name);
  } else {
    qputenv(name, value);
  }
}

Environment::~Environment() {
  for (auto it = saved_.begin(); it != saved_.end(); ++it) {
    if (it.value().isNull()) {
      qunsetenv(it.key().constData());
    } else {
      qputenv(it.key().constData(), it.value());
    }
  }
}

TestSite::TestSite() {
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      socket->setParent(this);
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnRequest(socket); });
    }
  });
  // No port is given, so the system picks a free one; `base()` reads it back from the server.
  QVERIFY(server_.listen(QHostAddress::LocalHost));
}

QString TestSite::base() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

void TestSite::Serve(const QByteArray& path, const QByteArray& body, int status) {
  pages_[path] = {status, body, {}};
}

void TestSite::Redirect(const QByteArray& path, const QByteArray& location) {
  pages_[path] = {302, {}, location};
}

void TestSite::Stall(const QByteArray& path) { stalled_.insert(path); }

// Compares paths without their query: "/a?x=1" and "/a?x=2" both count for "/a". Stalled requests
// count too.
int TestSite::Requests(const QByteArray& path) const {
  int count = 0;
  for (const Request& request : received_) count += request.path == path ? 1 : 0;
  return count;
}

// A request may arrive in pieces, so the bytes gather per socket and each call starts again from
// the whole buffer until head and body are complete.
void TestSite::OnRequest(QTcpSocket* socket) {
  QByteArray& bytes = pending_[socket];
  bytes += socket->readAll();
  const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
  if (headEnd < 0) return;
  const QByteArray head = bytes.left(headEnd);
  qsizetype length = 0;
  for (const QByteArray& line : head.split('\n')) {
    // The header name with its colon is 15 characters long. Splitting at '\n' leaves a '\r', so
    // "Content-Length: 5" yields " 5\r", which is trimmed to 5.
    if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
  }
  // The 4 is the blank line's "\r\n\r\n". With the head ending at 60 and a body of 5, nothing is
  // answered before 69 bytes are in.
  if (bytes.size() < headEnd + 4 + length) return;
  Request request;
  const QList<QByteArray> words = head.left(head.indexOf('\r')).split(' ');
  request.method = words.value(0);
  const QByteArray target = words.value(1);
  const qsizetype question = target.indexOf('?');
  request.path = question < 0 ? target : target.left(question);
  request.query = question < 0 ? QByteArray() : target.mid(question + 1);
  request.body = bytes.mid(headEnd + 4, length);
  bytes.clear();
  // Recorded before the stall check, so a test can see that a request came in although it gets no
  // answer.
  received_ << request;
  if (stalled_.contains(request.path)) return;
  const Page page = pages_.value(request.path, {404, "not here", {}});
  const QByteArray location =
      page.location.isEmpty() ? QByteArray() : "Location: " + page.location + "\r\n";
  socket->write("HTTP/1.1 " + QByteArray::number(page.status) +
                " X\r\nContent-Type: text/html\r\nConnection: close\r\n" + location +
                "Content-Length: " + QByteArray::number(page.body.size()) + "\r\n\r\n" + page.body);
  // Closes only after the pending bytes are written, so the answer is not cut short.
  socket->disconnectFromHost();
}

// The window is given pointers to `prompt` and `keys`, and a callback holding `this`, so a Reader
// must stay where it was built. `window` is declared after those members and therefore destroyed
// before them.
Reader::Reader(bool systemHotKeys) {
  MainWindowOptions options;
  options.prompt = &prompt;
  options.endProgram = [this](int status) { ended.push_back(status); };
  if (!systemHotKeys) options.hotKeyBackend = &keys;
  window = std::make_unique<MainWindow>(std::move(options));
}

int Reader::ItemStartingWith(const QString& prefix) const {
  const auto& items = window->state().contents.Items();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (QString::fromStdString(GbkToUtf8(items[i].text)).startsWith(prefix))
      return static_cast<int>(i);
  return -1;
}

QString Reader::Status(int part) const { return window->statusBarParts()->PartText(part); }

void ShowContentsItem(MainWindow& window, int index) {
  // The spy must exist before the item is chosen, or a page shown at once would go unnoticed.
  QSignalSpy shown(&window, &MainWindow::pageShown);
  for (QTreeWidgetItemIterator it(window.contentsTree()); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toInt() == index) window.contentsTree()->setCurrentItem(*it);
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
  QCOMPARE(shown.last().at(0).toInt(), index);
}

QStringList TakePromptLines(RecordingUserPrompt& prompt) {
  QStringList lines;
  for (const auto& box : prompt.shown)
    lines << QStringLiteral("%1 %2: %3").arg(box.flags).arg(box.title, box.text);
  prompt.shown.clear();
  return lines;
}

QByteArray GbkBytes(const QString& text) {
  return QByteArray::fromStdString(Utf8ToGbk(text.toStdString()));
}

QByteArray SmallNovel() {
  return GbkBytes(QString::fromUtf8(
      "第一章　山\r\n　　山中。\r\n第二章　水\r\n　　水边。\r\n第三章　林\r\n　　林下。\r\n"));
}

// `id` goes into the script between single quotes unescaped, so it must not contain one. The view
// learns of the page's selection later than the script ends, hence the wait.
void SelectElement(QWebEngineView* view, const QString& id) {
  RunScript(view, QStringLiteral("var r = document.createRange();"
                                 "r.selectNodeContents(document.getElementById('%1'));"
                                 "window.getSelection().removeAllRanges();"
                                 "window.getSelection().addRange(r);")
                      .arg(id));
  QTRY_VERIFY_WITH_TIMEOUT(!view->selectedText().isEmpty(), 10000);
}

// Turns the asynchronous call into a blocking one by running the event loop, so other window
// events are handled meanwhile. The optional tells "no answer yet" from a script that returned
// null. A time-out gives an invalid QVariant, which `toString()` reads as an empty string.
QVariant RunScript(QWebEngineView* view, const QString& script, int timeoutMs) {
  std::optional<QVariant> result;
  view->page()->runJavaScript(script, [&result](const QVariant& v) { result = v; });
  if (!QTest::qWaitFor([&] { return result.has_value(); }, timeoutMs)) return {};
  return result.value_or(QVariant());
}

QString ElementText(QWebEngineView* view, const QString& id) {
  return RunScript(view, QStringLiteral("(function(){var e=document.getElementById('%1');"
                                        "return e?e.innerText:null;})()")
                             .arg(id))
      .toString();
}

namespace {

// A window test without its novel cannot go on: its later checks would only fail on the absence,
// or crash on what a failed open left behind, or wait out their time-outs. So the program ends
// here with one line naming the path, removing `homeFolder` (a temporary home) first. No
// destructor runs: the web engine is in the middle of its work.
[[noreturn]] void EndWithoutCorpusFile(const QString& path, const QString& homeFolder) {
  if (!homeFolder.isEmpty()) QDir(homeFolder).removeRecursively();
  // `_Exit` need not flush stdio buffers, so test output printed so far is pushed out by hand.
  std::fflush(stdout);
  std::fprintf(stderr,
               "FAIL!  : %s() no corpus file at %s (the window tests read their novels from "
               "MZ_CORPUS_DIR)\n",
               QTest::currentTestFunction() != nullptr ? QTest::currentTestFunction() : "main",
               path.toLocal8Bit().constData());
  std::fflush(stderr);
  std::_Exit(1);
}

QString ExistingCorpusFile(const QString& name, const QString& homeFolder) {
  const QString folder = qEnvironmentVariableIsEmpty("MZ_CORPUS_DIR")
                             ? QStringLiteral(MZ_CORPUS_DIR)
                             : qEnvironmentVariable("MZ_CORPUS_DIR");
  const QString path = folder + QLatin1Char('/') + name;
  const QFileInfo info(path);
  if (!info.isFile() || !info.isReadable()) EndWithoutCorpusFile(path, homeFolder);
  return path;
}

}  // namespace

QString CorpusFile(const QString& name) { return ExistingCorpusFile(name, {}); }

QString CopyNovel(const TempHome& home, const char* corpusName, const QString& target) {
  const QString source = ExistingCorpusFile(QString::fromUtf8(corpusName), home.path());
  const QString path = home.path() + QStringLiteral("/novels/") + target;
  QDir().mkpath(QFileInfo(path).path());
  // QFile::copy refuses to overwrite, so an earlier copy has to go first.
  QFile::remove(path);
  if (!QFile::copy(source, path)) return {};
  return path;
}

QString XiyoujiByChapters(const TempHome& home) {
  const QString novel = CopyNovel(home, "xiyouji.gbk.txt", QStringLiteral("西游记.txt"));
  const NovelConfig config((home.path() + QStringLiteral("/novels/西游记.mzcfg")).toStdString());
  // The conditions run in order and stop at the first failure, so no settings are written without
  // a novel. The pattern takes one to ten Chinese numerals between 第 and 回, then a space, "|" or a
  // full-width space, and the title up to the line end: "第十二回 …" matches, "第12回 …" does not.
  if (novel.isEmpty() || !config.SetPaginationMode(Utf8ToGbk("直接分页")).ok ||
      !config.SetPagePattern(Utf8ToGbk("第([零一二三四五六七八九十百]{1,10})回[ |　](.*?)\\n")).ok)
    return {};
  return novel;
}

// Goes down one menu level per caption. Captions must match in full, including the "(&V)" part;
// among equal captions on one level the last wins. An empty path gives nullptr.
QAction* MenuEntry(QMainWindow& window, std::initializer_list<const char*> path) {
  QList<QAction*> actions = window.menuBar()->actions();
  QAction* found = nullptr;
  for (const char* caption : path) {
    found = nullptr;
    for (QAction* action : actions)
      if (action->text() == QString::fromUtf8(caption)) found = action;
    if (found == nullptr) return nullptr;
    if (found->menu() != nullptr) actions = found->menu()->actions();
  }
  return found;
}

void ClickButton(QWidget* dialog, const char* objectName) {
  auto* button = dialog->findChild<QPushButton*>(QString::fromUtf8(objectName));
  QVERIFY(button);
  button->click();
}

int SettingsPageOpenedBy(const std::function<void()>& open) {
  int page = -1;
  // Set up before `open()` runs, because a modal window keeps `open()` from returning until it is
  // closed. The page is read first, then `reject()` ends the dialog and lets `open()` return.
  WhenModal<SettingsWindow>([&page](SettingsWindow* window) {
    page = window->currentPage();
    window->reject();
  });
  open();
  return page;
}

}  // namespace mz::test
