#pragma once
// HeadingPreview: the line under the pagination boxes that shows what their values find in the
// novel, "找到 100 章：第一回　灵根育孕… / 第二回　…" (HeadingPreviewText of the core), and, on the
// check line given to it, what looks wrong in the contents they give (the contents check):
// "目录体检：第20章缺失；第307回重复", with a link that applies the next way found in the novel
// when that one has fewer findings (NextSuggestionFor, OfferNextSuggestion). Nothing looks wrong:
// the check line is empty.
//
// The passes over the novel run on one worker thread: the window never waits for them. Of the
// requests made while a pass runs only the newest is kept, so typing in a long novel costs at most
// one pass in progress and one to come. The worker first prepares the text for searching (its UTF-8
// form, made once) and, when asked, finds the novel's headings (DetectHeadings), reported by
// suggestionsFound() before any preview; without that it finds them the first time a check has
// findings, to know what to offer. One pagination gives both the count and the check; the line
// shows as soon as it is counted, the offer follows.
//
//   auto* preview = new HeadingPreview(parent);
//   preview->SetCheckLine(checkLabel);         // optional
//   preview->SetNovelText(novelText, true);    // the text must outlive the preview, unchanged
//   preview->Request(settings);                 // again after every change of the boxes

#include <QLabel>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "core/config/novel_config.h"
#include "core/pagination/contents_check.h"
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

  // The label that shows the contents check (rich text, its link is the offer); it must live as
  // long as this object. Before SetNovelText.
  void SetCheckLine(QLabel* line);

  // Starts the worker on `novelText` (GBK), which must stay alive and unchanged while this object
  // lives. With `detect` it finds the novel's headings first. Once only.
  void SetNovelText(std::string_view novelText, bool detect);
  [[nodiscard]] bool hasNovel() const noexcept { return worker_.joinable(); }

  // Shows, once the worker gets to it, what `settings` find (mode "直接分页" or "支持分卷") and
  // what looks wrong in their contents. Mode "按字数分" needs no headings: both lines are emptied
  // at once. Without a novel nothing happens.
  void Request(const PaginationSettings& settings);

  // The ways to paginate found in the novel; empty before suggestionsFound().
  [[nodiscard]] const std::vector<HeadingSuggestion>& suggestions() const noexcept {
    return suggestions_;
  }
  // True when the line shows the result of the newest request.
  [[nodiscard]] bool upToDate() const noexcept { return shown_ == requested_; }
  // True when the check line too is final for the newest request (its offer decided).
  [[nodiscard]] bool checkUpToDate() const noexcept { return upToDate() && checkFinal_; }
  // What the check found for the request on show, and the suggestion offered (an index into
  // suggestions()), if any.
  [[nodiscard]] const std::vector<ContentsFinding>& findings() const noexcept { return findings_; }
  [[nodiscard]] std::optional<std::size_t> offer() const noexcept { return offer_; }

 signals:
  void suggestionsFound();
  // The line now shows the result of the newest request.
  void previewShown();
  // The check line is now final for the newest request.
  void checkShown();
  // The user followed the offer on the check line: suggestions()[suggestion] is to be applied.
  void offerChosen(std::size_t suggestion);

 private:
  struct Offer {
    std::size_t suggestion = 0;
    QString text;  // NextSuggestionOffer
  };
  void Work(bool detect);
  void Show(int request, const QString& line, std::vector<ContentsFinding> findings);
  void ShowOffer(int request, std::optional<Offer> offer);
  void ShowCheckLine();
  [[nodiscard]] bool NewerRequestWaiting();

  QLabel* checkLine_ = nullptr;
  std::string_view text_;
  std::vector<HeadingSuggestion> suggestions_;
  int requested_ = 0;  // the number of the newest request
  int shown_ = 0;      // the number of the request on show
  std::vector<ContentsFinding> findings_;
  std::optional<std::size_t> offer_;
  QString offerText_;
  bool checkFinal_ = true;

  // Shared with the worker, under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::pair<int, PaginationSettings>> pending_;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace mz
