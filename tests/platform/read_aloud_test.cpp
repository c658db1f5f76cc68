// Reading aloud with the fake engine: where it starts, how it goes on, pauses, stops and sleeps.
#include "platform/speech/read_aloud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/listening/fake_pages.h"

namespace mz::platform {
namespace {

using mz::testing::Describe;
using mz::testing::FakeListeningPages;
using mz::testing::FakePage;
using Lines = std::vector<std::string>;
using std::chrono::minutes;

// Contents: 0 the root, 1 and 2 chapters, 3 a chapter in two sub-pages.
const FakeListeningPages& Novel() {
  static const FakeListeningPages pages({
      std::nullopt,
      FakePage{"第一回", {"    天亮了。他走了。\r\n\r\n"}},
      FakePage{"第二回", {"    一。\r\n\r\n"}},
      FakePage{"第三回", {"    甲。\r\n\r\n", "    乙。\r\n\r\n"}},
  });
  return pages;
}

// A reading over the fake engine: the sentences marked, the ends, and the utterance ends the
// engine reported, handed over as the window would after posting them.
struct Bench {
  Bench() : reading(engine, Novel(), Events()) {
    engine.SetUtteranceEndHandler([this](const UtteranceEnd& end) { pending.push_back(end); });
  }
  ReadAloud::Events Events() {
    return {.sentence = [this](const PlannedSentence& s) { marked.push_back(Describe(s)); },
            .ended = [this](ReadingEnd why) { ended.push_back(why); }};
  }
  // The engine has read the sentence out (or ended it so) at `now`.
  void Finish(UtteranceOutcome outcome = UtteranceOutcome::Completed) {
    ASSERT_TRUE(engine.FinishUtterance(outcome));
    Deliver();
  }
  void Deliver() {
    for (const UtteranceEnd& end : std::exchange(pending, {})) reading.OnUtteranceEnd(end, now);
  }
  // The texts spoken, in order.
  Lines Spoken() const {
    Lines out;
    for (const std::string& call : engine.calls) {
      if (call.rfind("Speak ", 0) == 0) out.push_back(call.substr(6));
    }
    return out;
  }

  // What the engine and the reading report into outlives them.
  std::vector<UtteranceEnd> pending;
  Lines marked;
  std::vector<ReadingEnd> ended;
  ListeningClock::time_point now{};
  FakeSpeechEngine engine;
  ReadAloud reading;
};

TEST(ReadAloud, StartsAtTheSentenceAndReadsIntoTheNextChapters) {
  Bench bench;
  ASSERT_TRUE(bench.reading.Start(1, 0, 14));  // inside 他走了。
  EXPECT_EQ(bench.reading.state(), ReadingState::Reading);
  EXPECT_EQ(bench.engine.Reading(), "他走了。");
  for (int i = 0; i < 5; ++i) bench.Finish();
  EXPECT_EQ(bench.marked, (Lines{"1/0@13 他走了。", "2/0@0 第二回", "2/0@5 一。", "3/0@0 第三回",
                                 "3/0@5 甲。", "3/2@5 乙。"}));
  EXPECT_EQ(bench.Spoken(), (Lines{"他走了。", "第二回", "一。", "第三回", "甲。", "乙。"}));
  EXPECT_TRUE(bench.ended.empty());
  bench.Finish();
  EXPECT_EQ(bench.ended, std::vector<ReadingEnd>{ReadingEnd::Finished});
  EXPECT_EQ(bench.reading.state(), ReadingState::Idle);
  EXPECT_EQ(bench.reading.current(), nullptr);
}

TEST(ReadAloud, PauseAndResume) {
  for (const bool canPause : {true, false}) {
    SCOPED_TRACE(canPause ? "the engine pauses" : "the engine cannot pause");
    Bench bench;
    bench.engine.canPause = canPause;
    ASSERT_TRUE(bench.reading.Start(1, 0, 1));
    bench.engine.calls.clear();
    bench.reading.Pause();
    EXPECT_EQ(bench.reading.state(), ReadingState::Paused);
    bench.Deliver();  // a stopped sentence's end is no reason to go on
    EXPECT_EQ(bench.reading.state(), ReadingState::Paused);
    bench.reading.Resume(bench.now);
    EXPECT_EQ(bench.reading.state(), ReadingState::Reading);
    // Paused where it was, or the sentence read again from its start.
    EXPECT_EQ(bench.engine.calls,
              canPause ? (Lines{"Pause", "Resume"}) : (Lines{"Pause", "Stop", "Speak 天亮了。"}));
    EXPECT_EQ(bench.marked.back(), "1/0@5 天亮了。");
    bench.Finish();
    EXPECT_EQ(bench.engine.Reading(), "他走了。");
  }
}

TEST(ReadAloud, StopIsFinalAndMovingGoesOnElsewhere) {
  Bench bench;
  ASSERT_TRUE(bench.reading.Start(1, 0, 0));
  bench.reading.Stop();
  EXPECT_EQ(bench.engine.calls.back(), "Stop");
  EXPECT_EQ(bench.reading.state(), ReadingState::Idle);
  bench.Deliver();
  EXPECT_TRUE(bench.ended.empty());  // Stop has no event
  EXPECT_EQ(bench.Spoken(), Lines{"第一回"});

  // Turning to another chapter while it reads moves the reading there.
  ASSERT_TRUE(bench.reading.Start(1, 0, 0));
  ASSERT_TRUE(bench.reading.MoveTo(3, 2, 0));
  bench.Deliver();  // the old sentence's end does not move it on
  EXPECT_EQ(bench.engine.Reading(), "乙。");
  EXPECT_EQ(bench.marked.back(), "3/2@5 乙。");
  EXPECT_FALSE(bench.reading.MoveTo(3, 2, 100));  // nothing left there: the reading ends
  EXPECT_EQ(bench.reading.state(), ReadingState::Idle);
  EXPECT_FALSE(bench.reading.MoveTo(1, 0, 0));  // idle: nothing moves
}

TEST(ReadAloud, SleepTimerStopsIt) {
  {
    SCOPED_TRACE("at the end of the chapter");
    Bench bench;
    ASSERT_TRUE(bench.reading.Start(1, 0, 5));
    bench.reading.SetSleep(SleepChoice::EndOfChapter, bench.now);
    bench.Finish();  // 天亮了。
    EXPECT_TRUE(bench.ended.empty());
    bench.Finish();  // 他走了。, the chapter's last sentence
    EXPECT_EQ(bench.ended, std::vector<ReadingEnd>{ReadingEnd::SleepTimer});
    EXPECT_EQ(bench.Spoken(), (Lines{"天亮了。", "他走了。"}));
  }
  {
    SCOPED_TRACE("after 15 minutes, between two sentences");
    Bench bench;
    bench.reading.SetSleep(SleepChoice::Minutes15, bench.now);
    ASSERT_TRUE(bench.reading.Start(1, 0, 0));
    bench.now += minutes(14);
    bench.Finish();
    EXPECT_TRUE(bench.ended.empty());
    bench.now += minutes(1);
    bench.Finish();
    EXPECT_EQ(bench.ended, std::vector<ReadingEnd>{ReadingEnd::SleepTimer});
    EXPECT_EQ(bench.reading.state(), ReadingState::Idle);
    EXPECT_EQ(bench.Spoken(), (Lines{"第一回", "天亮了。"}));
  }
  {
    SCOPED_TRACE("the time ran out while paused");
    Bench bench;
    bench.reading.SetSleep(SleepChoice::Minutes30, bench.now);
    ASSERT_TRUE(bench.reading.Start(1, 0, 0));
    bench.reading.Pause();
    bench.now += minutes(31);
    bench.reading.Resume(bench.now);
    EXPECT_EQ(bench.ended, std::vector<ReadingEnd>{ReadingEnd::SleepTimer});
    EXPECT_EQ(bench.Spoken(), Lines{"第一回"});
  }
}

TEST(ReadAloud, AFailedSentenceEndsTheReading) {
  Bench bench;
  bench.engine.soundOutput = false;
  ASSERT_TRUE(bench.reading.Start(1, 0, 0));
  bench.Deliver();
  EXPECT_EQ(bench.ended, std::vector<ReadingEnd>{ReadingEnd::Failed});
  EXPECT_EQ(bench.engine.Problem(), SpeechProblem::NoSoundOutput);

  // Another reading took the engine over.
  Bench other;
  ASSERT_TRUE(other.reading.Start(1, 0, 0));
  other.Finish(UtteranceOutcome::Stopped);
  EXPECT_EQ(other.ended, std::vector<ReadingEnd>{ReadingEnd::Interrupted});
}

}  // namespace
}  // namespace mz::platform
