#pragma once
// FindAllSearch: the search of "查找全部" on a thread of its own (FindAllInNovel), its hits handed
// to the window thread in batches as it goes, so that the list fills while it runs and the window
// never waits for it.
//
// The novel text is read, not copied: it must not change while a search runs (Cancel first). The
// contents and the page store are copies, since the window thread changes them (read marks,
// sub-pages) meanwhile. A search that is cancelled, or replaced by a new one, hands over nothing
// more, and its end is not reported.

#include <QObject>
#include <functional>
#include <span>
#include <string_view>
#include <thread>

#include "core/find/find_all.h"

namespace mz {

class FindAllSearch : public QObject {
  Q_OBJECT

 public:
  struct Receivers {
    std::function<void(std::span<const FoundHit> hits)> hits;  // a batch, in novel order
    std::function<void(const FindAllResult& result)> done;     // the search ended by itself
  };

  FindAllSearch(Receivers receivers, QObject* parent);
  ~FindAllSearch() override;  // cancels

  // Starts searching `novelText` for `query` (a search under way is cancelled first).
  void Start(std::string_view novelText, PageTable contents, PageStore store, Gbk mode,
             FindQuery query);
  // Ends the search under way and waits for its thread (a batch at most).
  void Cancel();
  [[nodiscard]] bool running() const { return running_; }

 private:
  Receivers receivers_;
  std::jthread thread_;
  int serial_ = 0;  // the search whose batches are taken
  bool running_ = false;
};

}  // namespace mz
