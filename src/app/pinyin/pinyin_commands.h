#pragma once
// PinyinCommands: the pinyin of a text in PinyinPopup, from the reading view's selection or from
// PinyinInputWindow, and the expression help window.
//
// Owns: the popup on screen (one at a time: a new one replaces it) and the actions
// "汉字拼音标注及发声" (View menu), "关于表达式" (Help menu), "拼音标注及发音" (context menu) and
// "注音及发声" (tool bar).
// Given: the prompts port, the reading view (the selection), the popup's voice, the program
// configuration (the voice's name), the hand-over record (the text handed to the popup,
// NovelInfo.pinyinText), the start mode (debug: the popup shows a fixed sentence), the settings
// openers (the input window's "语音设置" opens the voice page) and the window the popups belong
// to.

#include <QObject>
#include <QPointer>

#include "app/pinyin/pinyin_popup.h"
#include "core/text/gbk.h"

class QAction;
class QWidget;

namespace mz {

class PageView;
class ProgramConfig;
class SettingsOpeners;
class UserPrompt;
struct NovelInfo;

namespace platform {
class SpeechEngine;
}

class PinyinCommands : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    QAction* inputWindow;     // "汉字拼音标注及发声"
    QAction* regexHelp;       // "关于表达式"
    QAction* annotate;        // "拼音标注及发音": acts on the selection
    QAction* annotateButton;  // tool bar "注音及发声": acts on the selection
  };
  struct Given {
    UserPrompt& prompt;
    PageView& view;
    platform::SpeechEngine& voice;
    const ProgramConfig& config;
    NovelInfo& info;
    const bool& debugMode;
    SettingsOpeners& settings;
    QWidget& window;
  };

  PinyinCommands(const Given& given, QObject* parent);
  [[nodiscard]] const Actions& actions() const { return actions_; }

  // "拼音标注及发音": the selection in PinyinPopup, or "该功能使用前请先选中待操作内容！".
  void AnnotateSelection();
  // "注音及发声": the selection without surrounding spaces in PinyinPopup, or
  // "未选中任何文本内容！".
  void AnnotateTrimmedSelection();
  // "汉字拼音标注及发声": PinyinInputWindow, then PinyinPopup with its text.
  void OpenPinyinInputWindow();
  // PinyinPopup with NovelInfo.pinyinText, in place of the popup on screen.
  void OpenPopup();
  // "关于表达式": RegexHelpWindow.
  void OpenRegexHelpWindow();

  // The popup open now, nullptr when none.
  [[nodiscard]] PinyinPopup* popup() const { return popup_; }

 private:
  // `text` in PinyinPopup; `nothingSelected` (UTF-8) with the hint's title when it is empty.
  void Annotate(const Gbk& text, const char* nothingSelected);

  Given given_;
  Actions actions_{};
  QPointer<PinyinPopup> popup_;
};

}  // namespace mz
