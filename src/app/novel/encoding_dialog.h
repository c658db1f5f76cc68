#pragma once
// EncodingDialog ("文字编码"): the first lines of a novel file read in a chosen encoding, for the
// user to see before the novel is read in it. The file is read on a thread of its own
// (PreviewNovelFile reads it whole), so the window never waits for it: the dialog says
// "正在读取……" until the lines are there, and "确定" waits for them. A file that cannot be read
// says why, in Chinese, with its path, and only "取消" is left.
//
//   if (EncodingDialog::Ask(path, EncodingChoice::Utf8, this)) read the novel in UTF-8;

#include <QDialog>
#include <thread>

#include "core/text/encoding.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace mz {

class EncodingDialog : public QDialog {
  Q_OBJECT

 public:
  // The number of lines shown.
  static constexpr int kPreviewLines = 30;

  // `path`: the novel's GBK path text.
  EncodingDialog(const Gbk& path, EncodingChoice choice, QWidget* parent = nullptr);
  ~EncodingDialog() override;  // waits for the read

  // True when the user chose "确定".
  static bool Ask(const Gbk& path, EncodingChoice choice, QWidget* parent);

  // The preview is on screen (or the reason it cannot be).
  [[nodiscard]] bool previewShown() const { return shown_; }

 signals:
  void previewArrived();

 private:
  void ShowPreview(const EncodingPreview& preview, const QString& failure);

  EncodingChoice choice_;
  QLabel* heading_ = nullptr;
  QPlainTextEdit* lines_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool shown_ = false;
  std::jthread reader_;
};

}  // namespace mz
