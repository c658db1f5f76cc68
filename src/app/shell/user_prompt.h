#pragma once
// The one port through which every message box of the reader is shown, so that tests can answer
// the boxes and check their exact texts, flags and titles.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace mz {

// Message-box flags and answers as the reader's settings and messages know them.
namespace prompt {
inline constexpr int kError = 16;          // error icon, OK
inline constexpr int kQuestionYesNo = 36;  // question icon, Yes / No
inline constexpr int kInfo = 64;           // information icon, OK
inline constexpr int kInfoYesNo = 68;      // information icon, Yes / No
inline constexpr int kErrorYesNo = 20;     // error icon, Yes / No
inline constexpr int kAnswerOk = 0;
inline constexpr int kAnswerYes = 5;  // Yes is the only answer that acts
inline constexpr int kAnswerNo = 6;
}  // namespace prompt

class UserPrompt {
 public:
  virtual ~UserPrompt() = default;
  // Shows `text` with `title`; `flags` as above. Returns the answer (kAnswerYes, kAnswerNo or
  // kAnswerOk). Modal.
  virtual int Ask(const QString& text, const QString& title, int flags) = 0;
  // An input box: `prompt` above a line preset with `initial`. Returns the confirmed text, or
  // nullopt when the user cancels. Modal.
  virtual std::optional<QString> AskText(const QString& prompt, const QString& title,
                                         const QString& initial) = 0;
};

// Shows real message boxes over `parent`.
class WidgetUserPrompt : public UserPrompt {
 public:
  explicit WidgetUserPrompt(QWidget* parent) : parent_(parent) {}
  int Ask(const QString& text, const QString& title, int flags) override;
  std::optional<QString> AskText(const QString& prompt, const QString& title,
                                 const QString& initial) override;

 private:
  QWidget* parent_;
};

// Records every prompt and answers from a queue (Yes/OK by default); for tests.
class RecordingUserPrompt : public UserPrompt {
 public:
  struct Shown {
    QString text;
    QString title;
    int flags = 0;
  };
  int Ask(const QString& text, const QString& title, int flags) override;
  // Records the box as `shown` (text = prompt, flags 0, initial in `initialTexts`) and answers from
  // `textAnswers` (nullopt = cancel); when that is empty it confirms the initial text.
  std::optional<QString> AskText(const QString& prompt, const QString& title,
                                 const QString& initial) override;

  std::vector<Shown> shown;
  std::vector<int> answers;  // consumed front to back; when empty: Yes for Yes/No boxes, else OK
  std::vector<QString> initialTexts;
  std::vector<std::optional<QString>> textAnswers;
};

}  // namespace mz
