// LoadingWindow and the compiled-in pictures.

#include "app/novel/loading_window.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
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

  void everyPictureIsCompiledIn() {
    for (int n = 0; n < icons::kTreeIcons; ++n) {
      QCOMPARE(QImage(icons::TreeIconPath(n)).size(), QSize(16, 15));
      QVERIFY(!icons::TreeIcon(n).isNull());
    }
    for (int n = 0; n < icons::kToolbarPictures; ++n) {
      QCOMPARE(QImage(icons::ToolbarPicturePath(n)).size(), QSize(16, 16));
      QVERIFY(!icons::ToolbarPicture(n).isNull());
    }
    QVERIFY(icons::TreeIcon(6).isNull());
    QVERIFY(icons::ToolbarPicture(-1).isNull());
    const QList<QSize> sizes = icons::ProgramIcon().availableSizes();
    for (int size : {16, 32, 48}) QVERIFY(sizes.contains(QSize(size, size)));
    QCOMPARE(icons::LoadingPicture().size(), QSize(48, 48));
  }

 private:
  std::unique_ptr<test::DialogTestHome> home_;
};

}  // namespace mz

MZ_DIALOG_TEST_MAIN(mz::LoadingWindowTest)
#include "loading_window_test.moc"
