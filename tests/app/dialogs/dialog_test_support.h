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
#include <string>
#include <vector>

#include "core/text/encoding.h"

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

// Small novels for the pagination dialogs, GBK, lines ending CR LF.
inline Gbk NovelOfLines(const std::vector<std::string>& utf8Lines) {
  std::string text;
  for (const std::string& line : utf8Lines) text += line + "\r\n";
  return Utf8ToGbk(text);
}
inline std::string ChapterLine(int i) {  // "第一回 题一", i from 0
  static const char* const numbers[] = {"一", "二", "三", "四", "五", "六"};
  return std::string("第") + numbers[i] + "回 题" + numbers[i];
}
inline constexpr char kParagraph[] = "　　他走了很远的路，终于到了山下的小村子里，天色已经晚了。";
// A contents list of five chapters on lines 3 to 7, then "凡例" and a line, then the chapters
// from line 10 on.
inline Gbk ListedNovel() {
  std::vector<std::string> lines{"书名", "目录"};
  for (int i = 0; i < 5; ++i) lines.push_back(ChapterLine(i));
  lines.insert(lines.end(), {"凡例", kParagraph});
  for (int i = 0; i < 5; ++i)
    lines.insert(lines.end(), {ChapterLine(i), kParagraph, kParagraph, kParagraph});
  return NovelOfLines(lines);
}
// ListedNovel with the page of each chapter in its list ("第一回 题一……1" …): pagination cannot
// match the list against the body's headings by itself, so the way found begins at the body line 10.
inline Gbk PagedListNovel() {
  std::vector<std::string> lines{"书名", "目录"};
  for (int i = 0; i < 5; ++i) lines.push_back(ChapterLine(i) + "……" + std::to_string(3 * i + 1));
  lines.insert(lines.end(), {"凡例", kParagraph});
  for (int i = 0; i < 5; ++i)
    lines.insert(lines.end(), {ChapterLine(i), kParagraph, kParagraph, kParagraph});
  return NovelOfLines(lines);
}
// Six chapters 第一回 … 第六回; the first three hold the sections 第一节, 第二节 and 第四节.
inline Gbk SectionedNovel() {
  std::vector<std::string> lines{"书名"};
  const char* const sections[] = {"一", "二", "四"};
  for (int i = 0; i < 6; ++i) {
    lines.insert(lines.end(), {ChapterLine(i), kParagraph, kParagraph});
    if (i < 3) lines.insert(lines.end(), {std::string("第") + sections[i] + "节 小题", kParagraph});
  }
  return NovelOfLines(lines);
}

// The rows of the pagination dialogs' refusal on OK of a pattern that can match an empty line:
// "page" (a page pattern, no volumes) and "volume" (volumes on, the volume pattern), with the
// refusal said.
inline void AddEmptyLineRefusalRows() {
  QTest::addColumn<QString>("page");
  QTest::addColumn<QString>("volume");  // empty: no volumes
  QTest::addColumn<QString>("refusal");
  QTest::newRow("page") << QStringLiteral("(.*?)\\n") << QString()
                        << QString::fromUtf8(
                               "分页表达式能匹配空行，会把空行当作章节标题，请修改分页表达式！");
  QTest::newRow("volume") << QString::fromUtf8("^第(.*?)回(.*?)\\n")
                          << QString::fromUtf8("^[ 　]*\\r?\\n")
                          << QString::fromUtf8(
                                 "分卷表达式能匹配空行，会把空行当作分卷标题，请修改分卷表达式！");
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
