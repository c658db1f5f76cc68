// MiniColorPicker: the window, the boxes refreshing each other as the user types, the squares,
// the sliders, the system colour dialog, and what confirm and cancel give back.

#include "app/settings/mini_color_picker.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include "dialog_test_support.h"

namespace mz {

using test::Child;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Replaces the box's text by typing, then ends the edit with Enter (or by moving the focus away).
void Type(QLineEdit* box, const QString& text, bool enter) {
  // The box needs the focus before typing: without it, moving the focus to the preview further
  // down would not be a loss of focus and would not end the edit.
  box->setFocus();
  // With the old text selected, the first key replaces it instead of adding to it.
  box->selectAll();
  QTest::keyClicks(box, text);
  if (enter) {
    QTest::keyClick(box, Qt::Key_Return);
  } else {
    box->window()->findChild<QWidget*>(QStringLiteral("颜色预览框"))->setFocus();
  }
}

}  // namespace

// Drives the picker as a user would, by keys and clicks on child widgets looked up by object name,
// so renaming a widget breaks these tests. Qt Test runs the private slots, and each picker is
// local to its slot, so no state passes between them. Colours are plain integers with red in the
// lowest byte: 225 + 238 * 256 + 253 * 65536 = 16641761, written #E1EEFD in the web box.
class MiniColorPickerTest : public QObject {
  Q_OBJECT

 private slots:
  void windowAndStart() {
    // An empty optional keeps that square's default colour; only the third square is replaced
    // here.
    MiniColorPicker picker(16641761, {std::nullopt, std::nullopt, 16641761});
    QCOMPARE(picker.windowTitle(), U("迷你颜色选择器"));
    QVERIFY(picker.isModal());
    QVERIFY(picker.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(picker.size(), QSize(288, 184));
    QCOMPARE(Child<QWidget>(&picker, "外形框1")->geometry(), QRect(0, 0, 288, 184));
    QCOMPARE(Child<QWidget>(&picker, "颜色预览框")->size(), QSize(109, 86));
    for (int i = 1; i <= 5; ++i) {
      QCOMPARE(
          Child<QWidget>(&picker, QStringLiteral("颜色直选%1").arg(i).toUtf8().constData())->size(),
          QSize(14, 14));
    }
    QCOMPARE(Child<QLabel>(&picker, "标签6")->text(), U("迷你颜色选择器"));
    QCOMPARE(Child<QLabel>(&picker, "确定按钮")->text(), U("确认"));
    QCOMPARE(Child<QLabel>(&picker, "取消按钮")->text(), U("取消"));
    QCOMPARE(Child<QLineEdit>(&picker, "编辑框_颜色数")->text(), U("16641761"));
    QCOMPARE(Child<QLineEdit>(&picker, "编辑框_网页颜色")->text(), U("#E1EEFD"));
    QCOMPARE(Channels(picker), U("225 238 253 / 225 238 253"));
    QCOMPARE(picker.previewColor(), 16641761);
    // The squares: the defaults, the third one given.
    QVERIFY(Child<QWidget>(&picker, "颜色直选1")->styleSheet().contains(U("#ff0000")));
    // The style sheets spell colours in lower case, while the web box shows upper case.
    QVERIFY(Child<QWidget>(&picker, "颜色直选3")->styleSheet().contains(U("#e1eefd")));
    QVERIFY(Child<QWidget>(&picker, "颜色直选5")->styleSheet().contains(U("#ffffff")));
  }

  void opensWithItsTopRightCornerAtThePointer() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCursor::setPos(screen.left() + 600, screen.top() + 200);
    // The pointer may arrive late, and the picker's position is compared straight after
    // construction, so the move has to be complete before the picker is built.
    QTRY_COMPARE(QCursor::pos(), QPoint(screen.left() + 600, screen.top() + 200));
    MiniColorPicker picker(0, {});
    QCOMPARE(picker.pos(), QPoint(screen.left() + 600 - 288, screen.top() + 200));
    // Both edges are too close here: 10 - 288 would put the left side off the screen, and 184
    // pixels do not fit below the pointer. The expected corner is then 50 from the left, with the
    // window ending 30 above the bottom.
    QCursor::setPos(screen.left() + 10, screen.bottom() - 10);
    QTRY_COMPARE(QCursor::pos(), QPoint(screen.left() + 10, screen.bottom() - 10));
    MiniColorPicker low(0, {});
    QCOMPARE(low.pos(), QPoint(screen.left() + 50, screen.top() + screen.height() - 184 - 30));
  }

  void boxesRefreshEachOther() {
    MiniColorPicker picker(0, {});
    picker.show();
    // Focus changes reach the boxes only in an active window, and the edits ended by leaving a box
    // depend on them.
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    auto* number = Child<QLineEdit>(&picker, "编辑框_颜色数");
    auto* web = Child<QLineEdit>(&picker, "编辑框_网页颜色");

    Type(Child<QLineEdit>(&picker, "编辑框_红"), QStringLiteral("5"), true);
    QCOMPARE(number->text(), U("5"));
    QCOMPARE(web->text(), U("#050000"));
    QCOMPARE(Channels(picker), U("5 0 0 / 5 0 0"));

    // 300 is cut to 255 when the focus leaves the box. Red is still 5 from the step before, so the
    // number becomes 5 + 255 * 256 = 65285.
    Type(Child<QLineEdit>(&picker, "编辑框_绿"), QStringLiteral("300"), false);
    QCOMPARE(Child<QLineEdit>(&picker, "编辑框_绿")->text(), U("255"));
    QCOMPARE(number->text(), U("65285"));

    // Too large for three bytes, so it is cut to 16777215, which is white.
    Type(number, QStringLiteral("99999999"), true);
    QCOMPARE(number->text(), U("16777215"));
    QCOMPARE(web->text(), U("#FFFFFF"));
    QCOMPARE(picker.previewColor(), 16777215);
    QVERIFY(Child<QWidget>(&picker, "颜色预览框")->styleSheet().contains(U("#ffffff")));

    // Red comes first in the web form but is the low byte of the number: 255 + 128 * 256 + 0 =
    // 33023.
    Type(web, QStringLiteral("#FF8000"), true);
    QCOMPARE(number->text(), U("33023"));
    QCOMPARE(Channels(picker), U("255 128 0 / 255 128 0"));
    Type(web, QStringLiteral("#FFF"), true);  // not a web colour: kept as typed, nothing else moves
    QCOMPARE(web->text(), U("#FFF"));
    QCOMPARE(number->text(), U("33023"));

    // A slider moved by the user.
    auto* blue = Child<QSlider>(&picker, "滑块条_蓝");
    blue->setFocus();
    // End moves a slider to its maximum, so only blue changes, from 0 to 255.
    QTest::keyClick(blue, Qt::Key_End);
    QCOMPARE(Child<QLineEdit>(&picker, "编辑框_蓝")->text(), U("255"));
    QCOMPARE(number->text(), QString::number(33023 + 255 * 65536));

    // A square copies exactly its colour.
    QTest::mouseClick(Child<QWidget>(&picker, "颜色直选2"), Qt::LeftButton);
    QCOMPARE(number->text(), U("65280"));
    QCOMPARE(web->text(), U("#00FF00"));
  }

  void theChannelBoxesTakeThreeDigitsOnly() {
    MiniColorPicker picker(0, {});
    auto* red = Child<QLineEdit>(&picker, "编辑框_红");
    red->selectAll();
    // The letter is refused, 1, 2 and 3 fill the box, and the 4 finds no room.
    QTest::keyClicks(red, QStringLiteral("12a34"));
    QCOMPARE(red->text(), U("123"));
    QCOMPARE(Child<QSlider>(&picker, "滑块条_红")->value(), 123);  // the slider follows typing
  }

  void confirmGivesThePreviewCancelAndEscapeTheInitialColour() {
    // Run() blocks until the picker closes, so the clicks are queued beforehand and play inside
    // its event loop. Each act must close the picker or Run() never returns. Square 1 first sets
    // the preview to 255, which makes a confirmed result differ from the initial colour.
    const auto run = [](const std::function<void(MiniColorPicker*)>& act) {
      MiniColorPicker picker(16641761, {});
      QTimer::singleShot(0, &picker, [&picker, act] {
        QTest::mouseClick(Child<QWidget>(&picker, "颜色直选1"), Qt::LeftButton);
        act(&picker);
      });
      return picker.Run();
    };
    QCOMPARE(run([](MiniColorPicker* p) {
               QTest::mouseClick(Child<QLabel>(p, "确定按钮"), Qt::LeftButton);
             }),
             255);
    QCOMPARE(run([](MiniColorPicker* p) {
               QTest::mouseClick(Child<QLabel>(p, "取消按钮"), Qt::LeftButton);
             }),
             16641761);
    QCOMPARE(run([](MiniColorPicker* p) { QTest::keyClick(p, Qt::Key_Escape); }), 16641761);
  }

  // "确认" ends an edit the user has not ended with Enter or by leaving the box.
  void confirmTakesABoxTypedIntoWithoutEnter_data() {
    // Column names and types must match the QFETCH lines of the test function below.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("chosen");
    QTest::newRow("red") << U("编辑框_红") << U("5") << 0 << 5;
    // The cut applies on confirm too: 255 * 256 = 65280.
    QTest::newRow("green, cut to 255") << U("编辑框_绿") << U("300") << 0 << 65280;
    QTest::newRow("number") << U("编辑框_颜色数") << U("255") << 16641761 << 255;
    QTest::newRow("web") << U("编辑框_网页颜色") << U("#FF8000") << 0 << 33023;
    // Text that is no web colour does not stop the confirm; the initial colour is given back.
    QTest::newRow("no web colour") << U("编辑框_网页颜色") << U("#FFF") << 16641761 << 16641761;
  }
  void confirmTakesABoxTypedIntoWithoutEnter() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, initial);
    QFETCH(int, chosen);
    MiniColorPicker picker(initial, {});
    // Shown without Run(), so the test keeps control and can read result() and color() after the
    // picker has closed.
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    auto* edit = picker.findChild<QLineEdit*>(box);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QTest::mouseClick(Child<QLabel>(&picker, "确定按钮"), Qt::LeftButton);
    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(picker.color(), chosen);
  }

  // Return in a box with a typed edit ends the edit; anywhere else it confirms.
  void returnConfirmsAsConfirmDoes() {
    {
      // The inner block destroys this picker before the second one is shown.
      MiniColorPicker picker(16641761, {});
      picker.show();
      QVERIFY(QTest::qWaitForWindowActive(&picker));
      QTest::mouseClick(Child<QWidget>(&picker, "颜色直选1"), Qt::LeftButton);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the preview has the focus
      QVERIFY(!picker.isVisible());
      QCOMPARE(picker.color(), 255);
    }
    MiniColorPicker picker(0, {});
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    auto* number = Child<QLineEdit>(&picker, "编辑框_颜色数");
    // This Return only ends the typed edit, so the window stays open and the web box is refreshed.
    Type(number, QStringLiteral("65280"), true);
    QVERIFY(picker.isVisible());
    QCOMPARE(Child<QLineEdit>(&picker, "编辑框_网页颜色")->text(), U("#00FF00"));
    // The edit has already ended, so the keypad's Enter in the same box now confirms.
    QTest::keyClick(number, Qt::Key_Enter);
    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.color(), 65280);
  }

  void thePreviewOpensTheSystemColourDialog() {
    MiniColorPicker picker(255, {});
    picker.show();
    QColor initial;
    // The click on the preview does not return while the dialog is open, so the answer must be
    // scheduled before it.
    QTimer::singleShot(50, &picker, [&initial] {
      auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      initial = dialog->currentColor();
      dialog->setCurrentColor(QColor(0x10, 0x20, 0x30));
      dialog->accept();
    });
    QTest::mouseClick(Child<QWidget>(&picker, "颜色预览框"), Qt::LeftButton);
    // 255 has only its low byte set, so the dialog has to start on pure red.
    QCOMPARE(initial, QColor(255, 0, 0));
    QCOMPARE(Child<QLineEdit>(&picker, "编辑框_颜色数")->text(),
             QString::number(0x10 + 0x20 * 256 + 0x30 * 65536));
    // Cancelled, it leaves the colour as it was.
    QTimer::singleShot(50, &picker, [] {
      if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
    });
    QTest::mouseClick(Child<QWidget>(&picker, "颜色预览框"), Qt::LeftButton);
    QCOMPARE(Child<QLineEdit>(&picker, "编辑框_网页颜色")->text(), U("#102030"));
  }

 private:
  // The three sliders, then the three boxes.
  static QString Channels(const MiniColorPicker& picker) {
    // Gives, for example, "225 238 253 / 225 238 253"; the two halves differ when a slider and its
    // box disagree.
    QStringList parts;
    for (const char* name : {"滑块条_红", "滑块条_绿", "滑块条_蓝"})
      parts << QString::number(Child<QSlider>(&picker, name)->value());
    parts << QStringLiteral("/");
    for (const char* name : {"编辑框_红", "编辑框_绿", "编辑框_蓝"})
      parts << Child<QLineEdit>(&picker, name)->text();
    return parts.join(QLatin1Char(' '));
  }
};

}  // namespace mz

// Q_OBJECT is used in a .cpp here, so the generated moc code has to be included after the class.
MZ_DIALOG_TEST_MAIN(mz::MiniColorPickerTest)
#include "mini_color_picker_test.moc"
