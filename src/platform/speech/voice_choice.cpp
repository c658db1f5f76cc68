/*
 * Picks the voice that reads aloud and works out what the popup and the voice tab show about it.
 * Nothing is held here between calls: the state lives in the SpeechEngine and ProgramConfig passed
 * in, and results go back as values. For a popup, PreparePopupVoice sets up the engine through
 * ChooseVoice; CellSpeechText then turns a caption into words for SpeakOrProblem, and
 * SpeechProblemMessage words a problem that comes back. The name SaveVoiceChoice stores is what a
 * later PreparePopupVoice looks for.
 */
#include "platform/speech/voice_choice.h"

#include <algorithm>
#include <cctype>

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
    // Returns an owned copy, since `stored` may view a temporary, as it does in PreparePopupVoice.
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
  // Volume and rate are already set by now, so they hold for the engine's earlier voice too.
  if (!chosen) return PopupVoice::VoiceMissing;
  voice.SelectVoice(*chosen);
  return PopupVoice::Ready;
}

std::optional<SpeechProblem> SpeakOrProblem(SpeechEngine& voice, std::string_view text) {
  const SpeechProblem problem = voice.Problem();
  if (problem != SpeechProblem::None) return problem;
  voice.Speak(text);
  return std::nullopt;
}

SpeechProblemText SpeechProblemMessage(SpeechProblem problem) {
  switch (problem) {
    // None leaves the switch for the empty result below.
    case SpeechProblem::None:
      break;
    case SpeechProblem::NoEngine:
      return {texts::kTitleError,
              std::string(texts::kNoEngineFound) + "\r\n" + texts::kInstallEngine};
    case SpeechProblem::NoSoundOutput:
      return {texts::kTitleError,
              std::string(texts::kNoSoundOutput) + "\r\n" + texts::kConnectSoundOutput};
    case SpeechProblem::NoSpeechService:
      return {texts::kTitleError,
              std::string(texts::kNoSpeechService) + "\r\n" + texts::kStartSpeechService};
  }
  return {};
}

std::optional<std::string> CellSpeechText(SpeechEngine& voice, std::string_view caption) {
  const std::size_t lineEnd = caption.find("\r\n");
  // With "háng\r\n行" the reading takes 5 bytes, so lineEnd is 5 and the character starts at 7; a
  // second "\r\n" from there on means three lines or more.
  if (lineEnd == std::string_view::npos ||
      caption.find("\r\n", lineEnd + 2) != std::string_view::npos)
    return std::nullopt;
  const std::string_view reading = caption.substr(0, lineEnd);
  const std::string_view character = caption.substr(lineEnd + 2);
  // An empty reading falls back to the character, even for a voice that reads pinyin.
  return std::string(!reading.empty() && voice.ReadsPinyin() ? reading : character);
}

bool IsChineseVoice(std::string_view name) {
  std::string lower(name);
  // UTF-8 bytes above 0x7F can be negative as char, which std::tolower must not be given, hence
  // the cast.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const std::string_view word :
       {"chinese", "mandarin", "cantonese", "中文", "汉语", "普通话", "粤语", "国语"}) {
    if (lower.find(word) != std::string::npos) return true;
  }
  // A language tag: "(zh)", "(zh-cn)", "(cmn)", "(yue)" and the like.
  for (const std::string_view tag : {"(zh", "(cmn", "(yue", "(hak"}) {
    // Tries each place the tag occurs, as the character after it decides: "(zh-cn)" passes by its
    // '-', while "(zhuang)" fails on 'u' and the search goes on.
    for (std::size_t at = lower.find(tag); at != std::string::npos; at = lower.find(tag, at + 1)) {
      const std::size_t after = at + tag.size();
      if (after < lower.size() &&
          (lower[after] == ')' || lower[after] == '-' || lower[after] == '_'))
        return true;
    }
  }
  return false;
}

std::vector<std::string> VoiceTabOrder(std::vector<std::string> names) {
  const auto rank = [](const std::string& name) {
    if (name == kDefaultVoiceName) return 0;
    return IsChineseVoice(name) ? 1 : 2;
  };
  // The sort must be stable, because equal ranks have to keep the engine's order.
  std::stable_sort(names.begin(), names.end(), [&rank](const std::string& a, const std::string& b) {
    return rank(a) < rank(b);
  });
  return names;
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
  // The link is filled in before the engine is asked, so every return below carries it.
  tab.linkAddress = std::string(productSiteBase) + texts::kVoiceLinkPath;
  tab.linkCaption = std::string(texts::kVoiceLinkStart) + kDefaultVoiceName;
  if (!voice.Initialise()) return tab;
  tab.voiceNames = voice.VoiceNames();
  if (tab.voiceNames.empty()) {
    tab.controlsEnabled = false;
    // This item is a message and not a voice name, so the controls are disabled along with it.
    tab.items.emplace_back(texts::kVoiceTabNoVoices);
    return tab;
  }
  tab.items = VoiceTabOrder(tab.voiceNames);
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
  // Reverses the GbkToUtf8 of PreparePopupVoice; the two must stay a pair, since ChooseVoice
  // compares names byte for byte.
  return config.SetVoiceName(Utf8ToGbk(*selectedItem));
}

}  // namespace mz::platform
