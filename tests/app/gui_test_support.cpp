#include "gui_test_support.h"

#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "app/display/book_scheme.h"
#include "app/settings/settings_window.h"

namespace mz::test {

void PrepareGuiTestProcess() {
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // The product site of the tests never answers: the welcome page falls back at once.
  qputenv("MZREADER_SITE", "http://127.0.0.1:9");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  RegisterBookScheme();
}

TempHome::TempHome() { qputenv("MZREADER_HOME", dir_.path().toUtf8()); }

TempHome::~TempHome() { qunsetenv("MZREADER_HOME"); }

void TempHome::WriteFile(const QString& relative, const QByteArray& bytes) const {
  const QString path = dir_.path() + QLatin1Char('/') + relative;
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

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

QString CorpusFile(const QString& name) {
  return QStringLiteral(MZ_CORPUS_DIR) + QLatin1Char('/') + name;
}

QString CopyNovel(const TempHome& home, const char* corpusName, const QString& target) {
  const QString path = home.path() + QStringLiteral("/novels/") + target;
  QDir().mkpath(QFileInfo(path).path());
  QFile::remove(path);
  if (!QFile::copy(CorpusFile(QString::fromUtf8(corpusName)), path)) return {};
  return path;
}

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
  WhenModal<SettingsWindow>([&page](SettingsWindow* window) {
    page = window->currentPage();
    window->reject();
  });
  open();
  return page;
}

}  // namespace mz::test
