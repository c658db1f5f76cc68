// The list of every hit ("查找全部") in the window, on the big file built by
// tests/corpus/make_big.sh (67 MB): the panel of the reader window with its model, its search on
// a thread of its own and its list view, filled as the reader fills it. For each run it prints
//   first=<ms>  from the start of the search to the first paint of the list with rows in it
//               (goal: within 100 ms),
//   full=<ms>   to the end of the search with every row in the list,
//   end=<ms>    to the list scrolled to its last row and painted,
//   hits=<N> rows=<N> rss=<MB>,
// then the medians of first and full. The figures include the window thread's work on every
// batch (the rows added, the view laid out), as the user waits for it.
//
//   MZ_BIG_FILE=/tmp/big_shared.gbk.txt QT_QPA_PLATFORM=offscreen ./find_list_bench [TEXT] [RUNS]
//
// TEXT (UTF-8) defaults to "。" (over a million hits), RUNS to 5.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/find/find_all_model.h"
#include "app/find/find_all_panel.h"
#include "app/find/find_all_search.h"
#include "app/shell/app_state.h"
#include "core/config/program_config.h"
#include "core/pagination/paginate.h"
#include "core/text/encoding.h"

namespace {

long RssMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) / 1024;
  }
  return -1;
}

// Reports the first paint of a widget after it was armed.
class PaintWatch : public QObject {
 public:
  bool armed = false;
  qint64 paintedMs = -1;
  const QElapsedTimer* clock = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (armed && event->type() == QEvent::Paint) {
      paintedMs = clock->elapsed();
      armed = false;
    }
    return QObject::eventFilter(watched, event);
  }
};

qint64 Median(std::vector<qint64> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? -1 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const char* big = std::getenv("MZ_BIG_FILE");
  const std::string path = big != nullptr ? big : "/tmp/big_shared.gbk.txt";
  const std::string text = argc > 1 ? argv[1] : "。";
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

  mz::LoadedNovel novel;
  mz::NovelFile file = mz::ReadNovelFile(path);
  if (!file.readable) {
    std::fprintf(stderr, "find_list_bench: %s (build it with tests/corpus/make_big.sh)\n",
                 file.error.c_str());
    return 1;
  }
  novel.novelText = std::move(file.text);
  mz::PaginationSettings settings;
  settings.mode = mz::ModeVolumes();
  settings.volumePattern = mz::DefaultVolumeExpr();
  settings.pagePattern = mz::DefaultPageExpr();
  mz::PaginationResult paginated = mz::PaginateNovel(novel.novelText, settings);
  novel.contents = std::move(paginated.table);
  novel.pageStore = std::move(paginated.store);
  novel.paginationMode = paginated.mode;

  mz::FindAllModel model(
      novel, [] { return mz::ConversionMode::None; }, nullptr);
  mz::FindAllPanel panel(model, nullptr);
  panel.resize(320, 700);
  panel.show();
  QApplication::processEvents();

  QElapsedTimer clock;
  PaintWatch watch;
  watch.clock = &clock;
  panel.list()->viewport()->installEventFilter(&watch);
  QEventLoop loop;
  std::size_t hits = 0;
  mz::FindAllSearch search({.hits =
                                [&](std::span<const mz::FoundHit> batch) {
                                  const bool first = model.hitCount() == 0;
                                  model.Append(batch);
                                  if (first) watch.armed = true;
                                },
                            .done =
                                [&](const mz::FindAllResult& result) {
                                  hits = result.count;
                                  loop.quit();
                                }},
                           nullptr);

  std::vector<qint64> firsts;
  std::vector<qint64> fulls;
  for (int run = 0; run < runs; ++run) {
    model.Clear();
    QApplication::processEvents();
    watch.paintedMs = -1;
    clock.start();
    search.Start(novel.novelText, novel.contents, novel.pageStore, novel.paginationMode,
                 {mz::Utf8ToGbk(text), true, false});
    loop.exec();
    const qint64 full = clock.elapsed();
    // The first rows were painted while the list filled (or, for a search quicker than a paint,
    // right after).
    while (watch.paintedMs < 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 first = watch.paintedMs;
    // Every row is in; the view shows the last of them.
    panel.list()->scrollToBottom();
    watch.paintedMs = -1;
    watch.armed = true;
    while (watch.paintedMs < 0) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 end = watch.paintedMs;
    std::printf("run %d: first=%lld full=%lld end=%lld hits=%zu rows=%d rss=%ld MB\n", run + 1,
                static_cast<long long>(first), static_cast<long long>(full),
                static_cast<long long>(end), hits, model.rowCount(), RssMb());
    std::fflush(stdout);
    firsts.push_back(first);
    fulls.push_back(full);
  }
  std::printf("median: first=%lld full=%lld (ms)\n", static_cast<long long>(Median(firsts)),
              static_cast<long long>(Median(fulls)));
  return 0;
}
