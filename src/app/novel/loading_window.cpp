/*
 * Shows a small fixed-size notice while other work runs, and turns the user's wish to stop into
 * one signal. The cancel button's pointer doubles as state: while it is null there is nothing to
 * give up, and both the close and the key handler branch on it. Click, Escape and the user's close
 * meet in RequestCancel, which neither stops the work nor closes the window; that is left to the
 * receiver of the signal.
 */
#include "app/novel/loading_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

#include "app/shell/app_icons.h"
#include "app/shell/dialog_parts.h"

namespace mz {

namespace {
constexpr int kWidth = 260;
constexpr int kHeight = 80;
constexpr int kCancelRow = 36;  // the height the button "取消" adds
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
  // The native handle may not exist yet, so it is tested before isExposed(). User input stays
  // queued during this wait, and the deadline ends it after 500 ms.
  while (!(windowHandle() && windowHandle()->isExposed()) && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
  }
  // Paints at once instead of queuing an update, so the picture is there before the caller's work
  // begins.
  repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LoadingWindow::OfferCancel() {
  if (cancelButton_ != nullptr) return;
  setFixedSize(kWidth, kHeight + kCancelRow);
  cancelButton_ = new QPushButton(QStringLiteral("取消"), this);
  cancelButton_->setObjectName(QStringLiteral("按钮_取消"));
  // Centred: (260 - 80) / 2 = 90. The button starts at the old bottom edge, 80, and ends at 106 of
  // the new height 116.
  cancelButton_->setGeometry((kWidth - 80) / 2, kHeight, 80, 26);
  cancelButton_->show();
  connect(cancelButton_, &QPushButton::clicked, this, &LoadingWindow::RequestCancel);
}

void LoadingWindow::RequestCancel() {
  // The disabled button is the mark that the request was already sent. Escape and the close box do
  // not pass through the button, so they need this test. Callers make sure the button exists.
  if (!cancelButton_->isEnabled()) return;
  cancelButton_->setEnabled(false);
  emit cancelRequested();
}

void LoadingWindow::closeEvent(QCloseEvent* event) {
  // The program closes the window with close(); only a spontaneous close comes from the user. With
  // work to give up, the user's close asks for that, and the window goes when the work has ended.
  if (event->spontaneous() && (cancelButton_ != nullptr || !titleButtons_)) {
    if (cancelButton_ != nullptr) RequestCancel();
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void LoadingWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && cancelButton_ != nullptr) {
    RequestCancel();
    return;
  }
  // QDialog would answer Escape with reject() and hide the window while the work still runs.
  if (event->key() == Qt::Key_Escape && !titleButtons_) return;
  QDialog::keyPressEvent(event);
}

}  // namespace mz
