#include "app/pagination/heading_preview.h"

#include <QMetaObject>

#include "app/shell/qt_text.h"
#include "core/config/program_config.h"
#include "core/regex/regex.h"

namespace mz {

namespace {

// Shown while the worker looks for the novel's headings.
const char* const kSearching = "正在查找章节标题…";

}  // namespace

HeadingPreview::HeadingPreview(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("标签_预览"));
  setWordWrap(true);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setTextFormat(Qt::PlainText);
}

HeadingPreview::~HeadingPreview() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void HeadingPreview::SetNovelText(std::string_view novelText, bool detect) {
  if (worker_.joinable()) return;
  text_ = novelText;
  if (detect) setText(QString::fromUtf8(kSearching));
  worker_ = std::thread([this, detect] { Work(detect); });
}

void HeadingPreview::Request(const PaginationSettings& settings) {
  if (!hasNovel()) return;
  const int request = ++requested_;
  if (settings.mode != ModeDirect() && settings.mode != ModeVolumes()) {
    Show(request, QString());
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    pending_.emplace(request, settings);
  }
  wake_.notify_one();
}

// On the worker thread: everything it touches besides the shared state is the text and its own
// locals; results go back to the window's thread as queued calls, which Qt drops when this object
// is gone first.
void HeadingPreview::Work(bool detect) {
  const SearchText search(text_);
  if (detect) {
    std::vector<HeadingSuggestion> found = DetectHeadings(search);
    QMetaObject::invokeMethod(
        this,
        [this, found = std::move(found)]() mutable {
          suggestions_ = std::move(found);
          emit suggestionsFound();
        },
        Qt::QueuedConnection);
  }
  for (;;) {
    std::pair<int, PaginationSettings> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
      if (stop_) return;
      job = std::move(*pending_);
      pending_.reset();
    }
    const QString line = FromGbk(HeadingPreviewText(CountHeadings(search, job.second)));
    QMetaObject::invokeMethod(
        this, [this, request = job.first, line] { Show(request, line); }, Qt::QueuedConnection);
  }
}

void HeadingPreview::Show(int request, const QString& line) {
  // A result older than the one on show stays unseen; a newer one shows even while later requests
  // wait, so that a user who keeps typing still sees recent counts.
  if (request < shown_) return;
  shown_ = request;
  setText(line);
  setToolTip(line);
  if (upToDate()) emit previewShown();
}

}  // namespace mz
