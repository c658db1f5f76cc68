// PaginateNovel on the big file built by tests/corpus/make_big.sh (67 MB, 70 volumes, 5 827
// chapters): mode "支持分卷" and "直接分页" with the default patterns, and mode "按字数分"; and
// DetectHeadings on the same text.
//
//   MZ_BIG_FILE=/tmp/big_shared.gbk.txt ./pagination_bench

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/config/novel_config.h"
#include "core/config/program_config.h"
#include "core/pagination/detect_headings.h"
#include "core/pagination/locate_page.h"
#include "core/pagination/paginate.h"
#include "core/regex/regex.h"
#include "core/text/encoding.h"

namespace {

const mz::Gbk& BigText() {
  static const mz::Gbk text = [] {
    const char* path = std::getenv("MZ_BIG_FILE");
    const mz::NovelFile file =
        mz::ReadNovelFile(path != nullptr ? path : "/tmp/big_shared.gbk.txt");
    return file.text;
  }();
  return text;
}

mz::PaginationSettings Settings(const mz::Gbk& mode) {
  mz::PaginationSettings settings;
  settings.mode = mode;
  settings.volumePattern = mz::DefaultVolumeExpr();
  settings.pagePattern = mz::DefaultPageExpr();
  settings.pageSize = 10000;
  return settings;
}

void Paginate(benchmark::State& state, const mz::Gbk& mode) {
  const mz::Gbk& text = BigText();
  if (text.empty()) {
    state.SkipWithError("no big file: run tests/corpus/make_big.sh and set MZ_BIG_FILE");
    return;
  }
  const mz::PaginationSettings settings = Settings(mode);
  int items = 0;
  for (auto _ : state) {
    const mz::PaginationResult result = mz::PaginateNovel(text, settings);
    items = result.table.Count();
    benchmark::DoNotOptimize(result.contentsHtml.data());
  }
  state.counters["items"] = items;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

void BM_PaginateVolumes(benchmark::State& state) { Paginate(state, mz::ModeVolumes()); }
void BM_PaginateDirect(benchmark::State& state) { Paginate(state, mz::ModeDirect()); }
void BM_PaginateBySize(benchmark::State& state) { Paginate(state, mz::ModeBySize()); }

// The parts of a pagination: reading the file, the conversion, and one pattern pass on all the
// threads this process may use, on one thread, and with the whole text converted at once.
void BM_ReadNovelFile(benchmark::State& state) {
  const char* path = std::getenv("MZ_BIG_FILE");
  for (auto _ : state) {
    const mz::NovelFile file =
        mz::ReadNovelFile(path != nullptr ? path : "/tmp/big_shared.gbk.txt");
    benchmark::DoNotOptimize(file.text.data());
  }
}

void BM_GbkToUtf8(benchmark::State& state) {
  const mz::Gbk& text = BigText();
  std::string utf8;
  for (auto _ : state) {
    utf8.clear();
    mz::AppendGbkAsUtf8(utf8, text);  // into the same buffer: no page faults
    benchmark::DoNotOptimize(utf8.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

void PatternPass(benchmark::State& state, const mz::Gbk& pattern, const mz::SearchPlan& plan) {
  const mz::SearchText search(BigText());
  const mz::Regex regex(pattern);
  for (auto _ : state) {
    const mz::RegexSearch found = regex.FindAll(search, 0, std::string_view::npos, plan);
    benchmark::DoNotOptimize(found.matches.data());
  }
}

void BM_VolumePatternPass(benchmark::State& state) {
  PatternPass(state, mz::DefaultVolumeExpr(), {});
}
void BM_PagePatternPass(benchmark::State& state) { PatternPass(state, mz::DefaultPageExpr(), {}); }
void BM_PagePatternPassOneThread(benchmark::State& state) {
  PatternPass(state, mz::DefaultPageExpr(), {.threads = 1});
}
// Every heading pattern but a line-local one led by plain characters takes this way.
void BM_CrossingPatternPass(benchmark::State& state) {
  PatternPass(state, "(?m)^\xB5\xDA.{1,10}\xD5\xC2.*$", {});
}
void BM_PagePatternPassWhole(benchmark::State& state) {
  PatternPass(state, mz::DefaultPageExpr(), {.threads = 1, .whole = true});
}

// Finding one page again (each display does this): a chapter in the middle and the last one.
void BM_LocatePageText(benchmark::State& state) {
  const mz::Gbk& text = BigText();
  const mz::PaginationResult result = mz::PaginateNovel(text, Settings(mz::ModeVolumes()));
  const int index = state.range(0) == 0 ? result.table.Count() / 2 : result.table.Count() - 1;
  for (auto _ : state) {
    const mz::PageLocation page =
        mz::LocatePageText(text, result.table, result.store, mz::ModeVolumes(), index);
    benchmark::DoNotOptimize(page.pageText.data());
  }
}

// Finding the headings (the ranked suggestions, verified by their patterns): goal, at most one
// pagination of the same text.
void BM_DetectHeadings(benchmark::State& state) {
  const mz::Gbk& text = BigText();
  std::size_t found = 0;
  for (auto _ : state) {
    const std::vector<mz::HeadingSuggestion> suggestions = mz::DetectHeadings(text);
    found = suggestions.size();
    benchmark::DoNotOptimize(suggestions.data());
  }
  state.counters["suggestions"] = static_cast<double>(found);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_PaginateVolumes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectHeadings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaginateDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaginateBySize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocatePageText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNovelFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GbkToUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VolumePatternPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagePatternPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagePatternPassOneThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossingPatternPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PagePatternPassWhole)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
