/*
 * Shows how the start of a novel reads in one encoding and lets the user confirm or refuse it. The
 * constructor builds the widgets and then starts a worker, which reads the file and posts the
 * result to the window thread, where ShowPreview fills the text box. Only a readable preview
 * enables the OK button.
 */
#include "app/novel/encoding_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/novel/encoding_texts.h"
#include "app/shell/qt_text.h"
#include "core/files/paths.h"

namespace mz {

namespace texts = encoding_texts;

EncodingDialog::EncodingDialog(const Gbk& path, EncodingChoice choice, QWidget* parent)
    : QDialog(parent), choice_(choice) {
  setObjectName(QStringLiteral("EncodingDialog"));
  setWindowTitle(U(texts::kDialogCaption));
  setModal(true);
  heading_ = new QLabel(U(texts::kReading), this);
  heading_->setObjectName(QStringLiteral("标签_编码"));
  heading_->setTextFormat(Qt::PlainText);
  heading_->setWordWrap(true);
  lines_ = new QPlainTextEdit(this);
  lines_->setObjectName(QStringLiteral("编辑框_开头"));
  lines_->setReadOnly(true);
  lines_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  auto* hint = new QLabel(U(texts::kApplyHint), this);
  hint->setWordWrap(true);
  ok_ = new QPushButton(U(texts::kOk), this);
  ok_->setObjectName(QStringLiteral("按钮_确定"));
  ok_->setEnabled(false);
  ok_->setDefault(true);
  auto* cancel = new QPushButton(U(texts::kCancel), this);
  cancel->setObjectName(QStringLiteral("按钮_取消"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading_);
  layout->addWidget(lines_, 1);
  layout->addWidget(hint);
  layout->addLayout(buttons);
  resize(520, 420);

  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // The lines arrive on the window thread; none arrives once the dialog is gone, which waits for
  // the read.
  reader_ = std::jthread([this, fsPath = FsPath(path), choice] {
    EncodingPreview preview = PreviewNovelFile(fsPath, choice, kPreviewLines);
    QString failure;
    if (!preview.readable) {
      // The message is made from the result of ReadNovelFile, not from the preview, so a file that
      // failed is read a second time, still on the worker.
      failure = QString::fromStdString(UnreadableNovelMessage(ReadNovelFile(fsPath, choice)));
    }
    // Widgets may be touched only on the window thread, so the worker queues the call and gives it
    // its own preview and message.
    QMetaObject::invokeMethod(
        this, [this, preview = std::move(preview), failure] { ShowPreview(preview, failure); },
        Qt::QueuedConnection);
  });
}

// reader_ is the last member and so the first destroyed: it joins the worker while the other
// members still exist. The worker takes no stop token, so closing early waits until the read has
// ended.
EncodingDialog::~EncodingDialog() = default;

bool EncodingDialog::Ask(const Gbk& path, EncodingChoice choice, QWidget* parent) {
  EncodingDialog dialog(path, choice, parent);
  return dialog.exec() == QDialog::Accepted;
}

// A failure counts as shown too. The signal goes out last on both paths, when the widgets are
// already up to date.
void EncodingDialog::ShowPreview(const EncodingPreview& preview, const QString& failure) {
  shown_ = true;
  if (!preview.readable) {
    heading_->setText(failure);
    lines_->clear();
    ok_->setEnabled(false);
    emit previewArrived();
    return;
  }
  const std::string_view encoding = TextEncodingName(preview.encoding);
  const QString name = QString::fromUtf8(encoding.data(), static_cast<qsizetype>(encoding.size()));
  heading_->setText(
      U(choice_ == EncodingChoice::Auto ? texts::kPreviewAuto : texts::kPreviewIn).arg(name));
  lines_->setPlainText(FromGbk(preview.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  ok_->setEnabled(true);
  emit previewArrived();
}

}  // namespace mz
