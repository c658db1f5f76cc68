// settings_churn KIND FOLDER FIRST: runs ChurnStep(KIND, FOLDER, n) for n = FIRST, FIRST + 1, ...
// until it is killed (or after 100000 steps), writing "n\n" to standard output after each
// completed step. A failed step ends it with status 2 and the error on standard error.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/config/settings_churn.h"

int main(int argc, char** argv) {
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
