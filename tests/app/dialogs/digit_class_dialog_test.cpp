// DigitClassDialog: its controls, reading a class into them, OK with its two messages, cancel.

#include "app/pagination/digit_class_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/shell/user_prompt.h"
#include "core/pagination/expression.h"
#include "core/text/encoding.h"
#include "dialog_test_support.h"

namespace mz {

using namespace mz::literals;
using test::Child;

namespace {

// Drives DigitClassDialog through its named controls and checks the digit class it reads and hands
// back. The data rows build a fresh dialog from a class text in GBK, and the tests click boxes or
// type into edits found by object name. They then look at two outcomes: the optional class from
// result() or Run(), and the messages kept by the recording prompt. The prompt and the temporary
// home are shared members that init() renews before each test function and each data row, so
// counts of messages start from zero.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
QString Q(const Gbk& gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }

// The names come out in the order of this list, joined by one space, so an expected string must
// use the same order. With no box ticked the result is empty.
QString CheckedBoxes(const QDialog& dialog) {
  QStringList names;
  for (const char* name : {"选择框1", "选择框2", "选择框3", "选择框4", "选择框_自定义"}) {
    if (Child<QCheckBox>(&dialog, name)->isChecked()) names << U(name);
  }
  return names.join(QLatin1Char(' '));
}

}  // namespace

class DigitClassDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    home_ = std::make_unique<test::DialogTestHome>();
    prompt_ = RecordingUserPrompt();
  }
  void cleanup() { home_.reset(); }

  void controlsHaveTheirNamesCaptionsAndPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");
    // The control's object name doubles as the row name, so a failing row names the control it
    // concerns.
    const auto row = [](const char* name, const char* text, int x, int y, int w, int h) {
      QTest::newRow(name) << U(name) << U(text) << QRect(x, y, w, h);
    };
    row("分组框1", "", 8, 8, 280, 224);
    row("选择框1", "0123456789", 16, 16, 200, 24);
    row("选择框2", "零○一二三四五六七八九十百千两", 16, 40, 200, 24);
    row("选择框3", "零壹贰叁肆伍陆柒捌玖拾佰仟", 16, 64, 200, 24);
    row("选择框4", "０１２３４５６７８９", 16, 88, 200, 24);
    row("选择框_自定义", "自定义(100字符以内，1汉字=2字符)", 16, 112, 224, 24);
    row("编辑框1", "", 16, 136, 248, 20);
    row("标签1", "以上内容出现次数设定(最多99次)", 16, 168, 192, 24);
    row("标签2", "最少", 16, 192, 80, 24);
    row("编辑框2", "1", 48, 192, 48, 18);
    row("标签3", "最多", 104, 192, 80, 24);
    row("编辑框3", "10", 136, 192, 48, 18);
    // Each 外形框 is one pixel larger on every side than the edit box it surrounds: 编辑框1 at 16,136
    // with 248x20 gives 15,135 with 250x22. Move or resize the two together.
    row("外形框1", "", 15, 135, 250, 22);
    row("外形框2", "", 47, 191, 50, 20);
    row("外形框3", "", 135, 191, 50, 20);
    row("按钮1", "取消", 136, 240, 64, 24);
    row("按钮2", "确定", 208, 240, 64, 24);
  }
  void controlsHaveTheirNamesCaptionsAndPlaces() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);
    DigitClassDialog dialog(prompt_, "");
    auto* widget = dialog.findChild<QWidget*>(name);
    QVERIFY2(widget != nullptr, qPrintable(name));
    QCOMPARE(widget->geometry(), geometry);
    // A widget that is neither label, line edit nor button leaves this empty, which compares equal
    // to the "" of its row.
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(widget)) shown = label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) shown = edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) shown = button->text();
    QCOMPARE(shown, text);
  }

  void windowAndEditBoxes() {
    DigitClassDialog dialog(prompt_, "");
    QCOMPARE(dialog.windowTitle(), U("定义“X”"));
    QVERIFY(dialog.isModal());
    QVERIFY(!Child<QLineEdit>(&dialog, "编辑框1")->isEnabled());
    for (const char* name : {"编辑框2", "编辑框3"}) {
      auto* edit = Child<QLineEdit>(&dialog, name);
      QCOMPARE(edit->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
      edit->clear();
      // The letter is dropped and the third digit no longer fits, so "9x87" leaves "98". This
      // keeps the counts within the 99 that 标签1 announces.
      QTest::keyClicks(edit, QStringLiteral("9x87"));
      QCOMPARE(edit->text(), U("98"));
    }
    auto* customCheck = Child<QCheckBox>(&dialog, "选择框_自定义");
    auto* custom = Child<QLineEdit>(&dialog, "编辑框1");
    customCheck->click();
    QVERIFY(custom->isEnabled());
    // 100 bytes: 49 Chinese characters and one letter fit; a further character of two bytes does
    // not, one of one byte does.
    const QString full = QString(49, QChar(0x58F9)) + QStringLiteral("a");
    test::TypeText(custom, full + QChar(0x58F9));
    QCOMPARE(custom->text(), full);
    test::TypeText(custom, QStringLiteral("b"));
    QCOMPARE(custom->text(), full + QStringLiteral("b"));
    // A second click unticks the box, and the edit beside it must be locked again.
    customCheck->click();
    QVERIFY(!custom->isEnabled());
  }

  void readsAClassIntoTheControls_data() {
    QTest::addColumn<QString>("digitClass");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("custom");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    QTest::newRow("empty is the default")
        << U("") << U("选择框1 选择框2") << U("") << U("1") << U("10");
    QTest::newRow("default") << Q(DefaultDigitClass()) << U("选择框1 选择框2") << U("") << U("1")
                             << U("10");
    // Each part between the bars ticks the box with the same characters, here 选择框1 for 0-9 and
    // 选择框4 for the full-width digits. The numbers in {2,3} fill the minimum and the maximum.
    QTest::newRow("ascii and full width") << U("([0-9|０１２３４５６７８９]{2,3})")
                                          << U("选择框1 选择框4") << U("") << U("2") << U("3");
    // Neither 甲乙 nor 丙 is the content of a preset box, so both go to the custom edit, where the
    // bar between them is lost: 甲乙丙.
    QTest::newRow("custom parts joined")
        << U("([甲乙|丙]{1,4})") << U("选择框_自定义") << U("甲乙丙") << U("1") << U("4");
  }
  void readsAClassIntoTheControls() {
    QFETCH(QString, digitClass);
    QFETCH(QString, checked);
    QFETCH(QString, custom);
    QFETCH(QString, min);
    QFETCH(QString, max);
    DigitClassDialog dialog(prompt_, Utf8ToGbk(digitClass.toStdString()));
    QCOMPARE(CheckedBoxes(dialog), checked);
    QCOMPARE(Child<QLineEdit>(&dialog, "编辑框1")->text(), custom);
    // The custom edit is usable exactly when the class brought text for it.
    QCOMPARE(Child<QLineEdit>(&dialog, "编辑框1")->isEnabled(), !custom.isEmpty());
    QCOMPARE(Child<QLineEdit>(&dialog, "编辑框2")->text(), min);
    QCOMPARE(Child<QLineEdit>(&dialog, "编辑框3")->text(), max);
  }

  void okWithoutChangesGivesTheSameClass_data() {
    QTest::addColumn<QString>("digitClass");
    QTest::newRow("default") << Q(DefaultDigitClass());
    QTest::newRow("ascii and full width") << U("([0-9|０１２３４５６７８９]{2,3})");
  }
  // Reading a class and building it again must be exact inverses, including the order of the
  // parts. Otherwise a plain OK would alter the stored class.
  void okWithoutChangesGivesTheSameClass() {
    QFETCH(QString, digitClass);
    const Gbk initial = Utf8ToGbk(digitClass.toStdString());
    DigitClassDialog dialog(prompt_, initial);
    // A dialog that was never shown is invisible anyway, so without this the check after OK would
    // prove nothing.
    dialog.show();
    Child<QPushButton>(&dialog, "按钮2")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), std::optional<Gbk>(initial));
  }

  void okBuildsTheClassOfTheChosenBoxes() {
    DigitClassDialog dialog(prompt_, "");
    // An empty class starts with 选择框1 and 选择框2 ticked, so these two clicks untick them and the
    // third one ticks 选择框3. The minimum keeps its default of 1, which gives {1,5}.
    Child<QCheckBox>(&dialog, "选择框1")->click();
    Child<QCheckBox>(&dialog, "选择框2")->click();
    Child<QCheckBox>(&dialog, "选择框3")->click();
    Child<QLineEdit>(&dialog, "编辑框3")->setText(U("5"));
    Child<QPushButton>(&dialog, "按钮2")->click();
    QCOMPARE(dialog.result(), std::optional<Gbk>("([零壹贰叁肆伍陆柒捌玖拾佰仟]{1,5})"_gbk));
    QVERIFY(prompt_.shown.empty());
  }

  void nothingChosenIsRefused() {
    DigitClassDialog dialog(prompt_, "");
    dialog.show();
    Child<QCheckBox>(&dialog, "选择框1")->click();
    Child<QCheckBox>(&dialog, "选择框2")->click();
    // A custom text of spaces counts as empty.
    Child<QCheckBox>(&dialog, "选择框_自定义")->click();
    // The text mixes ASCII spaces with the ideographic space, and both kinds must count as blank.
    Child<QLineEdit>(&dialog, "编辑框1")->setText(U(" 　 "));
    Child<QPushButton>(&dialog, "按钮2")->click();
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.result());
    QCOMPARE(prompt_.shown.size(), std::size_t{1});
    QCOMPARE(prompt_.shown[0].text, U("最少要有一个项目被选中！"));
    QCOMPARE(prompt_.shown[0].title, U("错误"));
    QCOMPARE(prompt_.shown[0].flags, 16);
    // The refusal also resets the choice: 选择框1 is ticked again, the custom box is unticked and its
    // edit locked, so the dialog is left with a choice that can be accepted.
    QCOMPARE(CheckedBoxes(dialog), U("选择框1"));
    QVERIFY(!Child<QLineEdit>(&dialog, "编辑框1")->isEnabled());
  }

  void aMaximumBelowOneIsRefused() {
    DigitClassDialog dialog(prompt_, "");
    dialog.show();
    // A widget has keyboard focus only in the active window, so the focus check below needs this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* max = Child<QLineEdit>(&dialog, "编辑框3");
    max->setText(U("0"));
    Child<QPushButton>(&dialog, "按钮2")->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(prompt_.shown.size(), std::size_t{1});
    QCOMPARE(prompt_.shown[0].text, U("最大次数过低，请重置！"));
    QCOMPARE(prompt_.shown[0].title, U("错误"));
    QCOMPARE(prompt_.shown[0].flags, 16);
    QTRY_VERIFY(max->hasFocus());
    // The rejected number is selected, so the next typed digit replaces it.
    QCOMPARE(max->selectedText(), U("0"));

    // An empty maximum is refused with the same message as 0.
    max->setText(U(""));
    Child<QPushButton>(&dialog, "按钮2")->click();
    QCOMPARE(prompt_.shown.size(), std::size_t{2});
    QCOMPARE(prompt_.shown[1].text, U("最大次数过低，请重置！"));
  }

  void cancelAndCloseGiveNothing() {
    DigitClassDialog dialog(prompt_, "");
    // Run() blocks until the dialog closes, so the action is queued first and fires from the event
    // loop that Run() starts.
    QTimer::singleShot(0, &dialog, [&dialog] {
      Child<QCheckBox>(&dialog, "选择框4")->click();
      Child<QPushButton>(&dialog, "按钮1")->click();
    });
    QCOMPARE(dialog.Run(), std::optional<Gbk>());
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); });
    QCOMPARE(dialog.Run(), std::optional<Gbk>());
    QTimer::singleShot(0, &dialog, [&dialog] { Child<QPushButton>(&dialog, "按钮2")->click(); });
    // The same dialog runs a third time. 选择框4, ticked before the first cancel, is still ticked, so
    // the class has three parts: cancelling withholds the result but does not undo the boxes.
    QCOMPARE(
        dialog.Run(),
        std::optional<Gbk>("([0-9|零○一二三四五六七八九十百千两|０１２３４５６７８９]{1,10})"_gbk));
  }

 private:
  std::unique_ptr<test::DialogTestHome> home_;
  RecordingUserPrompt prompt_;
};

}  // namespace mz

MZ_DIALOG_TEST_MAIN(mz::DigitClassDialogTest)
#include "digit_class_dialog_test.moc"
