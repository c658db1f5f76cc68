#include "platform/speech/voice_choice.h"

#include <algorithm>

#include "core/pinyin/pinyin_texts.h"
#include "core/text/encoding.h"

namespace mz::platform {
namespace {

namespace texts = pinyin_texts;

bool Lists(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::optional<std::string> ChooseVoice(const std::vector<std::string>& names,
                                       std::string_view stored) {
  for (const std::string_view wanted : {stored, std::string_view(kDefaultVoiceName)}) {
    if (Lists(names, wanted)) return std::string(wanted);
  }
  return std::nullopt;
}

PopupVoice PreparePopupVoice(SpeechEngine& voice, const ProgramConfig& config) {
  if (!voice.Initialise()) return PopupVoice::NoEngine;
  voice.SetVolume(kPopupVolume);
  voice.SetRate(kPopupRate);
  const std::optional<std::string> chosen =
      ChooseVoice(voice.VoiceNames(), GbkToUtf8(config.VoiceName()));
  if (!chosen) return PopupVoice::VoiceMissing;
  voice.SelectVoice(*chosen);
  return PopupVoice::Ready;
}

std::string NoEngineMessage(std::string_view engineAddress) {
  return std::string(texts::kNoEngineLine1) + "\r\n" + texts::kNoEngineLine2 +
         std::string(engineAddress) + texts::kNoEngineAddressEnd + "\r\n" + texts::kNoEngineLine3 +
         "\r\n\r\n" + texts::kNoEngineQuestion;
}

std::string NoVoiceMessage() {
  return std::string(texts::kNoVoiceLine1) + "\r\n" + texts::kNoVoiceLine2Start +
         kDefaultVoiceName + texts::kNoVoiceLine2End + "\r\n" + texts::kNoVoiceQuestion;
}

std::string NoVoiceDownloadAddress(std::string_view productSiteBase) {
  return std::string(productSiteBase) + texts::kVoiceDownloadPath;
}

VoiceTab FillVoiceTab(SpeechEngine& voice, std::string_view productSiteBase) {
  VoiceTab tab;
  tab.linkAddress = std::string(productSiteBase) + texts::kVoiceLinkPath;
  tab.linkCaption = std::string(texts::kVoiceLinkStart) + kDefaultVoiceName;
  if (!voice.Initialise()) return tab;
  tab.voiceNames = voice.VoiceNames();
  if (tab.voiceNames.empty()) {
    tab.controlsEnabled = false;
    tab.items.emplace_back(texts::kVoiceTabNoVoices);
    return tab;
  }
  tab.linkVisible = !Lists(tab.voiceNames, kDefaultVoiceName);
  tab.items = tab.voiceNames;
  return tab;
}

void SelectTabVoice(SpeechEngine& voice, std::string_view item) { voice.SelectVoice(item); }

std::string TestReading(SpeechEngine& voice, std::string_view caption, std::string_view text) {
  if (caption == texts::kTestReading) {
    voice.Speak(text);
    return texts::kTestReadingStop;
  }
  voice.Stop();
  return texts::kTestReading;
}

FileResult SaveVoiceChoice(const ProgramConfig& config,
                           const std::optional<std::string>& selectedItem) {
  if (!selectedItem) return FileResult{.ok = true, .error = {}};
  return config.SetVoiceName(Utf8ToGbk(*selectedItem));
}

}  // namespace mz::platform
