// Settings files survive a writer killed at any moment and a full disk: each file is always either
// its old or its new content, never a mix, and a failed write says which file it was.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <random>
#include <string>

#include "core/config/display_style.h"
#include "core/config/novel_config.h"
#include "core/config/program_config.h"
#include "core/config/settings_churn.h"
#include "core/config/view_config.h"
#include "core/display/style_sheet.h"
#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/novel/first_open.h"
#include "core/support/temp_folder.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;
using testing::ChurnKind;
using testing::TempFolder;
using Files = std::map<std::string, std::string>;

// The files after each step, replayed in a folder of the test's own; steps before the oldest one
// still asked for are dropped.
class ReplayedSteps {
 public:
  ReplayedSteps(ChurnKind kind, std::string folder) : kind_(kind), folder_(std::move(folder)) {
    testing::SeedChurnFiles(kind_, folder_);
    states_.push_back(testing::ChurnFiles(kind_, folder_));
  }

  const Files& After(int step) {
    while (first_ + static_cast<int>(states_.size()) <= step) {
      const int n = first_ + static_cast<int>(states_.size());
      const FileResult written = testing::ChurnStep(kind_, folder_, n);
      EXPECT_TRUE(written) << written.error;
      states_.push_back(testing::ChurnFiles(kind_, folder_));
    }
    while (first_ < step - 1) {
      states_.pop_front();
      ++first_;
    }
    return states_[static_cast<std::size_t>(step - first_)];
  }

 private:
  ChurnKind kind_;
  std::string folder_;
  int first_ = 0;
  std::deque<Files> states_;
};

// The child process running settings_churn; it reports each completed step on a pipe.
class ChurnProcess {
 public:
  ChurnProcess(ChurnKind kind, const std::string& folder, int first) : last_(first - 1) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      // A child outliving a crashed test would go on writing forever.
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::dup2(fds[1], STDOUT_FILENO);
      const std::string firstText = std::to_string(first);
      ::execl(MZ_SETTINGS_CHURN, MZ_SETTINGS_CHURN, testing::ChurnKindName(kind), folder.c_str(),
              firstText.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~ChurnProcess() {
    if (pid_ > 0) Kill();
    if (out_ >= 0) ::close(out_);
  }
  ChurnProcess(const ChurnProcess&) = delete;
  ChurnProcess& operator=(const ChurnProcess&) = delete;

  // Waits until step `step` is reported done; false when the child ended before.
  bool WaitForStep(int step) {
    while (last_ < step) {
      if (!ReadReports()) return false;
    }
    return true;
  }

  // SIGKILL; true when the child was still running (it died of the signal). Reads the reports it
  // made before it died.
  bool Kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    while (ReadReports()) {
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  // The last step the child reported done.
  [[nodiscard]] int last() const { return last_; }

 private:
  bool ReadReports() {
    char buffer[256];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0) return n < 0 && errno == EINTR;
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == '\n') {
        last_ = std::stoi(line_);
        line_.clear();
      } else {
        line_ += buffer[i];
      }
    }
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int last_;
  std::string line_;
};

class SettingsKilledMidWrite : public ::testing::TestWithParam<ChurnKind> {};

TEST_P(SettingsKilledMidWrite, FileIsAlwaysTheOldOrTheNewContent) {
  const ChurnKind kind = GetParam();
  TempFolder live;
  TempFolder reference;
  testing::SeedChurnFiles(kind, live.path());
  ReplayedSteps steps(kind, reference.path());
  ASSERT_EQ(testing::ChurnFiles(kind, live.path()), steps.After(0));

  std::mt19937 random(14);
  std::uniform_int_distribution<int> stepsBeforeKill(0, 3);
  std::uniform_int_distribution<int> microsecondsBeforeKill(0, 3000);
  int next = 1;
  for (int kill = 0; kill < 30; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill) + " from step " + std::to_string(next));
    ChurnProcess child(kind, live.path(), next);
    ASSERT_TRUE(child.WaitForStep(next + stepsBeforeKill(random))) << "the writer stopped";
    ::usleep(static_cast<useconds_t>(microsecondsBeforeKill(random)));
    ASSERT_TRUE(child.Kill()) << "the writer stopped before it was killed";

    // Step last() is done; step last() + 1 may or may not have replaced each file.
    const int done = child.last();
    const Files& before = steps.After(done);
    const Files& after = steps.After(done + 1);
    const Files actual = testing::ChurnFiles(kind, live.path());
    for (const auto& [name, bytes] : actual) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(bytes == before.at(name) || bytes == after.at(name))
          << bytes.size() << " bytes; step " << done << " left " << before.at(name).size()
          << ", step " << done + 1 << " " << after.at(name).size();
    }
    if (::testing::Test::HasFailure()) return;
    next = actual == after ? done + 2 : done + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, SettingsKilledMidWrite,
                         ::testing::Values(ChurnKind::ProgramConfig, ChurnKind::NovelConfig,
                                           ChurnKind::ViewConfig, ChurnKind::StyleSheet),
                         [](const auto& info) { return testing::ChurnKindName(info.param); });

// A full disk for the test: a 256 KiB tmpfs on `folder`, mounted in a mount namespace of this
// process alone, or, where mounting is not permitted, the writer's fault hook.
class FullDisk {
 public:
  explicit FullDisk(std::string folder) : folder_(std::move(folder)) {
    mounted_ = ::unshare(CLONE_NEWNS) == 0 &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=256k") == 0;
  }
  ~FullDisk() {
    SetWriteFaultForTesting(std::nullopt);
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  [[nodiscard]] const char* how() const { return mounted_ ? "tmpfs" : "write-fault hook"; }

  // Takes every free block (a file that grows until the file system refuses).
  void Fill() {
    if (!mounted_) {
      SetWriteFaultForTesting(0);
      return;
    }
    const int fd = ::open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
  }
  void Free() {
    SetWriteFaultForTesting(std::nullopt);
    if (mounted_) ::unlink((folder_ + "/filler").c_str());
  }

 private:
  std::string folder_;
  bool mounted_ = false;
};

TEST(SettingsOnFullDisk, OldFileStaysWholeAndTheFailureNamesIt) {
  TempFolder folder;
  FullDisk disk(folder.path());
  SCOPED_TRACE(disk.how());
  const AppPaths paths{folder.path()};
  const ProgramConfig config(paths.configPath());
  const NovelConfig novel(folder.path() + "/novel.mzcfg");
  const ViewConfig view(folder.path() + "/View.ini");
  DisplayStyle style;
  ASSERT_TRUE(config.SetPagePattern(DefaultPageExpr()));
  ASSERT_TRUE(config.SetRecentFile(1, "/书/甲.txt"_gbk));
  ASSERT_TRUE(novel.SetReadingPosition(3));
  ASSERT_TRUE(view.SaveLayout(200, "#000000", "#FFFFFF", false));
  ASSERT_TRUE(WriteStyleFiles(paths, style));
  style.fontSize = 30;
  FirstOpenChoice choice;
  choice.novelName = "甲"_gbk;
  choice.mode = ModeVolumes();

  const struct {
    const char* name;
    std::string path;
    std::function<FileResult()> write;
  } writers[] = {
      {"page pattern", config.path(), [&] { return config.SetPagePattern("第X回"_gbk); }},
      {"recent file deleted", config.path(), [&] { return config.DeleteRecentFile(1); }},
      {"display style", config.path(), [&] { return SaveDisplayStyle(config, style); }},
      {"reading position", novel.path(), [&] { return novel.SetReadingPosition(4); }},
      {"first-open choice", novel.path(),
       [&] { return WriteFirstOpenChoice(novel.path(), choice); }},
      {"view layout", view.path(),
       [&] { return view.SaveLayout(300, "#000000", "#FFFFFF", true); }},
      {"style sheet", paths.cssPath(), [&] { return WriteStyleFiles(paths, style); }},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    const std::string old = ReadFileBytes(w.path).value_or("");
    disk.Fill();
    const FileResult written = w.write();
    EXPECT_FALSE(written);
    EXPECT_EQ(written.error, "cannot write " + w.path + ": No space left on device");
    EXPECT_EQ(ReadFileBytes(w.path), old);
    disk.Free();
    EXPECT_TRUE(w.write()) << "with room again";
  }
  // Nothing but the settings files: every temporary file of a failed write is gone.
  std::vector<std::string> names = ListFolder(folder.path(), false);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Config.ini", "View.ini", "novel.mzcfg", "模板"}));
  EXPECT_EQ(ListFolder(paths.templateFolder(), false).size(), 2U);
}

}  // namespace
}  // namespace mz
