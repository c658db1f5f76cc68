// The list of every hit ("查找全部") in the core, on the big file built by tests/corpus/make_big.sh
// (67 MB): the time to its first batch (what the window shows first; goal within 100 ms) and to
// the whole list, for a word of some 10 000 hits (云长), one of over a million (。) and the same
// as regular expressions; and the text of 50 rows, as a page of the list shows them.
//
//   MZ_BIG_FILE=/tmp/big_shared.gbk.txt ./find_bench

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stop_token>
#include <string>

#include "core/config/program_config.h"
#include "core/find/find_all.h"
#include "core/pagination/paginate.h"
#include "core/text/encoding.h"

namespace {

struct Novel {
  mz::Gbk text;
  mz::PaginationResult paginated;
};

const Novel& BigNovel() {
  static const Novel novel = [] {
    const char* path = std::getenv("MZ_BIG_FILE");
    Novel n;
    n.text = mz::ReadNovelFile(path != nullptr ? path : "/tmp/big_shared.gbk.txt").text;
    mz::PaginationSettings settings;
    settings.mode = mz::ModeVolumes();
    settings.volumePattern = mz::DefaultVolumeExpr();
    settings.pagePattern = mz::DefaultPageExpr();
    n.paginated = mz::PaginateNovel(n.text, settings);
    return n;
  }();
  return novel;
}

// The list of every hit of `utf8` (to its first batch only with `first`).
void FindAll(benchmark::State& state, const char* utf8, bool regex, bool first) {
  const Novel& novel = BigNovel();
  if (novel.text.empty()) {
    state.SkipWithError("no big file: run tests/corpus/make_big.sh and set MZ_BIG_FILE");
    return;
  }
  const mz::FindQuery query{mz::Utf8ToGbk(utf8), true, regex};
  std::size_t hits = 0;
  for (auto _ : state) {
    std::stop_source stop;
    const mz::FindAllResult result = mz::FindAllInNovel(
        novel.text, novel.paginated.table, novel.paginated.store, novel.paginated.mode, query,
        [&](std::span<const mz::FoundHit> batch) {
          benchmark::DoNotOptimize(batch.data());
          if (first) stop.request_stop();
        },
        stop.get_token());
    hits = result.count;
  }
  state.counters["hits"] = static_cast<double>(hits);
}

void BM_FirstBatch_10000Hits(benchmark::State& s) { FindAll(s, "云长", false, true); }
void BM_WholeList_10000Hits(benchmark::State& s) { FindAll(s, "云长", false, false); }
void BM_FirstBatch_MillionHits(benchmark::State& s) { FindAll(s, "。", false, true); }
void BM_WholeList_MillionHits(benchmark::State& s) { FindAll(s, "。", false, false); }
void BM_WholeList_Pattern_10000Hits(benchmark::State& s) { FindAll(s, "云[长]", true, false); }
void BM_WholeList_Pattern_MillionHits(benchmark::State& s) { FindAll(s, "。", true, false); }

// The rows of one screen of the list: 50 contexts, converted to traditional characters.
void BM_FiftyRows(benchmark::State& state) {
  const Novel& novel = BigNovel();
  if (novel.text.empty()) {
    state.SkipWithError("no big file: run tests/corpus/make_big.sh and set MZ_BIG_FILE");
    return;
  }
  std::vector<mz::FoundHit> hits;
  (void)mz::FindAllInNovel(novel.text, novel.paginated.table, novel.paginated.store,
                           novel.paginated.mode, {mz::Utf8ToGbk("云长"), true, false},
                           [&](std::span<const mz::FoundHit> batch) {
                             hits.insert(hits.end(), batch.begin(), batch.end());
                           });
  std::size_t row = 0;
  for (auto _ : state) {
    for (int k = 0; k < 50; ++k, row = (row + 197) % hits.size()) {
      const mz::HitContext context = mz::MakeHitContext(
          novel.text, hits[row].position, hits[row].length, mz::ConversionMode::Traditional);
      benchmark::DoNotOptimize(mz::HitContextHtml(context).data());
    }
  }
}

BENCHMARK(BM_FirstBatch_10000Hits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeList_10000Hits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstBatch_MillionHits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeList_MillionHits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeList_Pattern_10000Hits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeList_Pattern_MillionHits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiftyRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
