// Speech Dispatcher through a server of the test's own: a private configuration, socket and run
// folder under a temporary folder, its sound going to a file through ALSA. Skipped, with one line
// saying why, where the server cannot be had.
#include "platform/speech/speech_dispatcher_engine.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "core/support/temp_folder.h"
#include "platform/speech/speech_service.h"
#include "platform/speech/voice_choice.h"
#include "platform/utterance_ends.h"

// Runs the Speech Dispatcher client engine against a server process started for each fixture test.
// PrivateServer writes a configuration into a temporary folder, spawns the server and returns from
// Start once a client can connect; the tests then pass its address to the engines. Utterance ends
// reach the tests through UtteranceEnds, which lets them wait for an outcome by id. Sound is
// checked by the size of the file ALSA writes. The last test needs no server: it points the
// engines at a socket that does not exist.
extern char** environ;

namespace mz::platform {
namespace {

namespace fs = std::filesystem;
using mz::testing::TempFolder;

constexpr char kModules[] = "/usr/lib/speech-dispatcher-modules";

// A speech-dispatcher server of the test's own.
class PrivateServer {
 public:
  // Starts it; false (with the reason in `why`) when that is not possible here.
  bool Start(std::string* why) {
    // Everything the server reads or writes is placed under this root, so the folders must exist
    // before the streams below open files in them.
    const std::string root = folder_.path();
    for (const char* sub : {"/conf/modules", "/run", "/log", "/home"})
      fs::create_directories(root + sub);
    const bool espeak = fs::exists(std::string(kModules) + "/sd_espeak-ng");
    // Makes ALSA's default device write raw samples to played.raw and pass them on to the null
    // device, so no sound card is needed. played() reads the size of that file.
    std::ofstream(root + "/home/.asoundrc")
        << "pcm.!default { type file; slave.pcm \"null\"; file \"" << root
        << "/played.raw\"; format \"raw\" }\n";
    std::ofstream conf(root + "/conf/speechd.conf");
    conf << "LogLevel 3\nLogDir \"" << root << "/log\"\nAudioOutputMethod \"alsa\"\n"
         << "AddModule \"dummy\" \"sd_dummy\" \"\"\n";
    // The dummy module is configured either way; eSpeak becomes the default only where its module
    // binary exists. The tests take the same branch by looking for "espeak-ng" in Modules().
    if (espeak) {
      conf << "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
           << "DefaultModule espeak-ng\n";
      fs::copy_file("/etc/speech-dispatcher/modules/espeak-ng.conf",
                    root + "/conf/modules/espeak-ng.conf");
    } else {
      conf << "DefaultModule dummy\n";
    }
    // Closed by hand to flush the text to disk: the server reads this file as soon as it is
    // spawned, while `conf` would otherwise stay open until Start returns.
    conf.close();
    socket_ = root + "/run/speechd.sock";

    // Wait for the socket with inotify, not by polling the disk.
    const int watch = inotify_init1(IN_CLOEXEC);
    // The watch is set before the server is spawned, so a socket created at once still leaves an
    // event to wake the wait below.
    if (watch < 0 || inotify_add_watch(watch, (root + "/run").c_str(), IN_CREATE) < 0) {
      *why = "inotify is not available";
      return false;
    }
    // This is the child's whole environment, nothing is inherited. HOME leads ALSA to the
    // .asoundrc written above, and the XDG folders keep the user's own configuration and running
    // server out of the test.
    std::vector<std::string> env = {"HOME=" + root + "/home", "XDG_RUNTIME_DIR=" + root + "/run",
                                    "XDG_CONFIG_HOME=" + root + "/home/.config",
                                    "PATH=/usr/bin:/bin"};
    // `-s` keeps the server in the foreground, so the spawned pid is the server itself and the
    // destructor can signal and reap it. `-t 0` turns off its exit when no client is connected.
    std::vector<std::string> args = {"speech-dispatcher",
                                     "-s",
                                     "-t",
                                     "0",
                                     "-c",
                                     "unix_socket",
                                     "-S",
                                     socket_,
                                     "-C",
                                     root + "/conf",
                                     "-m",
                                     kModules,
                                     "-P",
                                     root + "/run/pid",
                                     "-L",
                                     root + "/log"};
    // argv and envp hold pointers into the strings of `args` and `env`, so neither vector may
    // change before the spawn. Both arrays end with a null pointer, as posix_spawnp requires.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawnp(&pid_, "speech-dispatcher", nullptr, nullptr, argv.data(), envp.data()) != 0) {
      close(watch);
      // The pid is unspecified after a failed spawn; -1 keeps the destructor from signalling some
      // other process.
      pid_ = -1;
      *why = "speech-dispatcher cannot be started";
      return false;
    }
    // One deadline covers both waits: if the socket takes 10 s to appear, 5 s remain for the first
    // connection.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The folder also receives other entries, such as the pid file, so an event only means "look
    // again". Checking before polling also covers a socket that is already there.
    while (!fs::exists(socket_)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd events{watch, POLLIN, 0};
      if (left.count() <= 0 || poll(&events, 1, static_cast<int>(left.count())) <= 0) break;
      // Takes the queued events out; left unread, they would make the next poll return immediately
      // and the loop spin.
      char buffer[4096];
      (void)read(watch, buffer, sizeof buffer);
    }
    close(watch);
    // The loop also ends on a timeout or a poll error, so the socket itself decides.
    if (!fs::exists(socket_)) {
      *why = "speech-dispatcher did not open its socket within 15 s";
      return false;
    }
    // The socket is bound before the service listens on it: wait until a client gets through.
    while (!Accepts()) {
      if (std::chrono::steady_clock::now() >= deadline) {
        *why = "speech-dispatcher did not take connections within 15 s";
        return false;
      }
      // With no descriptors to watch, poll is simply a 10 ms sleep between attempts.
      poll(nullptr, 0, 10);
    }
    return true;
  }

  // True when a connection to the socket is accepted.
  [[nodiscard]] bool Accepts() const {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Zeroed first because string::copy adds no terminator; the last byte of sun_path stays null.
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    socket_.copy(where.sun_path, sizeof where.sun_path - 1);
    const bool accepted = connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0;
    close(fd);
    return accepted;
  }

  // Waits until the server has exited before the members are destroyed, so folder_ outlives the
  // process writing into it. Without a child there is nothing to do.
  ~PrivateServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }

  [[nodiscard]] std::string address() const { return "unix_socket:" + socket_; }
  // Size in bytes of the sound written so far; 0 while the file does not exist.
  [[nodiscard]] std::uintmax_t played() const {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(folder_.path() + "/played.raw", error);
    return error ? 0 : size;
  }

 private:
  TempFolder folder_;
  std::string socket_;
  pid_t pid_ = -1;
};

class SpeechDispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!SpeechDispatcherEngine::Available()) {
      why = "built without libspeechd";
    } else if (!fs::exists("/usr/bin/speech-dispatcher")) {
      why = "speech-dispatcher is not installed";
    } else {
      server_ = std::make_unique<PrivateServer>();
      // Dropping the object after a failed Start also stops a server that was spawned but never
      // became reachable. The null pointer then skips the test, so test bodies use server_
      // unchecked.
      if (!server_->Start(&why)) server_.reset();
    }
    if (!server_) GTEST_SKIP() << "Speech Dispatcher test skipped: " << why;
  }
  std::unique_ptr<PrivateServer> server_;
};

// Follows one engine from connecting through listing voices to the three ways a reading ends here:
// played out, stopped, and replaced.
TEST_F(SpeechDispatcher, ModulesVoicesAndReading) {
  SpeechDispatcherEngine engine(server_->address());
  ASSERT_TRUE(engine.Initialise());
  EXPECT_EQ(engine.Problem(), SpeechProblem::None);
  const std::vector<std::string> modules = engine.Modules();
  EXPECT_FALSE(modules.empty());
  const std::vector<std::string> voices = engine.VoiceNames();
  ASSERT_FALSE(voices.empty());
  for (const std::string& voice : voices) EXPECT_EQ(voice.rfind("Speech Dispatcher: ", 0), 0u);
  const bool espeak = std::find(modules.begin(), modules.end(), "espeak-ng") != modules.end();
  if (espeak) {
    // The eSpeak module comes as one entry, its voice for Chinese, first on the tab.
    const std::string chinese = "Speech Dispatcher: espeak-ng (zh)";
    EXPECT_NE(std::find(voices.begin(), voices.end(), chinese), voices.end());
    EXPECT_EQ(VoiceTabOrder(voices).front(), chinese);
    engine.SelectVoice(chinese);
  }

  UtteranceEnds ends;
  engine.SetUtteranceEndHandler(ends.Handler());
  engine.SetRate(5);
  const UtteranceId read = engine.Speak("你好");
  EXPECT_EQ(ends.WaitFor(read), UtteranceOutcome::Completed);
  // Only asked of eSpeak, since the dummy module is not relied on to produce sound through ALSA.
  if (espeak) {
    EXPECT_GT(server_->played(), 0u);  // the service played it (into the ALSA file)
  }

  // A long reading stopped, and one replaced by the next one, end Stopped.
  std::string text;
  // 40 times 16 characters makes 640, long enough to be still unfinished when Stop or the next
  // Speak arrives.
  for (int i = 0; i < 40; ++i) text += "混沌未分天地乱，茫茫渺渺无人见。";
  const UtteranceId stopped = engine.Speak(text);
  engine.Stop();
  EXPECT_EQ(ends.WaitFor(stopped), UtteranceOutcome::Stopped);
  EXPECT_FALSE(engine.Pause());  // the reader stops and reads the sentence again
  const UtteranceId replaced = engine.Speak(text);
  const UtteranceId last = engine.Speak("好");
  // WaitFor leaves the ends in its list, so the order of these two checks does not depend on which
  // end arrives first.
  EXPECT_EQ(ends.WaitFor(replaced), UtteranceOutcome::Stopped);
  EXPECT_EQ(ends.WaitFor(last), UtteranceOutcome::Completed);
}

// The combined engine must route Speak to the engine owning the selected voice and report both
// engines' ends to the one handler. eSpeak plays into memory here, so it needs no sound device
// either.
TEST_F(SpeechDispatcher, TheReadersEngineOffersBothEngines) {
  ReaderSpeechEngine engine(
      std::make_unique<EspeakSpeechEngine>([] {
        return std::make_unique<MemoryAudioOutput>(std::make_shared<std::vector<std::int16_t>>());
      }),
      std::make_unique<SpeechDispatcherEngine>(server_->address()));
  const std::vector<std::string> voices = engine.VoiceNames();
  ASSERT_NE(std::find(voices.begin(), voices.end(), kDefaultVoiceName), voices.end());
  const auto dispatcher = std::find_if(voices.begin(), voices.end(), [](const std::string& v) {
    return v.rfind("Speech Dispatcher: ", 0) == 0;
  });
  ASSERT_NE(dispatcher, voices.end());

  UtteranceEnds ends;
  engine.SetUtteranceEndHandler(ends.Handler());
  engine.SelectVoice(*dispatcher);
  EXPECT_FALSE(engine.ReadsPinyin());
  const UtteranceId first = engine.Speak("你好");
  EXPECT_EQ(ends.WaitFor(first), UtteranceOutcome::Completed);
  engine.SelectVoice(kDefaultVoiceName);  // back to eSpeak NG
  EXPECT_TRUE(engine.ReadsPinyin());
  const UtteranceId second = engine.Speak("你好");
  // Ids must differ across the two engines, because the handler and WaitFor tell readings apart by
  // id alone.
  EXPECT_NE(second, first);
  EXPECT_EQ(ends.WaitFor(second), UtteranceOutcome::Completed);
}

// A plain TEST, so it also runs where the fixture would skip. An unreachable service must cost the
// reader only its voices: the list equals that of eSpeak alone, and stderr stays empty.
TEST(SpeechDispatcherMissing, OnlyESpeakNgAndNothingSaid) {
  TempFolder folder;
  ReaderSpeechEngine engine(
      std::make_unique<EspeakSpeechEngine>(),
      std::make_unique<SpeechDispatcherEngine>("unix_socket:" + folder.File("none.sock")));
  ::testing::internal::CaptureStderr();
  const std::vector<std::string> voices = engine.VoiceNames();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(voices, EspeakSpeechEngine().VoiceNames());
  EXPECT_TRUE(engine.Initialise());
  engine.SelectVoice("Speech Dispatcher: espeak-ng (zh)");  // not listed: no change
  EXPECT_TRUE(engine.ReadsPinyin());
  // Used directly, the engine does name the problem that the combined engine kept quiet about.
  SpeechDispatcherEngine unreachable("unix_socket:" + folder.File("none.sock"));
  EXPECT_EQ(unreachable.Problem(), SpeechProblem::NoSpeechService);
}

}  // namespace
}  // namespace mz::platform
