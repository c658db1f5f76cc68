// The real engine: eSpeak NG synthesising into memory (no sound device needed).
#include "platform/speech/espeak_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "platform/speech/wav.h"
#include "platform/utterance_ends.h"

namespace mz::platform {
namespace {

constexpr char kMandarin[] = "Chinese (Mandarin, latin as Pinyin)";

double Rms(const std::vector<std::int16_t>& samples) {
  double sum = 0;
  for (const std::int16_t s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// An output whose writes wait until the test opens the gate; it counts what happens to it.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  int writes = 0;
  bool flushed = false;
  bool drained = false;
  bool failOpen = false;
};

class GatedOutput : public AudioOutput {
 public:
  explicit GatedOutput(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
  bool Open(int) override { return !gate_->failOpen; }
  bool Write(const std::int16_t*, std::size_t) override {
    std::unique_lock lock(gate_->mutex);
    ++gate_->writes;
    gate_->changed.notify_all();
    gate_->changed.wait(lock, [this] { return gate_->open; });
    return true;
  }
  void Drain() override { gate_->drained = true; }
  void Flush() override { gate_->flushed = true; }
  void Close() override {}

 private:
  std::shared_ptr<Gate> gate_;
};

TEST(EspeakSpeechEngine, SynthesisProducesSound) {
  ASSERT_TRUE(EspeakSpeechEngine::LoadEngine()) << "eSpeak NG or espeak-ng-data missing";
  EspeakSpeechEngine engine;
  EXPECT_EQ(engine.SelectedVoice(), kMandarin);
  const std::optional<SpeechAudio> audio = engine.Synthesize("你好");
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->sampleRate, 22050);
  // Two syllables: between a third of a second and three seconds, and not silence.
  EXPECT_GT(audio->samples.size(), 22050u / 3);
  EXPECT_LT(audio->samples.size(), 22050u * 3);
  EXPECT_GT(Rms(audio->samples), 300.0);

  const std::string wav = WavBytes(*audio);
  EXPECT_EQ(wav.size(), 44 + audio->samples.size() * 2);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(wav.substr(36, 4), "data");
}

TEST(EspeakSpeechEngine, RateVolumeAndVoice) {
  EspeakSpeechEngine engine;
  const std::string text = "汉字拼音标注及发音";
  engine.SetRate(-10);
  const std::size_t slow = engine.Synthesize(text)->samples.size();
  engine.SetRate(10);
  const std::size_t fast = engine.Synthesize(text)->samples.size();
  EXPECT_GT(slow, fast * 2);  // 80 against 450 words per minute (clamped to the engine's range)

  engine.SetRate(2);
  engine.SetVolume(100);
  const double loud = Rms(engine.Synthesize(text)->samples);
  engine.SetVolume(20);
  const double soft = Rms(engine.Synthesize(text)->samples);
  EXPECT_LT(soft * 2, loud);

  const std::vector<std::string> names = engine.VoiceNames();
  EXPECT_NE(std::find(names.begin(), names.end(), kMandarin), names.end());
  engine.SelectVoice("no such voice");
  EXPECT_EQ(engine.SelectedVoice(), kMandarin);
  engine.SelectVoice("English (Great Britain)");
  EXPECT_EQ(engine.SelectedVoice(), "English (Great Britain)");
  EXPECT_GT(Rms(engine.Synthesize("hello")->samples), 300.0);
}

TEST(EspeakSpeechEngine, TheEngineIsThereWithoutASoundOutput) {
  auto gate = std::make_shared<Gate>();
  EspeakSpeechEngine engine([gate] { return std::make_unique<GatedOutput>(gate); });
  EXPECT_TRUE(engine.Initialise());
  EXPECT_EQ(engine.Problem(), SpeechProblem::None);
  gate->failOpen = true;
  EXPECT_TRUE(engine.Initialise());
  EXPECT_EQ(engine.Problem(), SpeechProblem::NoSoundOutput);
  EspeakSpeechEngine noOutput([] { return std::unique_ptr<AudioOutput>(); });
  EXPECT_TRUE(noOutput.Initialise());
  EXPECT_EQ(noOutput.Problem(), SpeechProblem::NoSoundOutput);

  // Reading without a sound output fails, and says so to the end handler.
  UtteranceEnds ends;
  noOutput.SetUtteranceEndHandler(ends.Handler());
  const UtteranceId id = noOutput.Speak("好");
  noOutput.WaitUntilDone();
  EXPECT_EQ(ends.Taken(), (std::vector<UtteranceEnd>{{id, UtteranceOutcome::Failed}}));
}

TEST(EspeakSpeechEngine, TheBuiltInVoiceSaysMandarin) {
  EspeakSpeechEngine engine;
  EXPECT_TRUE(engine.ReadsPinyin());
  // The voice's phonemes, as `espeak-ng -x` prints them: Mandarin syllables with their tones,
  // never a switch to English ("(en)"), which the "latin as English" voice makes for every
  // character.
  const struct {
    const char* text;
    const char* says;
    const char* never;
  } cases[] = {
      {"好", "X'Au214", "(en)"},
      {"的", "t@11", "(en)"},
      {"一", "j'i55", "(en)"},
      // by the word yín háng, not xíng as eSpeak reads the character by itself
      {"银行", "X'a35N", "S;'i35N"},
      // a short sentence: every syllable Mandarin, 去 with its falling tone, 行 by the word
      {"我们去银行。", "tS;h'y51", "S;'i35N"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string phonemes = engine.Phonemes(c.text);
    EXPECT_NE(phonemes.find(c.says), std::string::npos) << phonemes;
    EXPECT_EQ(phonemes.find(c.never), std::string::npos) << phonemes;
    EXPECT_EQ(phonemes.find("(en)"), std::string::npos) << phonemes;
  }
  engine.SelectVoice("Chinese (Mandarin, latin as English)");
  EXPECT_FALSE(engine.ReadsPinyin());
  EXPECT_NE(engine.Phonemes("好").find("(en)"), std::string::npos);
}

TEST(EspeakSpeechEngine, SpeakReadsInTheBackgroundAndStopStops) {
  auto gate = std::make_shared<Gate>();
  EspeakSpeechEngine engine([gate] { return std::make_unique<GatedOutput>(gate); });
  // Speak returns while the output still holds the first piece of sound.
  UtteranceEnds ends;
  engine.SetUtteranceEndHandler(ends.Handler());
  const UtteranceId first =
      engine.Speak("第一回 灵根育孕源流出 心性修持大道生。诗曰：混沌未分天地乱，茫茫渺渺无人见。");
  {
    std::unique_lock lock(gate->mutex);
    ASSERT_TRUE(
        gate->changed.wait_for(lock, std::chrono::seconds(20), [&] { return gate->writes >= 1; }));
  }
  EXPECT_TRUE(engine.Speaking());
  engine.Stop();
  {
    std::lock_guard lock(gate->mutex);
    gate->open = true;
  }
  gate->changed.notify_all();
  engine.WaitUntilDone();
  EXPECT_FALSE(engine.Speaking());
  EXPECT_TRUE(gate->flushed);
  EXPECT_FALSE(gate->drained);
  EXPECT_LE(gate->writes, 2);  // pieces of 100 ms: the sentence would take dozens
  EXPECT_EQ(ends.Taken(), (std::vector<UtteranceEnd>{{first, UtteranceOutcome::Stopped}}));

  // The next reading plays to its end into memory.
  auto samples = std::make_shared<std::vector<std::int16_t>>();
  EspeakSpeechEngine memory([samples] { return std::make_unique<MemoryAudioOutput>(samples); });
  memory.SetUtteranceEndHandler(ends.Handler());
  const UtteranceId replaced = memory.Speak("第一回");
  const UtteranceId read = memory.Speak("好");
  memory.WaitUntilDone();
  EXPECT_NE(replaced, read);
  const std::vector<UtteranceEnd> memoryEnds = ends.Taken();
  ASSERT_FALSE(memoryEnds.empty());
  EXPECT_EQ(memoryEnds.back(), (UtteranceEnd{read, UtteranceOutcome::Completed}));
  EXPECT_EQ(memoryEnds.size(), 2u);  // the first one ended Stopped, before or after it began
  const double whole = static_cast<double>(memory.Synthesize("好")->samples.size());
  EXPECT_NEAR(static_cast<double>(samples->size()), whole, whole / 100);
  EXPECT_GT(Rms(*samples), 300.0);
}

}  // namespace
}  // namespace mz::platform
