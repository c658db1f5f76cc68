#pragma once
// Which voice reads, and the voice tab of the settings window, over a SpeechEngine. The windows
// show what these return; the rules and texts are here.
//
// The voice: the stored "语音库名称" of Config.ini (section "程序") when the engine lists exactly
// that name (case counts), else the built-in voice kDefaultVoiceName (the engine's Mandarin voice),
// else the voice the engine had before, with the "找不到语音库" message. Voice names are UTF-8
// here; the setting is GBK.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/program_config.h"
#include "platform/speech/speech_engine.h"

namespace mz::platform {

// The volume and rate the reader reads with (SpeechEngine's scales).
inline constexpr int kPopupVolume = 100;
inline constexpr int kPopupRate = 2;

// The voice to select among `names` (the engine's list): `stored` (the UTF-8 "语音库名称") when
// listed, else kDefaultVoiceName when listed, else nullopt (keep the engine's voice).
[[nodiscard]] std::optional<std::string> ChooseVoice(const std::vector<std::string>& names,
                                                     std::string_view stored);

enum class PopupVoice {
  Ready,         // volume, rate and voice are set
  NoEngine,      // Initialise failed: NoEngineMessage, then no popup
  VoiceMissing,  // neither voice is installed: NoVoiceMessage, the popup still opens
};

// Prepares the popup's speech object: Initialise; then volume 100 and rate 2; then the voice as
// above. After NoEngine nothing but Initialise was called.
[[nodiscard]] PopupVoice PreparePopupVoice(SpeechEngine& voice, const ProgramConfig& config);

// The message boxes of PreparePopupVoice (both with flags 20, Yes / No with the error icon). Texts
// are UTF-8, lines joined by "\r\n".
// NoEngine: title "错误"; on Yes the engine's download page `engineAddress` opens.
[[nodiscard]] std::string NoEngineMessage(std::string_view engineAddress);
// VoiceMissing: title "找不到语音库"; on Yes NoVoiceDownloadAddress opens.
[[nodiscard]] std::string NoVoiceMessage();
[[nodiscard]] std::string NoVoiceDownloadAddress(std::string_view productSiteBase);

// What the voice tab shows after FillVoiceTab.
struct VoiceTab {
  std::vector<std::string> voiceNames;  // the engine's list (AppState.voiceNames)
  std::vector<std::string> items;       // the items of 列表框_语音库; none is selected
  bool controlsEnabled = true;  // 编辑框_语音库, 列表框_语音库, 按钮_语音库_阅读测试
  bool linkVisible = true;  // 超级链接框_语音库, hidden when the built-in voice exists
  std::string linkAddress;  // productSiteBase + "//CnSpeech.msi"
  std::string linkCaption;  // "点击这里下载 " + the built-in voice's name
};

// FillVoiceTab with the voice tab's speech object: without a usable engine the list stays empty
// (no message); an engine without voices disables the controls and lists "没有找到可用的语音库！".
[[nodiscard]] VoiceTab FillVoiceTab(SpeechEngine& voice, std::string_view productSiteBase);

// SelectTabVoice: the selected item becomes the tab's voice.
void SelectTabVoice(SpeechEngine& voice, std::string_view item);

// TestReading, one click of 按钮_语音库_阅读测试 whose caption is `caption`: "阅读测试" starts
// reading `text` and gives "开始阅读"; any other caption stops the reading and gives "阅读测试".
// Returns the button's new caption.
[[nodiscard]] std::string TestReading(SpeechEngine& voice, std::string_view caption,
                                      std::string_view text);

// SaveVoiceChoice: the selected item (nullopt: none) is stored as "语音库名称"; without a
// selection nothing is written and the result is ok.
[[nodiscard]] FileResult SaveVoiceChoice(const ProgramConfig& config,
                                         const std::optional<std::string>& selectedItem);

}  // namespace mz::platform
