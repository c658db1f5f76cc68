// The core of a page turn at the end of a novel: finding the last item's page and composing it
// (LocatePageText, the sub-page cut of an over-long page, ComposePage), with reflow off and on,
// for the big file built by tests/corpus/make_big.sh (67 MB, mode "支持分卷" with the default
// patterns) and for xiyouji (1.4 MB, "第X回 *" in mode "直接分页"), as bench/measure_reader.sh
// turns the page in the window. The page turn of the big file should cost no more than that of
// the 1 MB novel: composition is linear in the page, not in the novel.
//
//   MZ_BIG_FILE=/tmp/big_shared.gbk.txt MZ_CORPUS_DIR=tests/corpus ./compose_bench

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/config/program_config.h"
#include "core/display/page_composer.h"
#include "core/pagination/locate_page.h"
#include "core/pagination/paginate.h"
#include "core/text/encoding.h"

namespace {

struct Novel {
  mz::Gbk text;
  mz::PaginationResult result;
  mz::Gbk mode;
};

Novel Load(const std::string& path, const mz::Gbk& mode, const mz::Gbk& pagePattern) {
  Novel novel;
  novel.text = mz::ReadNovelFile(path).text;
  novel.mode = mode;
  mz::PaginationSettings settings;
  settings.mode = mode;
  settings.volumePattern = mz::DefaultVolumeExpr();
  settings.pagePattern = pagePattern;
  settings.pageSize = 10000;
  if (!novel.text.empty()) novel.result = mz::PaginateNovel(novel.text, settings);
  return novel;
}

const Novel& Big() {
  static const Novel novel = [] {
    const char* path = std::getenv("MZ_BIG_FILE");
    return Load(path != nullptr ? path : "/tmp/big_shared.gbk.txt", mz::ModeVolumes(),
                mz::DefaultPageExpr());
  }();
  return novel;
}

const Novel& Xiyouji() {
  static const Novel novel = [] {
    const char* corpus = std::getenv("MZ_CORPUS_DIR");
    return Load(std::string(corpus != nullptr ? corpus : "tests/corpus") + "/xiyouji.gbk.txt",
                mz::ModeDirect(),
                mz::Utf8ToGbk("第([零一二三四五六七八九十百]{1,10})回[ |　](.*?)\\n"));
  }();
  return novel;
}

void TurnToTheLastPage(benchmark::State& state, const Novel& novel) {
  if (novel.text.empty() || novel.result.table.Count() < 2) {
    state.SkipWithError("no novel: set MZ_BIG_FILE (tests/corpus/make_big.sh) and MZ_CORPUS_DIR");
    return;
  }
  const int last = novel.result.table.Count() - 1;
  mz::PageStore store = novel.result.store;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const mz::PageLocation page =
        mz::LocatePageText(novel.text, novel.result.table, store, novel.mode, last);
    if (page.pageText.size() > mz::kLongPageBytes)
      (void)store.SplitLongPage(novel.text, page.slice, mz::kSubPageSize, last);
    mz::PageRequest request;
    request.title = mz::Gbk(novel.result.table.Text(last));
    request.pageText = page.pageText;
    request.reflow = state.range(0) != 0;
    const mz::ComposedPage composed = mz::ComposePage(request);
    bytes = page.pageText.size();
    benchmark::DoNotOptimize(composed.bookContent.data());
  }
  state.counters["page_bytes"] = static_cast<double>(bytes);
}

void BM_PageTurnBig(benchmark::State& state) { TurnToTheLastPage(state, Big()); }
void BM_PageTurnXiyouji(benchmark::State& state) { TurnToTheLastPage(state, Xiyouji()); }

// Composition alone, of a page of 20000 bytes (the longest shown whole) of xiyouji's text.
void BM_ComposeLongestWholePage(benchmark::State& state) {
  const Novel& novel = Xiyouji();
  if (novel.text.size() < mz::kLongPageBytes * 2) {
    state.SkipWithError("no xiyouji: set MZ_CORPUS_DIR");
    return;
  }
  const std::string_view text =
      std::string_view(novel.text).substr(novel.text.size() / 2, mz::kLongPageBytes);
  for (auto _ : state) {
    mz::PageRequest request;
    request.pageText = text;
    request.reflow = state.range(0) != 0;
    const mz::ComposedPage composed = mz::ComposePage(request);
    benchmark::DoNotOptimize(composed.bookContent.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_PageTurnBig)->ArgName("reflow")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageTurnXiyouji)->ArgName("reflow")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeLongestWholePage)
    ->ArgName("reflow")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
