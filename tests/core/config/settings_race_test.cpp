// Two readers writing one novel's settings file at the same moment (two instances, two home folders
// sharing a novel) lose nothing: every read-modify-write re-reads the file under its lock.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "core/config/novel_config.h"
#include "core/config/settings_churn.h"
#include "core/support/temp_folder.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;
using testing::RaceKind;
using testing::TempFolder;

// Readers that start together: each child runs "settings_churn race" and waits for the end of its
// standard input, which Start() gives all of them at once.
class Racers {
 public:
  void Add(RaceKind kind, const std::string& file, const std::string& tag, int count) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::dup2(fds[0], STDIN_FILENO);
      const std::string n = std::to_string(count);
      ::execl(MZ_SETTINGS_CHURN, MZ_SETTINGS_CHURN, "race",
              kind == RaceKind::Keys ? "keys" : "bookmarks", file.c_str(), tag.c_str(), n.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[0]);
    children_.push_back({pid, fds[1]});
  }
  // Lets them go and waits for them; true when every one finished every write.
  bool Run() {
    for (Child& child : children_) ::close(child.start);
    bool ok = true;
    for (Child& child : children_) {
      int status = 0;
      ::waitpid(child.pid, &status, 0);
      ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    children_.clear();
    return ok;
  }

 private:
  struct Child {
    pid_t pid;
    int start;
  };
  std::vector<Child> children_;
};

TEST(SettingsRace, TwoReadersAddingBookmarksAtOnceLoseNone) {
  TempFolder folder;
  const std::string file = folder.File("novel.mzcfg");
  // Five each fill the ten places, so a lost bookmark would show as a gap or a repeat.
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::remove(file.c_str());
    Racers racers;
    racers.Add(RaceKind::Bookmarks, file, "甲", 5);
    racers.Add(RaceKind::Bookmarks, file, "乙", 5);
    ASSERT_TRUE(racers.Run());
    const auto stored = NovelConfig(file).Bookmarks();
    for (const char* tag : {"甲", "乙"}) {
      for (int i = 1; i <= 5; ++i) {
        const Gbk bookmark = testing::RacingBookmark(tag, i);
        EXPECT_EQ(std::count(stored.begin(), stored.end(), bookmark), 1) << tag << i;
      }
    }
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(SettingsRace, ThreeReadersWritingKeysAtOnceLoseNone) {
  TempFolder folder;
  const std::string file = folder.File("novel.mzcfg");
  Racers racers;
  for (const char* tag : {"a", "b", "c"}) racers.Add(RaceKind::Keys, file, tag, 150);
  ASSERT_TRUE(racers.Run());
  const NovelConfig novel(file);
  for (const char* tag : {"a", "b", "c"}) {
    for (int i = 1; i <= 150; ++i) {
      EXPECT_EQ(novel.Read("争用"_gbk, testing::RacingKey(tag, i)), "1") << tag << i;
    }
  }
}

}  // namespace
}  // namespace mz
