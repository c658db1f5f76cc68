#pragma once
// Shared pieces of the window tests: the program-wide set-up a web view needs, a temporary home
// folder per test, and small waits.

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <optional>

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

// Runs `act` on the next modal dialog of type D as soon as it is shown.
template <typename D>
void WhenModal(std::function<void(D*)> act) {
  auto* timer = new QTimer(qApp);
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      act(dialog);
    }
  });
  timer->start();
}

}  // namespace mz::test

// A main() for one Qt Test class that first prepares the process.
#define MZ_GUI_TEST_MAIN(TestClass)         \
  int main(int argc, char** argv) {         \
    mz::test::PrepareGuiTestProcess();      \
    QApplication app(argc, argv);           \
    TestClass test;                         \
    return QTest::qExec(&test, argc, argv); \
  }
