// speak: reading a text aloud with the reader's speech engine, and chapters of a novel into audio
// files.
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/pagination_options.h"
#include "core/config/program_config.h"
#include "core/display/conversion.h"
#include "core/display/text_filter.h"
#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/listening/reading_plan.h"
#include "core/text/encoding.h"
#include "platform/speech/espeak_engine.h"
#include "platform/speech/voice_choice.h"
#include "platform/speech/wav.h"

namespace mz::cli {
namespace {

constexpr const char* kSpeakUsage =
    "usage: mzreader-cli speak --list-voices | TEXT [--voice NAME] [--wav FILE]\n"
    "       mzreader-cli speak FILE --items N[-M] --out DIR [--voice NAME] [--rate R] "
    "[--format wav|flac|ogg] [pagination options]";

// Set by SIGINT and SIGTERM: the chapter being written is dropped and the run ends.
std::atomic<bool> gInterrupted{false};
extern "C" void OnInterrupt(int) { gInterrupted = true; }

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

bool LoadEngine() {
  if (platform::EspeakSpeechEngine::LoadEngine()) return true;
  Complain(
      "speak: the speech engine eSpeak NG does not load; install libespeak-ng1 and "
      "espeak-ng-data");
  return false;
}

// --- chapters to audio files

struct AudioFormat {
  std::string_view name;
  int format;  // libsndfile's
};
constexpr AudioFormat kFormats[] = {
    {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
};

// Silence after a sentence and after a chapter's title, in milliseconds.
constexpr int kSentencePauseMs = 250;
constexpr int kTitlePauseMs = 700;
constexpr std::size_t kMaxTitleBytes = 120;

// "N" or "N-M": the first and last contents item, N <= M.
std::optional<std::pair<int, int>> ParseItems(const std::string& word) {
  const auto number = [](std::string_view digits) -> std::optional<int> {
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    return std::stoi(std::string(digits));
  };
  const std::size_t dash = word.find('-');
  const std::optional<int> first = number(std::string_view(word).substr(0, dash));
  const std::optional<int> last =
      dash == std::string::npos ? first : number(std::string_view(word).substr(dash + 1));
  if (!first || !last || *first > *last) return std::nullopt;
  return std::make_pair(*first, *last);
}

// A file name from a title, which is the novel's text and so may hold anything: path separators,
// control characters and the characters other systems forbid become "_", spaces and dots at the
// ends go, and it is cut (at a character) to kMaxTitleBytes. UTF-8.
std::string SafeTitle(std::string_view title) {
  std::string out;
  for (std::size_t i = 0; i < title.size();) {
    const auto byte = static_cast<unsigned char>(title[i]);
    std::size_t size = 1;
    if (byte >= 0xF0) {
      size = 4;
    } else if (byte >= 0xE0) {
      size = 3;
    } else if (byte >= 0xC0) {
      size = 2;
    }
    size = std::min(size, title.size() - i);
    if (out.size() + size > kMaxTitleBytes) break;
    if (size == 1 && (byte < 0x20 || byte == 0x7F || std::strchr("/\\:*?\"<>|", byte) != nullptr)) {
      out += '_';
    } else {
      out.append(title.substr(i, size));
    }
    i += size;
  }
  const std::size_t begin = out.find_first_not_of(" .");
  if (begin == std::string::npos) return {};
  return out.substr(begin, out.find_last_not_of(" .") - begin + 1);
}

// An audio file in the making: a file of the output folder without a name (O_TMPFILE) where the
// file system has them, else a hidden temporary name; it gets its final name only when it is
// whole, and never replaces a file.
class PendingFile {
 public:
  ~PendingFile() { Drop(); }

  bool Create(const std::string& folder, std::string* error) {
    folder_ = folder;
    fd_ = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd_ < 0) {
      temporary_ = folder + "/.mzreader-speak-XXXXXX";
      std::vector<char> name(temporary_.begin(), temporary_.end());
      name.push_back('\0');
      fd_ = mkostemp(name.data(), O_CLOEXEC);
      if (fd_ < 0) {
        *error = "cannot create a file in " + folder + ": " + std::strerror(errno);
        temporary_.clear();
        return false;
      }
      temporary_ = name.data();
    }
    return true;
  }
  [[nodiscard]] int fd() const { return fd_; }

  // Gives the whole file its name; false (with the reason) when it cannot, or a file of that name
  // appeared meanwhile.
  bool Publish(const std::string& path, std::string* error) {
    if (fsync(fd_) != 0) {
      *error = "cannot write " + path + ": " + std::strerror(errno);
      return false;
    }
    int linked = 0;
    if (temporary_.empty()) {
      const std::string self = "/proc/self/fd/" + std::to_string(fd_);
      linked = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
    } else {
      linked = link(temporary_.c_str(), path.c_str());
    }
    if (linked != 0) {
      *error = "cannot name " + path + ": " + std::strerror(errno);
      return false;
    }
    const int folder = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      (void)fsync(folder);
      close(folder);
    }
    Drop();
    return true;
  }

  void Drop() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
  }

 private:
  std::string folder_;
  std::string temporary_;  // the hidden name, when O_TMPFILE was not to be had
  int fd_ = -1;
};

// Samples into a libsndfile file.
class SoundFileOutput : public platform::AudioOutput {
 public:
  explicit SoundFileOutput(SNDFILE* file) : file_(file) {}
  bool Open(int) override { return true; }
  bool Write(const std::int16_t* samples, std::size_t count) override {
    frames_ += count;
    return sf_write_short(file_, samples, static_cast<sf_count_t>(count)) ==
           static_cast<sf_count_t>(count);
  }
  void Drain() override {}
  void Flush() override {}
  void Close() override {}
  bool Silence(int milliseconds, int rate) {
    const std::vector<std::int16_t> zeros(static_cast<std::size_t>(rate * milliseconds / 1000));
    return Write(zeros.data(), zeros.size());
  }
  [[nodiscard]] std::size_t frames() const { return frames_; }

 private:
  SNDFILE* file_;
  std::size_t frames_ = 0;
};

std::string Clock(double seconds) {
  const auto total = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
  }
  return text;
}

// The sentences of an item, every page of it (sub-pages included), in reading order.
std::vector<PlannedSentence> ChapterSentences(const ListeningPages& pages, int item) {
  std::vector<PlannedSentence> out;
  ReadingPlan plan(pages);
  if (!plan.Start(item, 0, 0)) return out;
  do {
    if (plan.Current()->item != item) break;
    out.push_back(*plan.Current());
  } while (plan.Next());
  return out;
}

enum class Written { Ok, Failed, Interrupted };

// Reads `sentences` into a new audio file at `path`.
Written WriteChapter(platform::EspeakSpeechEngine& engine,
                     const std::vector<PlannedSentence>& sentences, const AudioFormat& format,
                     const std::string& folder, const std::string& path, double* audioSeconds) {
  std::string error;
  PendingFile file;
  if (!file.Create(folder, &error)) {
    Complain("speak: " + error);
    return Written::Failed;
  }
  SF_INFO info{};
  info.samplerate = platform::EspeakSpeechEngine::SampleRate();
  info.channels = 1;
  info.format = format.format;
  SNDFILE* sound = sf_open_fd(file.fd(), SFM_WRITE, &info, SF_FALSE);
  if (sound == nullptr) {
    Complain("speak: cannot write " + path + ": " + sf_strerror(nullptr));
    return Written::Failed;
  }
  SoundFileOutput output(sound);
  bool ok = true;
  for (const PlannedSentence& sentence : sentences) {
    if (gInterrupted) break;
    ok = engine.SynthesizeTo(GbkToUtf8(sentence.text), output, gInterrupted) &&
         output.Silence(sentence.sentence.position == 0 ? kTitlePauseMs : kSentencePauseMs,
                        info.samplerate);
    if (!ok) break;
  }
  const bool closed = sf_close(sound) == 0;
  if (gInterrupted) return Written::Interrupted;
  if (!ok || !closed) {
    Complain("speak: cannot write " + path);
    return Written::Failed;
  }
  if (!file.Publish(path, &error)) {
    Complain("speak: " + error);
    return Written::Failed;
  }
  *audioSeconds = static_cast<double>(output.frames()) / info.samplerate;
  return Written::Ok;
}

int RunSpeakChapters(Args& args, const std::optional<std::string>& voice) {
  bool missing[4] = {};
  const std::optional<std::string> items = args.TakeOption("--items", &missing[0]);
  const std::optional<std::string> out = args.TakeOption("--out", &missing[1]);
  const std::optional<std::string> rateWord = args.TakeOption("--rate", &missing[2]);
  const std::optional<std::string> formatWord = args.TakeOption("--format", &missing[3]);
  const std::optional<PaginationOptions> options = TakePaginationOptions(args);
  if (!options) return kExitUsage;
  const std::optional<std::pair<int, int>> range = items ? ParseItems(*items) : std::nullopt;
  const AudioFormat* format = &kFormats[0];
  if (formatWord) {
    format = nullptr;
    for (const AudioFormat& f : kFormats) {
      if (f.name == *formatWord) format = &f;
    }
  }
  int rate = platform::kPopupRate;
  bool rateOk = true;
  if (rateWord) {
    const std::string& w = *rateWord;
    const std::size_t digits = w.find_first_not_of("0123456789", w.empty() || w[0] != '-' ? 0 : 1);
    rateOk = digits == std::string::npos && w.size() <= 3 && w != "-" && !w.empty();
    if (rateOk) rate = std::stoi(w);
    rateOk = rateOk && rate >= -10 && rate <= 10;
  }
  const bool unknownOption = std::any_of(args.words.begin(), args.words.end(), [](const auto& w) {
    return w.size() > 1 && w.front() == '-';
  });
  if (std::any_of(std::begin(missing), std::end(missing), [](bool m) { return m; }) || !range ||
      !out || format == nullptr || !rateOk || unknownOption || args.words.size() != 1) {
    if (items && !range) Complain("speak: --items must be N or N-M with N <= M, not " + *items);
    if (!rateOk) Complain("speak: --rate must be a whole number from -10 to 10");
    if (format == nullptr) Complain("speak: --format must be wav, flac or ogg");
    Complain(std::string(kSpeakUsage) + "\n  pagination options: " + kPaginationOptionsUsage);
    return kExitUsage;
  }
  const int firstItem = range->first;
  const int lastItem = range->second;
  if (!FolderExists(*out)) {
    Complain("speak: " + *out + " is no folder");
    return kExitUnusable;
  }
  if (!LoadEngine()) return kExitUnusable;

  const std::optional<PaginatedNovel> novel = ReadAndPaginate(args.words.front(), *options);
  if (!novel) return kExitUnusable;
  if (novel->result.outcome != PaginationOutcome::Ok) return ReportOutcome(*novel);
  const PaginationResult& result = novel->result;
  if (lastItem >= result.table.Count()) {
    Complain("speak: the contents have items 0 to " + std::to_string(result.table.Count() - 1));
    return kExitUsage;
  }

  platform::EspeakSpeechEngine engine;
  if (!ChooseCliVoice(engine, voice)) return kExitUsage;
  engine.SetVolume(platform::kPopupVolume);
  engine.SetRate(rate);

  const ProgramConfig& program = novel->pagination.program;
  NovelListeningPages::Source source{.novelText = novel->file.text,
                                     .table = &result.table,
                                     .store = &result.store,
                                     .mode = result.mode,
                                     .filterOn = FilterIsOn(program.TextFilter()),
                                     .filterEntries = {},
                                     .conversion = ConversionModeFromSetting(program.Conversion())};
  if (source.filterOn)
    source.filterEntries = ReadFilterEntries(AppPathsFromEnvironment().filterPath());
  const NovelListeningPages pages(std::move(source));

  // The work of each chapter, for the time left: the bytes it says.
  struct Chapter {
    int item;
    std::string path;
    std::vector<PlannedSentence> sentences;
    std::size_t bytes = 0;
  };
  std::vector<Chapter> chapters;
  std::size_t totalBytes = 0;
  const int width = static_cast<int>(std::to_string(lastItem).size());
  for (int item = firstItem; item <= lastItem; ++item) {
    Chapter chapter{item, {}, ChapterSentences(pages, item), 0};
    char index[16];
    std::snprintf(index, sizeof index, "%0*d", width, item);
    const std::string title = SafeTitle(GbkToUtf8(result.table.Text(item)));
    chapter.path =
        *out + "/" + index + (title.empty() ? "" : " " + title) + "." + std::string(format->name);
    for (const PlannedSentence& s : chapter.sentences) chapter.bytes += s.text.size();
    totalBytes += chapter.bytes;
    chapters.push_back(std::move(chapter));
  }

  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  const auto started = std::chrono::steady_clock::now();
  std::size_t doneBytes = 0;
  int failures = 0;
  const std::string n = std::to_string(chapters.size());
  for (std::size_t k = 0; k < chapters.size(); ++k) {
    const Chapter& chapter = chapters[k];
    const std::string which = "chapter " + std::to_string(k + 1) + " of " + n + ": " +
                              chapter.path.substr(out->size() + 1);
    struct stat existing {};
    if (lstat(chapter.path.c_str(), &existing) == 0) {
      Complain(which + ": already there, skipped");
      totalBytes -= chapter.bytes;
      continue;
    }
    if (chapter.sentences.empty()) {
      Complain(which + ": nothing to read, skipped");
      continue;
    }
    Complain(which);
    double audioSeconds = 0;
    const Written written =
        WriteChapter(engine, chapter.sentences, *format, *out, chapter.path, &audioSeconds);
    if (written == Written::Interrupted) {
      Complain("speak: interrupted; " + which + " was not written");
      return 130;
    }
    if (written == Written::Failed) ++failures;
    doneBytes += chapter.bytes;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double left = doneBytes == 0 ? 0
                                       : elapsed * static_cast<double>(totalBytes - doneBytes) /
                                             static_cast<double>(doneBytes);
    Complain(
        "chapter " + std::to_string(k + 1) + " of " + n +
        (written == Written::Ok ? ": done, " + Clock(audioSeconds) + " of sound" : ": failed") +
        "; " + Clock(elapsed) + " so far, about " + Clock(left) + " left");
  }
  return failures == 0 ? kExitOk : kExitUnusable;
}

// --- a text read aloud

// With MZREADER_TRACE set, the moment the first samples reach the sound output goes to stderr as
// "first-sound-at NS" (CLOCK_REALTIME in nanoseconds), for bench/speak_bench.sh.
class TracingOutput : public platform::AudioOutput {
 public:
  explicit TracingOutput(std::unique_ptr<platform::AudioOutput> inner) : inner_(std::move(inner)) {}
  bool Open(int rate) override { return inner_->Open(rate); }
  bool Write(const std::int16_t* samples, std::size_t count) override {
    if (!traced_) {
      traced_ = true;
      timespec now{};
      clock_gettime(CLOCK_REALTIME, &now);
      std::fprintf(stderr, "first-sound-at %lld%09ld\n", static_cast<long long>(now.tv_sec),
                   now.tv_nsec);
    }
    return inner_->Write(samples, count);
  }
  void Drain() override { inner_->Drain(); }
  void Flush() override { inner_->Flush(); }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<platform::AudioOutput> inner_;
  bool traced_ = false;
};

platform::AudioOutputFactory SoundOutput() {
  if (std::getenv("MZREADER_TRACE") == nullptr) return platform::CreateSystemAudioOutput;
  return [] { return std::make_unique<TracingOutput>(platform::CreateSystemAudioOutput()); };
}

int RunSpeakText(Args& args, bool list, const std::optional<std::string>& voice) {
  bool wavMissing = false;
  const std::optional<std::string> wav = args.TakeOption("--wav", &wavMissing);
  if (wavMissing || (list ? !args.words.empty() || voice || wav : args.words.size() != 1)) {
    Complain(kSpeakUsage);
    return kExitUsage;
  }
  if (!LoadEngine()) return kExitUnusable;
  platform::EspeakSpeechEngine engine(SoundOutput());
  if (list) {
    std::string names;
    for (const std::string& name : engine.VoiceNames()) names += name + "\n";
    std::fwrite(names.data(), 1, names.size(), stdout);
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
  if (engine.Problem() != platform::SpeechProblem::None) {
    Complain(
        "speak: no sound output can be opened (PulseAudio, PipeWire or ALSA); --wav FILE writes "
        "the speech to a file instead");
    return kExitUnusable;
  }
  engine.Speak(text);
  engine.WaitUntilDone();
  return kExitOk;
}

}  // namespace

int RunSpeak(Args& args) {
  const bool list = args.TakeFlag("--list-voices");
  bool voiceMissing = false;
  const std::optional<std::string> voice = args.TakeOption("--voice", &voiceMissing);
  if (voiceMissing) {
    Complain(kSpeakUsage);
    return kExitUsage;
  }
  const bool chapters = std::any_of(args.words.begin(), args.words.end(), [](const auto& w) {
    return w == "--items" || w == "--out" || w == "--format" || w == "--rate";
  });
  return chapters && !list ? RunSpeakChapters(args, voice) : RunSpeakText(args, list, voice);
}

}  // namespace mz::cli
