/*
 * Asks for the text to annotate in a small modal dialog whose box starts out with the clipboard's
 * text. Ask runs it on the stack and returns the box's contents as GBK on OK, or nullopt
 * otherwise.
 */
#include "app/pinyin/pinyin_input_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/shell/dialog_parts.h"
#include "app/shell/qt_text.h"
#include "core/pinyin/pinyin_texts.h"

namespace mz {

using dialog_parts::Place;

namespace {

namespace texts = pinyin_texts;

constexpr int kOuterWidth = 418;
constexpr int kOuterHeight = 114;

}  // namespace

PinyinInputWindow::PinyinInputWindow(std::function<void()> openVoiceSettings, QWidget* parent)
    : QDialog(parent), openVoiceSettings_(std::move(openVoiceSettings)) {
  setObjectName(QStringLiteral("PinyinInputWindow"));
  setWindowTitle(U(texts::kInputCaption));
  setModal(true);
  dialog_parts::SetDesignSize(this, kOuterWidth, kOuterHeight);

  Place(new QLabel(U(texts::kInputLabel), this), "标签1", 8, 8, 396, 16);
  edit_ = Place(new QLineEdit(this), "编辑框1", 8, 28, 396, 22);
  // The same limit cuts the clipboard text below, so the box starts within the bound that applies
  // to typing.
  dialog_parts::TypingLimit::Install(edit_, kMaxCharacters, false, false);
  auto* voiceSettings =
      Place(new QPushButton(U(texts::kInputVoiceSettings), this), "按钮3", 8, 60, 80, 24);
  auto* clear = Place(new QPushButton(U(texts::kInputClear), this), "按钮1", 236, 60, 80, 24);
  auto* ok = Place(new QPushButton(U(texts::kInputOk), this), "按钮2", 324, 60, 80, 24);
  // Enter in the edit box therefore confirms the text.
  ok->setDefault(true);

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(clear, &QPushButton::clicked, edit_, &QLineEdit::clear);
  connect(voiceSettings, &QPushButton::clicked, this, [this] {
    // Calling an empty std::function would throw, so without a callback the button does nothing.
    if (openVoiceSettings_) openVoiceSettings_();
  });

  // The clipboard's text, cut to what the box holds.
  edit_->setText(QGuiApplication::clipboard()->text().left(kMaxCharacters));
}

std::optional<Gbk> PinyinInputWindow::Ask(std::function<void()> openVoiceSettings,
                                          QWidget* parent) {
  PinyinInputWindow window(std::move(openVoiceSettings), parent);
  // Escape and the title bar's close button end the dialog as rejected too, so they count as
  // cancelling.
  if (window.exec() != QDialog::Accepted) return std::nullopt;
  return ToGbk(window.edit_->text());
}

}  // namespace mz
