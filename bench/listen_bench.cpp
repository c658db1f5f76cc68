// Reading aloud in the reader window, with eSpeak NG synthesising for real:
//   - command -> first sound: from "开始听书" to the first samples the engine hands to the sound
//     output (the page at its top: the chapter title is read first);
//   - a page turn ("下页(→)") to the page written, without reading and while it reads (the engine
//     reading the sentence then, the reading moving to the new page);
//   - how late a 10 ms timer of the window's thread fires over 3 s, idle and while it reads.
// The sound output is paced as a sound device plays it (each write waits while more than 100 ms
// are queued ahead of the clock): into memory by default, or with --system into the system's
// output (pcaudiolib: PulseAudio, else ALSA; on a machine without a sound card an ALSA file device
// serves, see bench/listen_bench.sh). Runs are interleaved (a turn without, a turn with reading)
// and the medians printed.
//
//   listen_bench NOVEL.txt PAGE_PATTERN [RUNS] [--system]

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "app/display/book_scheme.h"
#include "app/reader/main_window.h"
#include "app/shell/user_prompt.h"
#include "app/speech/listening_commands.h"
#include "core/text/encoding.h"
#include "platform/speech/espeak_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

// The moment the first samples of a reading reached the output (0: not yet).
std::atomic<Clock::rep> firstSamples{0};

// An output that plays at the pace of a sound device.
class PacedOutput : public mz::platform::AudioOutput {
 public:
  explicit PacedOutput(std::unique_ptr<mz::platform::AudioOutput> inner)
      : inner_(std::move(inner)) {}
  bool Open(int sampleRate) override {
    rate_ = sampleRate;
    written_ = 0;
    start_ = Clock::now();
    return inner_->Open(sampleRate);
  }
  bool Write(const std::int16_t* samples, std::size_t count) override {
    if (count > 0) {
      Clock::rep expected = 0;
      firstSamples.compare_exchange_strong(expected, Clock::now().time_since_epoch().count());
    }
    if (!inner_->Write(samples, count)) return false;
    written_ += count;
    const auto played =
        std::chrono::microseconds(written_ * 1000000 / static_cast<unsigned>(rate_));
    std::this_thread::sleep_until(start_ + played - std::chrono::milliseconds(100));
    return true;
  }
  void Drain() override {
    inner_->Drain();
    const auto played =
        std::chrono::microseconds(written_ * 1000000 / static_cast<unsigned>(rate_));
    std::this_thread::sleep_until(start_ + played);
  }
  void Flush() override { inner_->Flush(); }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<mz::platform::AudioOutput> inner_;
  int rate_ = 22050;
  std::size_t written_ = 0;
  Clock::time_point start_;
};

// Runs the window's events until `done` is true or `ms` have passed; false on the timeout.
bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer elapsed;
  elapsed.start();
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(1);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done() || elapsed.elapsed() >= ms) loop.quit();
  });
  poll.start();
  if (!done()) loop.exec();
  return done();
}

void Pause(int ms) {
  WaitFor([] { return false; }, ms);
}

double Median(std::vector<double> values) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// How late a 10 ms timer fires over `ms`: the median, the 99th percentile and the worst (ms).
std::vector<double> TimerLateness(int ms) {
  std::vector<double> late;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setInterval(10);
  Clock::time_point last = Clock::now();
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const Clock::time_point now = Clock::now();
    late.push_back(std::max(0.0, Ms(now - last) - 10.0));
    last = now;
  });
  tick.start();
  Pause(ms);
  std::sort(late.begin(), late.end());
  if (late.empty()) return {0, 0, 0};
  return {late[late.size() / 2], late[late.size() * 99 / 100], late.back()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: listen_bench NOVEL.txt PAGE_PATTERN [RUNS] [--system]\n");
    return 2;
  }
  int runs = 9;
  bool system = false;
  for (int i = 3; i < argc; ++i) {
    if (std::string(argv[i]) == "--system") {
      system = true;
    } else {
      runs = std::max(1, std::atoi(argv[i]));
    }
  }
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  mz::RegisterBookScheme();
  QApplication app(argc, argv);

  QTemporaryDir home;
  qputenv("MZREADER_HOME", home.path().toUtf8());
  qputenv("MZREADER_SITE", "http://127.0.0.1:9");
  const QString novel = home.path() + QStringLiteral("/novel.txt");
  if (!QFile::copy(QString::fromLocal8Bit(argv[1]), novel)) {
    std::fprintf(stderr, "listen_bench: cannot copy %s\n", argv[1]);
    return 1;
  }
  {
    QFile settings(home.path() + QStringLiteral("/novel.mzcfg"));
    if (!settings.open(QIODevice::WriteOnly)) return 1;
    settings.write(QByteArray::fromStdString(
        mz::Utf8ToGbk(std::string("[设定]\r\n分页方式=直接分页\r\n阅读位置=10\r\n页表达式=") +
                      argv[2] + "\r\n")));
  }

  auto sink = std::make_shared<std::vector<std::int16_t>>();
  mz::platform::EspeakSpeechEngine voice([system, sink] {
    std::unique_ptr<mz::platform::AudioOutput> inner =
        system ? mz::platform::CreateSystemAudioOutput()
               : std::make_unique<mz::platform::MemoryAudioOutput>(sink);
    sink->clear();  // memory: only the reading going on is kept
    return std::make_unique<PacedOutput>(std::move(inner));
  });
  mz::platform::FakeSpeechEngine pinyinVoice;
  mz::platform::FakeSpeechEngine settingsVoice;
  mz::RecordingUserPrompt prompt;
  mz::MainWindowOptions options;
  options.prompt = &prompt;
  options.endProgram = [](int) {};
  options.pinyinVoice = &pinyinVoice;
  options.settingsVoice = &settingsVoice;
  options.readingVoice = &voice;
  mz::MainWindow window(std::move(options));
  int shown = 0;
  QObject::connect(&window, &mz::MainWindow::pageShown, [&shown](int) { ++shown; });
  if (!window.Start({})) return 1;
  window.resize(1024, 768);
  window.show();
  window.OpenNovel(mz::Utf8ToGbk(novel.toStdString()));
  for (QTreeWidgetItemIterator it(window.contentsTree()); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).toInt() == 10) window.contentsTree()->setCurrentItem(*it);
  }
  if (!WaitFor([&] { return shown > 0; }, 20000)) {
    std::fprintf(stderr, "listen_bench: the novel's first page was not shown\n");
    return 1;
  }
  mz::ListeningCommands& listening = window.listening();
  const auto reading = [&] { return listening.state() != mz::platform::ReadingState::Idle; };

  // Turns to the next page; the time to its page written (-1 when it did not come).
  const auto turn = [&] {
    const int before = shown;
    const Clock::time_point start = Clock::now();
    window.RunToolbarCommand(12);  // "下页(→)"
    if (!WaitFor([&] { return shown > before; }, 10000)) return -1.0;
    return Ms(Clock::now() - start);
  };
  // Starts reading; the time to its first samples (-1 when none came).
  const auto startReading = [&] {
    listening.Stop();
    WaitFor([&] { return !voice.Speaking(); }, 2000);
    firstSamples = 0;
    const Clock::time_point start = Clock::now();
    listening.actions().start->trigger();
    if (!WaitFor([] { return firstSamples != 0; }, 5000)) return -1.0;
    return Ms(Clock::time_point(Clock::duration(firstSamples.load())) - start);
  };

  Pause(500);
  std::vector<double> first, idleTurns, readingTurns;
  for (int r = 0; r < runs; ++r) {
    Pause(300);
    idleTurns.push_back(turn());
    Pause(300);
    first.push_back(startReading());
    Pause(400);  // the engine reads on meanwhile
    readingTurns.push_back(reading() ? turn() : -1.0);
    Pause(300);
    listening.Stop();
  }
  const std::vector<double> idleLate = TimerLateness(3000);
  startReading();
  const std::vector<double> readingLate = TimerLateness(3000);
  const bool stillReading = reading();
  listening.Stop();

  const auto list = [](const std::vector<double>& values) {
    std::string text;
    for (double v : values) text += " " + std::to_string(static_cast<int>(v + 0.5));
    return text;
  };
  std::printf("sound output: %s, paced as a device plays\n",
              system ? "the system's (pcaudiolib)" : "memory");
  std::printf("command -> first sound (ms):%s; median %.0f (goal <= 300)\n", list(first).c_str(),
              Median(first));
  std::printf("page turn without reading (ms):%s; median %.0f\n", list(idleTurns).c_str(),
              Median(idleTurns));
  std::printf("page turn while reading (ms):%s; median %.0f\n", list(readingTurns).c_str(),
              Median(readingTurns));
  const double ratio = Median(readingTurns) / std::max(1.0, Median(idleTurns));
  std::printf("page turn while reading / without: %.2f (goal <= 1.3): %s\n", ratio,
              ratio <= 1.3 ? "met" : "missed");
  std::printf("10 ms timer lateness idle (ms): median %.1f, p99 %.1f, worst %.1f\n", idleLate[0],
              idleLate[1], idleLate[2]);
  std::printf("10 ms timer lateness while reading (ms): median %.1f, p99 %.1f, worst %.1f%s\n",
              readingLate[0], readingLate[1], readingLate[2],
              stillReading ? "" : " (the reading had ended)");
  const double worstFirst = *std::max_element(first.begin(), first.end());
  return Median(first) >= 0 && worstFirst >= 0 ? 0 : 1;
}
