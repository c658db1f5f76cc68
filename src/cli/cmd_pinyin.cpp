// pinyin and speak: the pinyin popup's cells of a text, and reading a text aloud with the reader's
// speech engine.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "core/config/program_config.h"
#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/pinyin/pinyin_popup.h"
#include "core/pinyin/pinyin_texts.h"
#include "core/text/encoding.h"
#include "platform/speech/espeak_engine.h"
#include "platform/speech/voice_choice.h"
#include "platform/speech/wav.h"

namespace mz::cli {
namespace {

constexpr const char* kSpeakUsage =
    "usage: mzreader-cli speak --list-voices | TEXT [--voice NAME] [--wav FILE]";

// The reader's voice: --voice NAME when given (it must be listed), else the stored choice with
// the built-in voice as its fallback. False when NAME is not listed.
bool ChooseCliVoice(platform::EspeakSpeechEngine& engine, const std::optional<std::string>& name) {
  const std::vector<std::string> names = engine.VoiceNames();
  if (name) {
    if (std::find(names.begin(), names.end(), *name) == names.end()) {
      Complain("speak: there is no voice '" + *name + "' (see mzreader-cli speak --list-voices)");
      return false;
    }
    engine.SelectVoice(*name);
    return true;
  }
  const ProgramConfig config(AppPathsFromEnvironment().configPath());
  const std::optional<std::string> chosen =
      platform::ChooseVoice(names, GbkToUtf8(config.VoiceName()));
  if (chosen) {
    engine.SelectVoice(*chosen);
  } else {
    Complain("speak: neither the chosen voice nor " + std::string(kDefaultVoiceName) +
             " is installed; reading with eSpeak NG's default voice");
  }
  return true;
}

}  // namespace

int RunPinyin(Args& args) {
  if (args.words.size() != 1) {
    Complain("usage: mzreader-cli pinyin TEXT [--gbk]");
    return kExitUsage;
  }
  const PinyinCells cells = BuildPinyinCells(WordToGbk(args.words[0]));
  if (cells.cells.empty()) {
    Complain(pinyin_texts::kNoContent);
    return kExitUnusable;
  }
  if (cells.truncated) Complain(pinyin_texts::kTooManyCharacters);
  Gbk out;
  for (const PinyinCell& cell : cells.cells) out += cell.reading + "\t" + cell.character + "\n";
  WriteText(out, args.gbk);
  return kExitOk;
}

int RunSpeak(Args& args) {
  const bool list = args.TakeFlag("--list-voices");
  bool voiceMissing = false;
  bool wavMissing = false;
  const std::optional<std::string> voice = args.TakeOption("--voice", &voiceMissing);
  const std::optional<std::string> wav = args.TakeOption("--wav", &wavMissing);
  if (voiceMissing || wavMissing ||
      (list ? !args.words.empty() || voice || wav : args.words.size() != 1)) {
    Complain(kSpeakUsage);
    return kExitUsage;
  }
  if (!platform::EspeakSpeechEngine::LoadEngine()) {
    Complain(
        "speak: the speech engine eSpeak NG does not load; install libespeak-ng1 and "
        "espeak-ng-data");
    return kExitUnusable;
  }
  platform::EspeakSpeechEngine engine;
  if (list) {
    std::string out;
    for (const std::string& name : engine.VoiceNames()) out += name + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return kExitOk;
  }
  if (!ChooseCliVoice(engine, voice)) return kExitUsage;
  engine.SetVolume(platform::kPopupVolume);
  engine.SetRate(platform::kPopupRate);
  const std::string& text = args.words[0];
  if (wav) {
    const std::optional<platform::SpeechAudio> audio = engine.Synthesize(text);
    if (!audio) {
      Complain("speak: eSpeak NG could not read the text");
      return kExitUnusable;
    }
    const FileResult written = WriteFileAtomic(*wav, platform::WavBytes(*audio));
    if (!written) {
      Complain("speak: " + written.error);
      return kExitUnusable;
    }
    return kExitOk;
  }
  if (!engine.Initialise()) {
    Complain(
        "speak: no sound output can be opened (PulseAudio, PipeWire or ALSA); --wav FILE writes "
        "the speech to a file instead");
    return kExitUnusable;
  }
  engine.Speak(text);
  engine.WaitUntilDone();
  return kExitOk;
}

}  // namespace mz::cli
