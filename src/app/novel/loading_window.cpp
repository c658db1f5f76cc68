#include "app/novel/loading_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QWindow>

#include "app/shell/app_icons.h"
#include "app/shell/dialog_parts.h"

namespace mz {

namespace {
constexpr int kWidth = 260;
constexpr int kHeight = 80;
constexpr int kExposeWaitMs = 500;
}  // namespace

LoadingWindow::LoadingWindow(bool titleButtons, QWidget* parent)
    : QDialog(parent), titleButtons_(titleButtons) {
  setObjectName(QStringLiteral("LoadingWindow"));
  setWindowTitle(QStringLiteral("LOADING"));
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (titleButtons) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
  }
  setWindowFlags(flags);
  setFont(dialog_parts::DesignFont());
  setFixedSize(kWidth, kHeight);

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("图片框1"));
  picture->setPixmap(icons::LoadingPicture());
  picture->setGeometry(16, 16, 48, 48);
  auto* label = new QLabel(QStringLiteral("请稍等，数据载入中。。。"), this);
  label->setObjectName(QStringLiteral("标签1"));
  label->setGeometry(76, 28, 176, 24);
}

void LoadingWindow::ShowNow() {
  show();
  raise();
  const QDeadlineTimer deadline(kExposeWaitMs);
  while (!(windowHandle() && windowHandle()->isExposed()) && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
  }
  repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LoadingWindow::closeEvent(QCloseEvent* event) {
  // The program closes the window with close(); only a spontaneous close comes from the user.
  if (event->spontaneous() && !titleButtons_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void LoadingWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && !titleButtons_) return;
  QDialog::keyPressEvent(event);
}

}  // namespace mz
