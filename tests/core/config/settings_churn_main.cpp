// settings_churn KIND FOLDER FIRST: runs ChurnStep(KIND, FOLDER, n) for n = FIRST, FIRST + 1, ...
// until it is killed (or after 100000 steps), writing "n\n" to standard output after each
// completed step. A failed step ends it with status 2 and the error on standard error.
//
// settings_churn race bookmarks|keys FILE TAG COUNT: waits until its standard input ends (so that
// the test can start several at the same moment), then runs Race on FILE; status 2 and the error
// on standard error when a write fails.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/config/settings_churn.h"

namespace {

int RunRace(int argc, char** argv) {
  if (argc != 6) return 1;
  const std::string_view kind = argv[2];
  if (kind != "bookmarks" && kind != "keys") return 1;
  char byte = 0;
  while (::read(STDIN_FILENO, &byte, 1) > 0) {
  }
  const mz::FileResult written = mz::testing::Race(
      kind == "keys" ? mz::testing::RaceKind::Keys : mz::testing::RaceKind::Bookmarks, argv[3],
      argv[4], std::atoi(argv[5]));
  if (!written) {
    std::fprintf(stderr, "%s\n", written.error.c_str());
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "race") {
    const int status = RunRace(argc, argv);
    if (status == 1) std::fprintf(stderr, "usage: settings_churn race bookmarks|keys FILE TAG N\n");
    return status;
  }
  mz::testing::ChurnKind kind{};
  if (argc != 4 || !mz::testing::ParseChurnKind(argv[1], kind)) {
    std::fprintf(stderr, "usage: settings_churn config|novel|view|style FOLDER FIRST\n");
    return 1;
  }
  const int first = std::atoi(argv[3]);
  for (int n = first; n < first + 100000; ++n) {
    const mz::FileResult written = mz::testing::ChurnStep(kind, argv[2], n);
    if (!written) {
      std::fprintf(stderr, "step %d: %s\n", n, written.error.c_str());
      return 2;
    }
    const std::string line = std::to_string(n) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) < 0) return 3;
  }
  return 0;
}
