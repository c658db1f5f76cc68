#include "app/shell/user_prompt.h"

#include <QInputDialog>
#include <QMessageBox>

namespace mz {
namespace {
bool HasYesNo(int flags) { return (flags & 0x0F) == 4; }
// A box without a title of its own carries the program's name. (Not the application's display
// name: the desktop would then append it to every window's title, the main window's included.)
QString TitleOrProgramName(const QString& title) {
  return title.isEmpty() ? QString::fromUtf8("墨舟TXT小说阅读器") : title;
}
}  // namespace

int WidgetUserPrompt::Ask(const QString& text, const QString& title, int flags) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (flags & 0xF0) {
    case 16:
      icon = QMessageBox::Critical;
      break;
    case 32:
      icon = QMessageBox::Question;
      break;
    case 48:
      icon = QMessageBox::Warning;
      break;
    case 64:
      icon = QMessageBox::Information;
      break;
    default:
      break;
  }
  QMessageBox box(icon, TitleOrProgramName(title), text, QMessageBox::NoButton, parent_);
  // Messages quote paths and chapter titles: a "<b>" in them is text, never markup.
  box.setTextFormat(Qt::PlainText);
  if (HasYesNo(flags)) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes ? prompt::kAnswerYes : prompt::kAnswerNo;
  }
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
  return prompt::kAnswerOk;
}

std::optional<QString> WidgetUserPrompt::AskText(const QString& prompt, const QString& title,
                                                 const QString& initial) {
  bool ok = false;
  QString text = QInputDialog::getText(parent_, TitleOrProgramName(title), prompt,
                                       QLineEdit::Normal, initial, &ok);
  if (!ok) return std::nullopt;
  return text;
}

std::optional<QString> RecordingUserPrompt::AskText(const QString& prompt, const QString& title,
                                                    const QString& initial) {
  shown.push_back({prompt, title, 0});
  initialTexts.push_back(initial);
  if (textAnswers.empty()) return initial;
  const bool cancelled = !textAnswers.front().has_value();
  const QString text = cancelled ? QString() : *textAnswers.front();
  textAnswers.erase(textAnswers.begin());
  if (cancelled) return std::nullopt;
  return text;
}

int RecordingUserPrompt::Ask(const QString& text, const QString& title, int flags) {
  shown.push_back({text, title, flags});
  if (!answers.empty()) {
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  return HasYesNo(flags) ? prompt::kAnswerYes : prompt::kAnswerOk;
}

}  // namespace mz
