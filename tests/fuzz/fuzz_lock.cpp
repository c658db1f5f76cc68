// Settings writers racing on the files of one folder: three threads (each opening the folder's lock
// on its own, as separate processes do) write, delete and add bookmarks at the same time, and no
// change is lost: afterwards every key holds the last value its writer gave it, and every bookmark
// a writer added last is still in its file unless that writer added more than the file keeps.
//
// Input: for each operation two bytes: the writer (byte % 3) with the file (byte / 3 % 2) and what
// it does (byte: bit 0 delete, bit 1 bookmark, the rest the key and value).
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/bookmarks/bookmarks.h"
#include "core/config/ini.h"
#include "core/config/novel_config.h"

namespace {

constexpr int kWriters = 3;
constexpr int kFiles = 2;

struct Operation {
  int file = 0;
  std::uint8_t what = 0;
};

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string Key(int writer, int k) {
  return "w" + std::to_string(writer) + "k" + std::to_string(k);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > 96) return 0;
  std::string pattern = (std::filesystem::temp_directory_path() / "mzfuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 0;
  const std::string folder = pattern;
  const std::array<std::string, kFiles> files = {folder + "/a.mzcfg", folder + "/b.mzcfg"};

  std::array<std::vector<Operation>, kWriters> plans;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    plans[data[i] % kWriters].push_back({data[i] / kWriters % kFiles, data[i + 1]});
  }
  // What each writer expects at the end: its keys' last values (nullopt: deleted) and the
  // bookmarks it added, in order.
  std::array<std::array<std::map<std::string, std::optional<std::string>>, kFiles>, kWriters> keys;
  std::array<std::array<std::vector<std::string>, kFiles>, kWriters> added;
  std::vector<std::thread> threads;
  std::array<bool, kWriters> ok{};
  for (int w = 0; w < kWriters; ++w) {
    threads.emplace_back([&, w] {
      ok[static_cast<std::size_t>(w)] = true;
      for (const Operation& op : plans[static_cast<std::size_t>(w)]) {
        const mz::NovelConfig novel(files[static_cast<std::size_t>(op.file)]);
        const int k = op.what >> 2 & 7;
        mz::FileResult result;
        if (op.what & 2) {
          const std::string text = mz::MakeBookmarkText(w * 100 + op.what, Key(w, k));
          result = mz::AddBookmarkToFile(novel, text).result;
          added[w][op.file].push_back(text);
        } else if (op.what & 1) {
          result = novel.Delete("争用", Key(w, k));
          keys[w][op.file][Key(w, k)] = std::nullopt;
        } else {
          const std::string value = std::to_string(op.what);
          result = novel.Write("争用", Key(w, k), value);
          keys[w][op.file][Key(w, k)] = value;
        }
        ok[static_cast<std::size_t>(w)] = ok[static_cast<std::size_t>(w)] && result.ok;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  std::array<std::size_t, kFiles> bookmarkCount{};
  for (int w = 0; w < kWriters; ++w) {
    Check(ok[static_cast<std::size_t>(w)]);
    for (int f = 0; f < kFiles; ++f) bookmarkCount[f] += added[w][f].size();
  }
  for (int f = 0; f < kFiles; ++f) {
    const mz::NovelConfig novel(files[static_cast<std::size_t>(f)]);
    const auto stored = novel.Bookmarks();
    for (int w = 0; w < kWriters; ++w) {
      for (const auto& [key, value] : keys[w][f]) {
        const std::string read = novel.Read("争用", key, "<none>");
        Check(read == value.value_or("<none>"));
      }
      // With ten places at most, a bookmark is sure to stay only while the file got ten or fewer.
      if (bookmarkCount[f] <= static_cast<std::size_t>(mz::NovelConfig::kBookmarkKeys)) {
        for (const std::string& text : added[w][f]) {
          Check(std::count(stored.begin(), stored.end(), text) == 1);
        }
      }
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
