#pragma once
// Shared pieces of the window tests: the program-wide set-up a web view needs, a temporary home
// folder per test, and small waits.

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <initializer_list>
#include <optional>

#include "when_modal.h"

class QAction;
class QMainWindow;
class QWebEngineView;

namespace mz::test {

// Call first in main(): environment of the web engine (sandbox off as root, no GPU), the mzbook
// scheme, and the offscreen platform when there is no display.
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

// Runs `script` in the page of `view` and waits for its result (in the page's main world).
QVariant RunScript(QWebEngineView* view, const QString& script, int timeoutMs = 10000);

// innerHTML / innerText of the element with id `id`, or null when absent.
QString ElementText(QWebEngineView* view, const QString& id);

// The text of a corpus file's path: MZ_CORPUS_DIR + "/" + name.
QString CorpusFile(const QString& name);

// A copy of a corpus novel in the home folder's "novels" folder (its NovelConfig is written
// beside it); its path, or "" when the copy failed.
QString CopyNovel(const TempHome& home, const char* corpusName, const QString& target);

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
