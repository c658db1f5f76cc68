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
  NoEngine,      // Initialise failed: the popup shows, and speaking says what is missing
  VoiceMissing,  // neither voice is installed: NoVoiceMessage, the popup still opens
};

// Prepares the popup's speech object: Initialise; then volume 100 and rate 2; then the voice as
// above. After NoEngine nothing but Initialise was called. Initialise asks only whether the engine
// is there, not whether sound can be played: a machine without a sound output gets Ready, and
// SpeakOrProblem says what is missing when a character is to be read.
[[nodiscard]] PopupVoice PreparePopupVoice(SpeechEngine& voice, const ProgramConfig& config);

// Speaking something (a popup cell, the voice tab's test, a sentence read aloud): when the engine
// can read it now, Speak(text) and nullopt; otherwise nothing is spoken and the problem comes back,
// for the window to show SpeechProblemMessage.
[[nodiscard]] std::optional<SpeechProblem> SpeakOrProblem(SpeechEngine& voice,
                                                          std::string_view text);

// The message of a speech problem (flags 16, the error icon with OK; UTF-8, lines joined by
// "\r\n"), naming what is missing:
//   NoEngine, title "错误": "语音朗读不可用：找不到语音引擎 eSpeak NG 或它的语音数据！\r\n
//     请安装 libespeak-ng1 和 espeak-ng-data 两个软件包（sudo apt install libespeak-ng1
//     espeak-ng-data）。"
//   NoSoundOutput, title "错误": "语音朗读不可用：没有可用的声音输出！\r\n请接上声音设备，
//     或者启动声音服务（PulseAudio 或 PipeWire）后再试。"
//   NoSpeechService, title "错误": "语音朗读不可用：无法连接语音服务 Speech Dispatcher！\r\n
//     请启动 speech-dispatcher，或者在“语音库”里选用 eSpeak NG 的语音。"
// None gives an empty text.
struct SpeechProblemText {
  std::string title;
  std::string text;
};
[[nodiscard]] SpeechProblemText SpeechProblemMessage(SpeechProblem problem);

// What SpeakCharacter hands to Speak for a popup cell whose caption is `caption` (UTF-8, reading
// "\r\n" character): the reading when the voice reads pinyin (so 行 of 银行 sounds háng, as the
// cell shows), else the character; nullopt for a caption that is not two lines. UTF-8.
[[nodiscard]] std::optional<std::string> CellSpeechText(SpeechEngine& voice,
                                                        std::string_view caption);

// True for the name of a voice that reads Chinese: it names Chinese, Mandarin or Cantonese, or
// carries a Chinese language tag such as "(zh)", "(cmn)" or "(zh-CN)".
[[nodiscard]] bool IsChineseVoice(std::string_view name);
// `names` in the order the voice tab lists them: the built-in voice first, then the other Chinese
// voices, then the rest; each group in the engine's order.
[[nodiscard]] std::vector<std::string> VoiceTabOrder(std::vector<std::string> names);

// The message box of PreparePopupVoice's VoiceMissing (flags 20, Yes / No with the error icon),
// UTF-8, lines joined by "\r\n": title "找不到语音库"; on Yes NoVoiceDownloadAddress opens.
[[nodiscard]] std::string NoVoiceMessage();
[[nodiscard]] std::string NoVoiceDownloadAddress(std::string_view productSiteBase);

// What the voice tab shows after FillVoiceTab.
struct VoiceTab {
  std::vector<std::string> voiceNames;  // the engine's list (AppState.voiceNames)
  // The items of 列表框_语音库, in VoiceTabOrder, none selected. Each is a voice's whole name,
  // never cut: the window shows it whole (a list wide enough, or a tooltip with the whole name).
  std::vector<std::string> items;
  bool controlsEnabled = true;  // 编辑框_语音库, 列表框_语音库, 按钮_语音库_阅读测试
  // 超级链接框_语音库: hidden on Linux. It offered a Windows installer (.msi) of the voice; here
  // the built-in voice comes with the engine's packages (see SpeechProblemMessage).
  bool linkVisible = false;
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
