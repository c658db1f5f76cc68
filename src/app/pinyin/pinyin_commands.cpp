/*
 * Brings a text to the pinyin popup from one of two sources: the reading view's selection or the
 * input window. Every path first puts the text into info.pinyinText and then calls OpenPopup,
 * which reads it from there, so that order must be kept. The constructor creates the actions and
 * connects each to its method.
 */
#include "app/pinyin/pinyin_commands.h"

#include <QAction>

#include "app/display/page_view.h"
#include "app/pinyin/pinyin_input_window.h"
#include "app/pinyin/pinyin_popup.h"
#include "app/pinyin/regex_help_window.h"
#include "app/settings/settings_openers.h"
#include "app/shell/actions.h"
#include "app/shell/app_icons.h"
#include "app/shell/app_state.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/user_prompt.h"

namespace mz {

PinyinCommands::PinyinCommands(const Given& given, QObject* parent)
    : QObject(parent), given_(given) {
  actions_.inputWindow = MakeAction(this, "汉字拼音标注及发声");
  connect(actions_.inputWindow, &QAction::triggered, this, &PinyinCommands::OpenPinyinInputWindow);
  actions_.regexHelp = MakeAction(this, "关于表达式");
  connect(actions_.regexHelp, &QAction::triggered, this, &PinyinCommands::OpenRegexHelpWindow);
  actions_.annotate = MakeAction(this, "拼音标注及发音");
  connect(actions_.annotate, &QAction::triggered, this, &PinyinCommands::AnnotateSelection);
  actions_.annotateButton = MakeButton(this, "注音及发声", icons::kPicturePinyin);
  connect(actions_.annotateButton, &QAction::triggered, this,
          &PinyinCommands::AnnotateTrimmedSelection);
}

void PinyinCommands::AnnotateSelection() {
  Annotate(given_.view.SelectionText(), shell_texts::kSelectFirst);
}

void PinyinCommands::AnnotateTrimmedSelection() {
  // Trimming comes before the empty check, so a selection of nothing but spaces gets the hint
  // here, whereas AnnotateSelection passes it on to the popup.
  Annotate(Trim(given_.view.SelectionText()), shell_texts::kNothingSelected);
}

void PinyinCommands::Annotate(const Gbk& text, const char* nothingSelected) {
  if (text.empty()) {
    given_.prompt.Ask(U(nothingSelected), U(shell_texts::kTitleHint), prompt::kInfo);
    return;
  }
  given_.info.pinyinText = text;
  OpenPopup();
}

void PinyinCommands::OpenPinyinInputWindow() {
  const auto voiceSettings = [this] { given_.settings.Open(SettingsWindow::kVoice); };
  // Cancelling yields nullopt, which leaves both the stored text and a popup already on screen as
  // they were.
  if (std::optional<Gbk> text = PinyinInputWindow::Ask(voiceSettings, &given_.window)) {
    given_.info.pinyinText = std::move(*text);
    OpenPopup();
  }
}

void PinyinCommands::OpenPopup() {
  // One popup at a time: a new annotation replaces the one on screen.
  if (popup_) popup_->close();
  const PinyinPopup::Context context{given_.prompt, given_.voice, given_.config, given_.debugMode};
  popup_ = PinyinPopup::Open(given_.info.pinyinText, context, &given_.window);
}

void PinyinCommands::OpenRegexHelpWindow() { RegexHelpWindow::Show(&given_.window); }

}  // namespace mz
