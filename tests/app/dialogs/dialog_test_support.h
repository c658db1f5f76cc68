#pragma once
// Shared pieces of the dialog tests: a temporary home folder per test and child lookup by the
// controls' object names.

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>

#include "../when_modal.h"

namespace mz::test {

// A fresh home folder, exported as MZREADER_HOME while the object lives.
class DialogTestHome {
 public:
  DialogTestHome() : previous_(qgetenv("MZREADER_HOME")) {
    qputenv("MZREADER_HOME", dir_.path().toUtf8());
  }
  ~DialogTestHome() {
    if (previous_.isEmpty()) {
      qunsetenv("MZREADER_HOME");
    } else {
      qputenv("MZREADER_HOME", previous_);
    }
  }
  DialogTestHome(const DialogTestHome&) = delete;
  DialogTestHome& operator=(const DialogTestHome&) = delete;

  [[nodiscard]] QString path() const { return dir_.path(); }
  [[nodiscard]] std::string File(const QString& name) const {
    return (dir_.path() + QLatin1Char('/') + name).toStdString();
  }

 private:
  QTemporaryDir dir_;
  QByteArray previous_;
};

// The child of `parent` with object name `name` (UTF-8), or a failed test.
template <typename T>
T* Child(const QObject* parent, const char* name) {
  T* child = parent->findChild<T*>(QString::fromUtf8(name));
  if (child == nullptr) qWarning("no child named %s", name);
  return child;
}

// Types `text` into `widget` one character at a time, as key presses that carry the character
// (QTest::keyClicks knows only Latin-1).
inline void TypeText(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(widget, &release);
  }
}

// Without a display the dialogs run on the offscreen platform; the hot-key tests need X11 and
// skip themselves there.
inline void PrepareDialogTestProcess() {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
}

}  // namespace mz::test

#define MZ_DIALOG_TEST_MAIN(TestClass)      \
  int main(int argc, char** argv) {         \
    mz::test::PrepareDialogTestProcess();   \
    QApplication app(argc, argv);           \
    TestClass test;                         \
    return QTest::qExec(&test, argc, argv); \
  }
