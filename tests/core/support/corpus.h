#pragma once
// The novels of the test corpus: the folder named by the environment variable MZ_CORPUS_DIR, else
// the build's MZ_CORPUS_DIR (tests/corpus of the checkout unless the build names another). A test
// that reads one starts with
//   MZ_REQUIRE_CORPUS("xiyouji.gbk.txt", "yulihun.gbk.txt");
// and, when a file is not there, fails at once with one line naming the path it looked for,
// instead of failing every later check on an empty text. MZ_REQUIRE_CORPUS() with no names
// requires the folder itself.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace mz::testing {

inline std::filesystem::path CorpusDir() {
  const char* folder = std::getenv("MZ_CORPUS_DIR");
  return folder != nullptr && *folder != '\0' ? folder : MZ_CORPUS_DIR;
}

inline std::filesystem::path CorpusPath(std::string_view name) { return CorpusDir() / name; }

// The first of `names` that is no regular file of the corpus folder (the folder when `names` is
// empty and it is no folder); "" when everything is there.
inline std::string MissingCorpusFile(std::initializer_list<std::string_view> names) {
  std::error_code error;
  if (names.size() == 0) {
    return std::filesystem::is_directory(CorpusDir(), error) ? std::string() : CorpusDir().string();
  }
  for (const std::string_view name : names) {
    if (!std::filesystem::is_regular_file(CorpusPath(name), error))
      return CorpusPath(name).string();
  }
  return {};
}

}  // namespace mz::testing

#define MZ_REQUIRE_CORPUS(...)                                                                  \
  do {                                                                                          \
    const std::string mz_missing_corpus_file = ::mz::testing::MissingCorpusFile({__VA_ARGS__}); \
    if (!mz_missing_corpus_file.empty())                                                        \
      GTEST_FAIL() << "no corpus file at " << mz_missing_corpus_file                            \
                   << " (the tests read their novels from MZ_CORPUS_DIR)";                      \
  } while (false)
