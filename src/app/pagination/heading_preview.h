#pragma once
// HeadingPreview: the line under the pagination boxes that shows what their values find in the
// novel, "找到 100 章：第一回　灵根育孕… / 第二回　…" (HeadingPreviewText of the core).
//
// The passes over the novel run on one worker thread: the window never waits for them. Of the
// requests made while a pass runs only the newest is kept, so typing in a long novel costs at most
// one pass in progress and one to come. The worker first prepares the text for searching (its UTF-8
// form, made once) and, when asked, finds the novel's headings (DetectHeadings), reported by
// suggestionsFound() before any preview.
//
//   auto* preview = new HeadingPreview(parent);
//   preview->SetNovelText(novelText, true);   // the text must outlive the preview, unchanged
//   preview->Request(settings);                // again after every change of the boxes

#include <QLabel>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "core/config/novel_config.h"
#include "core/pagination/detect_headings.h"

namespace mz {

class HeadingPreview : public QLabel {
  Q_OBJECT

 public:
  explicit HeadingPreview(QWidget* parent = nullptr);
  // Stops the worker; a pass in progress is waited for.
  ~HeadingPreview() override;
  HeadingPreview(const HeadingPreview&) = delete;
  HeadingPreview& operator=(const HeadingPreview&) = delete;

  // Starts the worker on `novelText` (GBK), which must stay alive and unchanged while this object
  // lives. With `detect` it finds the novel's headings first. Once only.
  void SetNovelText(std::string_view novelText, bool detect);
  [[nodiscard]] bool hasNovel() const noexcept { return worker_.joinable(); }

  // Shows, once the worker gets to it, what `settings` find (mode "直接分页" or "支持分卷"). Mode
  // "按字数分" needs no headings: the line is emptied at once. Without a novel nothing happens.
  void Request(const PaginationSettings& settings);

  // The ways to paginate found by SetNovelText(…, true); empty before suggestionsFound().
  [[nodiscard]] const std::vector<HeadingSuggestion>& suggestions() const noexcept {
    return suggestions_;
  }
  // True when the line shows the result of the newest request.
  [[nodiscard]] bool upToDate() const noexcept { return shown_ == requested_; }

 signals:
  void suggestionsFound();
  // The line now shows the result of the newest request.
  void previewShown();

 private:
  void Work(bool detect);
  void Show(int request, const QString& line);

  std::string_view text_;
  std::vector<HeadingSuggestion> suggestions_;
  int requested_ = 0;  // the number of the newest request
  int shown_ = 0;      // the number of the request on show

  // Shared with the worker, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::pair<int, PaginationSettings>> pending_;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace mz
