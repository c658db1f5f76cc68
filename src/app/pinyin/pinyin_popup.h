#pragma once
// PinyinPopup ("汉字拼音标注及发音"): every character of a text in its own cell, its pinyin
// above it, up to 255 characters in rows of 15; a right click on a cell reads its character
// aloud. The cells, their geometry and the window's place come from core/pinyin/pinyin_popup.h;
// the voice is made ready by speech/popup_voice.h. The popup shows whether or not a speech engine
// or a sound output is there; reading a cell says what is missing.
//
//   PinyinPopup* popup = PinyinPopup::Open(info.pinyinText, context, this);
//   // nullptr: the popup closed before showing (no characters)

#include <QLabel>
#include <QWidget>
#include <vector>

#include "core/pinyin/pinyin_popup.h"
#include "core/text/gbk.h"

namespace mz {

class ProgramConfig;
class UserPrompt;

namespace platform {
class SpeechEngine;
}

class PinyinPopup : public QWidget {
  Q_OBJECT

 public:
  struct Context {
    UserPrompt& prompt;             // every message box
    platform::SpeechEngine& voice;  // the popup's voice (Voices::popup)
    const ProgramConfig& config;    // "语音库名称"
    bool debugMode = false;         // the debug menu is visible: a fixed test sentence is shown
  };

  // BuildPinyinPopup: makes the voice ready (ReadyPopupVoice, with its message when neither voice
  // is installed), then shows `text` (NovelInfo.pinyinText, GBK), which is replaced by its
  // full-width form. Returns the popup, shown and not modal, deleted when closed; nullptr when it
  // closed at once: no characters ("无内容"). More than 255 characters:
  // "程序限制最多显示255全角字符！" and the first 255.
  static PinyinPopup* Open(Gbk& text, const Context& context, QWidget* parent);

  // The cells in text order (copies of the hidden template label 标签1). A cell's text is its
  // reading, "\n", its character; its property "caption" holds the GBK caption (reading, "\r\n",
  // character).
  [[nodiscard]] const std::vector<QLabel*>& cells() const noexcept { return cells_; }
  // SpeakCharacter: `cell` is read aloud, its reading when the voice reads pinyin, else its
  // character (platform::CellSpeechText; a caption that does not split into reading and character
  // reads nothing). When the engine or the sound output is missing, the message says which.
  void SpeakCharacter(const QLabel* cell);

 private:
  PinyinPopup(UserPrompt& prompt, platform::SpeechEngine& voice, QWidget* parent);
  void BuildCells(const std::vector<PinyinCell>& cells);
  void Place(int cellCount);

  UserPrompt& prompt_;
  platform::SpeechEngine& voice_;
  QLabel* template_ = nullptr;  // 标签1
  std::vector<QLabel*> cells_;
};

}  // namespace mz
