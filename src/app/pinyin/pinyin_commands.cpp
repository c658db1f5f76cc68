// The main window's commands of pinyin and speech: the speech objects, annotating the selection,
// the input window, the popup and the expression help.

#include <QAction>
#include <QMenu>

#include "app/pinyin/pinyin_input_window.h"
#include "app/pinyin/pinyin_popup.h"
#include "app/pinyin/regex_help_window.h"
#include "app/shell/main_window.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "platform/speech/speech_service.h"

namespace mz {
namespace {

// The entry `caption` of `menu`, nullptr when it has none.
QAction* Entry(const QMenu* menu, const char* caption) {
  return menu->findChild<QAction*>(U(caption), Qt::FindDirectChildrenOnly);
}

}  // namespace

void MainWindow::InitPinyinAndSpeech() {
  state_.pinyinVoice = options_.pinyinVoice;
  if (state_.pinyinVoice == nullptr) {
    ownPinyinVoice_ = platform::CreateSpeechEngine();
    state_.pinyinVoice = ownPinyinVoice_.get();
  }
  state_.settingsVoice = options_.settingsVoice;
  if (state_.settingsVoice == nullptr) {
    ownSettingsVoice_ = platform::CreateSpeechEngine();
    state_.settingsVoice = ownSettingsVoice_.get();
  }

  connect(menus_.pinyin, &QAction::triggered, this, &MainWindow::AnnotateSelection);
  if (QAction* input = Entry(menus_.view, "汉字拼音标注及发声"))
    connect(input, &QAction::triggered, this, &MainWindow::OpenPinyinInputWindow);
  if (QAction* help = Entry(menus_.help, "关于表达式"))
    connect(help, &QAction::triggered, this, &MainWindow::OpenRegexHelpWindow);
}

void MainWindow::AnnotateSelection() {
  const Gbk text = GetSelectionText();
  if (text.empty()) {
    prompt_->Ask(U(shell_texts::kSelectFirst), U(shell_texts::kTitleHint), prompt::kInfo);
    return;
  }
  state_.novel.pinyinText = text;
  OpenPinyinPopup();
}

void MainWindow::OpenPinyinInputWindow() {
  const auto voiceSettings = [this] { OpenSettingsWindow(4); };
  if (std::optional<Gbk> text = PinyinInputWindow::Ask(voiceSettings, this)) {
    state_.novel.pinyinText = std::move(*text);
    OpenPinyinPopup();
  }
}

void MainWindow::OpenPinyinPopup() {
  // One popup at a time: a new annotation replaces the one on screen.
  if (pinyinPopup_) pinyinPopup_->close();
  const PinyinPopup::Context context{*prompt_, *state_.pinyinVoice, config_, debugMode_};
  pinyinPopup_ = PinyinPopup::Open(state_.novel.pinyinText, context, this);
}

PinyinPopup* MainWindow::pinyinPopup() const { return pinyinPopup_; }

void MainWindow::OpenRegexHelpWindow() { RegexHelpWindow::Show(this); }

}  // namespace mz
