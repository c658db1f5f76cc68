#pragma once
// Shared pieces of the window tests: the program-wide set-up a web view needs, a temporary home
// folder per test, and small waits.

#include <QApplication>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "app/reader/main_window.h"
#include "app/shell/user_prompt.h"
#include "platform/global_hotkey.h"
#include "when_modal.h"

class QAction;
class QTreeWidget;
class QMainWindow;
class QWebEngineView;

namespace mz::test {

// Call first in main(): environment of the web engine (sandbox off as root, no GPU), the web
// engine as the reader prepares it (PrepareReaderWebEngine: the mzbook scheme, no WebRTC route),
// and the offscreen platform when there is no display.
void PrepareGuiTestProcess();

// A fresh home folder, exported as MZREADER_HOME while the object lives.
class TempHome {
 public:
  TempHome();
  ~TempHome();
  [[nodiscard]] QString path() const { return dir_.path(); }
  // Writes `bytes` to `relative` below the home folder (folders created).
  void WriteFile(const QString& relative, const QByteArray& bytes) const;

 private:
  QTemporaryDir dir_;
};

// Sets environment variables for the object's lifetime (a null value unsets one).
class Environment {
 public:
  void Set(const char* name, const QByteArray& value);
  ~Environment();

 private:
  QHash<QByteArray, QByteArray> saved_;
};

// A web server on 127.0.0.1 that answers each path with fixed bytes. A path marked stalled gets
// its request read and never an answer; any other path gets 404. Every request is kept.
class TestSite : public QObject {
  Q_OBJECT

 public:
  struct Request {
    QByteArray method;
    QByteArray path;   // without the query
    QByteArray query;  // after "?", as sent
    QByteArray body;
  };
  TestSite();
  [[nodiscard]] QString base() const;
  void Serve(const QByteArray& path, const QByteArray& body, int status = 200);
  // Answers `path` with "302 Found" to `location`.
  void Redirect(const QByteArray& path, const QByteArray& location);
  void Stall(const QByteArray& path);
  [[nodiscard]] int Requests(const QByteArray& path) const;
  [[nodiscard]] const QList<Request>& received() const { return received_; }

 private:
  struct Page {
    int status = 200;
    QByteArray body;
    QByteArray location;
  };
  void OnRequest(QTcpSocket* socket);

  QTcpServer server_;
  QHash<QByteArray, Page> pages_;
  QSet<QByteArray> stalled_;
  QHash<QTcpSocket*, QByteArray> pending_;
  QList<Request> received_;
};

// One reader window as the window tests drive it: recorded prompts, a fake hot-key backend (or the
// system's, with `systemHotKeys`) and a recorded end of the program instead of one.
struct Reader {
  RecordingUserPrompt prompt;
  platform::FakeHotKeyBackend keys;
  std::vector<int> ended;
  std::unique_ptr<MainWindow> window;

  explicit Reader(bool systemHotKeys = false);
  [[nodiscard]] ReadingView* view() const { return window->readingView(); }
  [[nodiscard]] QTreeWidget* tree() const { return window->contentsTree(); }
  // The index of the first contents item whose text starts with `prefix`, -1 when none.
  [[nodiscard]] int ItemStartingWith(const QString& prefix) const;
  [[nodiscard]] QString Status(int part) const;
};

// Chooses contents item `index` in `window`'s tree and waits until its page is on screen (a failed
// test when it does not come).
void ShowContentsItem(MainWindow& window, int index);

// The prompts `prompt` has shown, one line each ("16 错误: text"), and none kept after.
QStringList TakePromptLines(RecordingUserPrompt& prompt);

// A text as GBK bytes (GB18030 four-byte forms outside GBK), as a novel or settings file holds it.
QByteArray GbkBytes(const QString& text);

// A small GBK novel of three chapters: "第一章　山" 山中。, "第二章　水" 水边。, "第三章　林"
// 林下。.
QByteArray SmallNovel();

// Selects the contents of the element with id `id` in the page of `view` and waits until the view
// has the selection.
void SelectElement(QWebEngineView* view, const QString& id);

// Runs `script` in the page of `view` and waits for its result (in the page's main world).
QVariant RunScript(QWebEngineView* view, const QString& script, int timeoutMs = 10000);

// innerHTML / innerText of the element with id `id`, or null when absent.
QString ElementText(QWebEngineView* view, const QString& id);

// The path of a corpus novel: the folder of the environment variable MZ_CORPUS_DIR, else the
// build's, + "/" + name. When it is no readable file, the test program ends at once with status 1
// and one line naming the path.
QString CorpusFile(const QString& name);

// A copy of a corpus novel in the home folder's "novels" folder (its NovelConfig is written
// beside it); its path, or "" when the copy failed. A missing corpus novel ends the test program
// as CorpusFile does, removing the home folder first.
QString CopyNovel(const TempHome& home, const char* corpusName, const QString& target);

// 西游记 (xiyouji.gbk.txt) as "novels/西游记.txt" of the home folder, its settings file giving its
// chapters "第X回" (mode "直接分页"), so that it opens without the first-open dialog; its path, or
// "" when the copy or the settings failed.
QString XiyoujiByChapters(const TempHome& home);

// The entry at the end of `path` below the window's menu bar: {"查看(&V)", "简繁...", "始终简体"};
// nullptr when there is none.
QAction* MenuEntry(QMainWindow& window, std::initializer_list<const char*> path);

// Clicks the push button named `objectName` (UTF-8) of `dialog`; a failed test when missing.
void ClickButton(QWidget* dialog, const char* objectName);

// Runs `open` and gives the page the settings window opened on (-1 when none opened modally),
// closing it.
int SettingsPageOpenedBy(const std::function<void()>& open);

}  // namespace mz::test

// A main() for one Qt Test class that first prepares the process.
#define MZ_GUI_TEST_MAIN(TestClass)         \
  int main(int argc, char** argv) {         \
    mz::test::PrepareGuiTestProcess();      \
    QApplication app(argc, argv);           \
    TestClass test;                         \
    return QTest::qExec(&test, argc, argv); \
  }
