// LoadingWindow and the compiled-in pictures.

#include "app/novel/loading_window.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "app/shell/app_icons.h"
#include "dialog_test_support.h"

namespace mz {

using test::Child;

class LoadingWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { home_ = std::make_unique<test::DialogTestHome>(); }
  void cleanup() { home_.reset(); }

  // Nothing here waits or runs the event loop after ShowNow, so the window must already be exposed
  // when that call returns. A caller can then start blocking work at once with the picture on
  // screen.
  void showNowPaintsThePictureAndTheLabel() {
    LoadingWindow loading(false);
    loading.ShowNow();
    QVERIFY(loading.isVisible());
    QVERIFY(loading.windowHandle()->isExposed());
    QCOMPARE(Child<QLabel>(&loading, "标签1")->text(),
             QString::fromUtf8("请稍等，数据载入中。。。"));
    QVERIFY(!Child<QLabel>(&loading, "图片框1")->pixmap().isNull());
    loading.close();
    QVERIFY(!loading.isVisible());
  }

  // Escape follows the title buttons: without them it leaves the window open, in debug mode it
  // closes it. OfferCancel is not called here, since it gives Escape another meaning.
  void titleButtonsOnlyInDebugMode() {
    LoadingWindow plain(false);
    QVERIFY(!(plain.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(plain.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(plain.windowFlags() & Qt::WindowTitleHint);
    plain.ShowNow();
    QTest::keyClick(&plain, Qt::Key_Escape);
    QVERIFY(plain.isVisible());  // the user cannot close it

    LoadingWindow debug(true);
    QVERIFY(debug.windowFlags() & Qt::WindowCloseButtonHint);
    debug.ShowNow();
    QTest::keyClick(&debug, Qt::Key_Escape);
    QVERIFY(!debug.isVisible());
  }

  void cancelIsAskedOnceAndTheWindowStays_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("debug");
    for (const char* how : {"button", "escape"}) {
      QTest::newRow(how) << QString::fromLatin1(how) << false;
      // The joined string dies at the end of the statement; newRow keeps its own copy of the name.
      QTest::newRow((std::string(how) + " in debug mode").c_str())
          << QString::fromLatin1(how) << true;
    }
  }

  // The button "取消" below the label; a click and Escape each ask once for the work to be given
  // up, also where the title bar has its buttons, and the window stays until the program closes
  // it.
  void cancelIsAskedOnceAndTheWindowStays() {
    QFETCH(QString, how);
    QFETCH(bool, debug);
    LoadingWindow loading(debug);
    // The button does not exist until OfferCancel is called, so a window whose work cannot be
    // given up shows none.
    QVERIFY(loading.findChild<QPushButton*>() == nullptr);
    loading.OfferCancel();
    QSignalSpy cancelled(&loading, &LoadingWindow::cancelRequested);
    loading.ShowNow();
    auto* button = Child<QPushButton>(&loading, "按钮_取消");
    QCOMPARE(button->text(), QString::fromUtf8("取消"));
    QVERIFY(button->isVisible());
    // QRect::bottom() is the last row inside the label: one at y 0 with height 20 gives 19, so the
    // button's top may be 19 or more.
    QVERIFY(button->geometry().top() >= Child<QLabel>(&loading, "标签1")->geometry().bottom());
    QVERIFY(loading.rect().contains(button->geometry()));
    // The first attempt sends the signal and disables the button. Qt ignores a click on a disabled
    // button, but Escape goes to the window, which has to hold back the second request itself.
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (how == u"button") {
        QTest::mouseClick(button, Qt::LeftButton);
      } else {
        QTest::keyClick(&loading, Qt::Key_Escape);
      }
    }
    QCOMPARE(cancelled.count(), 1);
    QVERIFY(!button->isEnabled());
    QVERIFY(loading.isVisible());
    loading.close();
    QVERIFY(!loading.isVisible());
  }

  void everyPictureIsCompiledIn() {
    for (int n = 0; n < icons::kTreeIcons; ++n) {
      // A picture missing from the resources loads as a null image of size 0 x 0, so comparing
      // sizes catches that too.
      QCOMPARE(QImage(icons::TreeIconPath(n)).size(), QSize(16, 15));
      QVERIFY(!icons::TreeIcon(n).isNull());
    }
    for (int n = 0; n < icons::kToolbarPictures; ++n) {
      QCOMPARE(QImage(icons::ToolbarPicturePath(n)).size(), QSize(16, 16));
      QVERIFY(!icons::ToolbarPicture(n).isNull());
    }
    // An index outside the set gives a null icon. The loop above needs a picture for each index
    // below kTreeIcons, so raising that count past 6 breaks this line.
    QVERIFY(icons::TreeIcon(6).isNull());
    QVERIFY(icons::ToolbarPicture(-1).isNull());
    const QList<QSize> sizes = icons::ProgramIcon().availableSizes();
    // Other sizes may be present; these three must be.
    for (int size : {16, 32, 48}) QVERIFY(sizes.contains(QSize(size, size)));
    QCOMPARE(icons::LoadingPicture().size(), QSize(48, 48));
  }

 private:
  std::unique_ptr<test::DialogTestHome> home_;
};

}  // namespace mz

MZ_DIALOG_TEST_MAIN(mz::LoadingWindowTest)
#include "loading_window_test.moc"
