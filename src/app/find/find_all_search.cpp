/*
 * Runs at most one search of the novel on a worker thread and queues what it finds to the thread
 * of this object. Cancel joins the worker and moves serial_ on, so a call already queued finds its
 * captured serial outdated and does nothing.
 */
#include "app/find/find_all_search.h"

#include <memory>
#include <vector>

namespace mz {

FindAllSearch::FindAllSearch(Receivers receivers, QObject* parent)
    : QObject(parent), receivers_(std::move(receivers)) {}

FindAllSearch::~FindAllSearch() { Cancel(); }

void FindAllSearch::Start(std::string_view novelText, PageTable contents, PageStore store, Gbk mode,
                          FindQuery query) {
  Cancel();
  const int serial = ++serial_;
  running_ = true;
  struct Job {
    PageTable contents;
    PageStore store;
    Gbk mode;
    FindQuery query;
  };
  auto job = std::make_shared<const Job>(
      Job{std::move(contents), std::move(store), std::move(mode), std::move(query)});
  // Batches and the end reach this object on the window thread; a cancelled search's are dropped
  // there by their serial, and none is posted once the thread is joined.
  thread_ = std::jthread([this, serial, novelText, job](std::stop_token stop) {
    const FindAllResult result = FindAllInNovel(
        novelText, job->contents, job->store, job->mode, job->query,
        [this, serial](std::span<const FoundHit> hits) {
          // The batch is copied because the queued call runs after the span's callback has
          // returned. Queuing also lets Cancel join: a blocking call would wait for the very
          // thread that waits here.
          QMetaObject::invokeMethod(
              this,
              [this, serial, batch = std::vector<FoundHit>(hits.begin(), hits.end())] {
                if (serial == serial_) receivers_.hits(batch);
              },
              Qt::QueuedConnection);
        },
        stop);
    // Posted from the same thread after the batches, so it is delivered after the last of them.
    QMetaObject::invokeMethod(
        this,
        [this, serial, result] {
          if (serial != serial_) return;
          running_ = false;
          receivers_.done(result);
        },
        Qt::QueuedConnection);
  });
}

void FindAllSearch::Cancel() {
  if (thread_.joinable()) {
    thread_.request_stop();
    thread_.join();
  }
  ++serial_;
  running_ = false;
}

}  // namespace mz
