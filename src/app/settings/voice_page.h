#pragma once
// Page 4 "语音库" of the settings window: the speech engines' voices (Chinese ones first, each
// name whole: the list scrolls sideways and an item's tooltip holds its name), a box of text to
// try one with, the speed of reading aloud, and the download link of the built-in voice (hidden on
// Linux, where the voice comes with the engine's packages). Selecting a voice selects it in the
// engine at once; the test reads at the speed shown. OK stores the selected voice as
// "程序"/"语音库名称" (nothing without a selection) and a changed speed as "程序"/"朗读语速";
// reading aloud takes both from its next sentence. The rules live in
// platform/speech/voice_choice.h.

#include <string>

#include "app/settings/settings_page.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSlider;

namespace mz {

namespace dialog_parts {
class DialogLink;
}

class VoicePage : public SettingsPage {
 public:
  using SettingsPage::SettingsPage;

  void Build(QGroupBox* group) override;
  void Load() override;
  bool Apply() override;  // false when a choice could not be written

 private:
  void Connect();
  void TestReading();
  void ShowRate(int rate);

  std::string downloadAddress_;  // the download link's address
  int storedRate_ = 0;           // "朗读语速" as loaded

  QListWidget* list_ = nullptr;                   // 列表框_语音库
  QPlainTextEdit* text_ = nullptr;                // 编辑框_语音库
  QPushButton* test_ = nullptr;                   // 按钮_语音库_阅读测试
  dialog_parts::DialogLink* download_ = nullptr;  // 超级链接框_语音库
  QSlider* rate_ = nullptr;                       // 滑块_语音库_语速
  QLabel* rateValue_ = nullptr;                   // 标签_语音库_语速值
};

}  // namespace mz
