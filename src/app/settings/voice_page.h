#pragma once
// Page 4 "语音库" of the settings window: the speech engine's voices, a box of text to try one
// with, and the download link shown when the built-in voice is missing. Selecting a voice selects
// it in the engine at once; OK stores the selected voice as "程序"/"语音库名称" (nothing without a
// selection). The rules live in platform/speech/voice_choice.h.

#include <string>

#include "app/settings/settings_page.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace mz {

namespace dialog_parts {
class DialogLink;
}

class VoicePage : public SettingsPage {
 public:
  using SettingsPage::SettingsPage;

  void Build(QGroupBox* group) override;
  void Load() override;
  bool Apply() override;  // false when the choice could not be written

 private:
  void Connect();

  std::string downloadAddress_;  // the download link's address

  QListWidget* list_ = nullptr;                   // 列表框_语音库
  QPlainTextEdit* text_ = nullptr;                // 编辑框_语音库
  QPushButton* test_ = nullptr;                   // 按钮_语音库_阅读测试
  dialog_parts::DialogLink* download_ = nullptr;  // 超级链接框_语音库
};

}  // namespace mz
