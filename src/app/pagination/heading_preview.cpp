#include "app/pagination/heading_preview.h"

#include <QMetaObject>
#include <map>

#include "app/pagination/pagination_texts.h"
#include "app/shell/qt_text.h"
#include "core/config/program_config.h"
#include "core/regex/regex.h"

namespace mz {

namespace {

namespace texts = pagination_texts;

// The check line's tool tip lists this many findings at most.
constexpr std::size_t kTipFindings = 20;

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

void HeadingPreview::SetCheckLine(QLabel* line) {
  checkLine_ = line;
  checkLine_->setTextFormat(Qt::RichText);
  checkLine_->setWordWrap(true);
  checkLine_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  checkLine_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(checkLine_, &QLabel::linkActivated, this, [this] {
    if (offer_) emit offerChosen(*offer_);
  });
  ShowCheckLine();
}

void HeadingPreview::SetNovelText(std::string_view novelText, bool detect) {
  if (worker_.joinable()) return;
  text_ = novelText;
  if (detect) setText(U(texts::kSearching));
  worker_ = std::thread([this, detect] { Work(detect); });
}

void HeadingPreview::Request(const PaginationSettings& settings) {
  if (!hasNovel()) return;
  const int request = ++requested_;
  if (settings.mode != ModeDirect() && settings.mode != ModeVolumes()) {
    Show(request, QString(), {});
    ShowOffer(request, std::nullopt);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    pending_.emplace(request, settings);
  }
  wake_.notify_one();
}

bool HeadingPreview::NewerRequestWaiting() {
  const std::lock_guard lock(mutex_);
  return stop_ || pending_.has_value();
}

// On the worker thread: everything it touches besides the shared state is the text and its own
// locals; results go back to the window's thread as queued calls, which Qt drops when this object
// is gone first.
void HeadingPreview::Work(bool detect) {
  const SearchText search(text_);
  std::optional<std::vector<HeadingSuggestion>> found;
  std::map<std::size_t, std::vector<ContentsFinding>> checked;  // by suggestion
  const auto findHeadings = [&] {
    found = DetectHeadings(search);
    QMetaObject::invokeMethod(
        this,
        [this, copy = *found]() mutable {
          suggestions_ = std::move(copy);
          emit suggestionsFound();
        },
        Qt::QueuedConnection);
  };
  if (detect) findHeadings();
  for (;;) {
    std::pair<int, PaginationSettings> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
      if (stop_) return;
      job = std::move(*pending_);
      pending_.reset();
    }
    const auto& [request, settings] = job;
    PaginationResult paginated;
    const HeadingCount count = CountHeadings(search, settings, paginated);
    std::vector<ContentsFinding> findings = CheckContents(search.gbk(), paginated);
    const QString line = FromGbk(HeadingPreviewText(count));
    const bool offerWanted = !findings.empty();
    QMetaObject::invokeMethod(
        this,
        [this, request, line, findings = findings]() mutable {
          Show(request, line, std::move(findings));
        },
        Qt::QueuedConnection);

    // The next way found, when it has fewer findings; a newer request makes it moot.
    std::optional<Offer> offer;
    if (offerWanted && !NewerRequestWaiting()) {
      if (!found) findHeadings();
      const std::optional<std::size_t> next = NextSuggestionFor(*found, settings);
      if (next && !NewerRequestWaiting()) {
        auto it = checked.find(*next);
        if (it == checked.end())
          it = checked.emplace(*next, CheckSuggestion(search, (*found)[*next])).first;
        if (OfferNextSuggestion(findings, it->second))
          offer = Offer{*next, FromGbk(NextSuggestionOffer((*found)[*next], it->second.size()))};
      }
    }
    QMetaObject::invokeMethod(
        this, [this, request, offer] { ShowOffer(request, offer); }, Qt::QueuedConnection);
  }
}

void HeadingPreview::Show(int request, const QString& line, std::vector<ContentsFinding> findings) {
  // A result older than the one on show stays unseen; a newer one shows even while later requests
  // wait, so that a user who keeps typing still sees recent counts.
  if (request < shown_) return;
  shown_ = request;
  setText(line);
  setToolTip(line);
  findings_ = std::move(findings);
  offer_.reset();
  checkFinal_ = false;
  ShowCheckLine();
  if (upToDate()) emit previewShown();
}

void HeadingPreview::ShowOffer(int request, std::optional<Offer> offer) {
  if (request != shown_) return;
  if (offer) {
    offer_ = offer->suggestion;
    offerText_ = offer->text;
  }
  checkFinal_ = true;
  ShowCheckLine();
  if (upToDate()) emit checkShown();
}

void HeadingPreview::ShowCheckLine() {
  if (checkLine_ == nullptr) return;
  if (findings_.empty()) {
    checkLine_->clear();
    checkLine_->setToolTip(QString());
    return;
  }
  QString line = (U(texts::kCheckLine) + FromGbk(ContentsCheckSummary(findings_))).toHtmlEscaped();
  if (offer_) line += QStringLiteral(" <a href=\"next\">%1</a>").arg(offerText_.toHtmlEscaped());
  checkLine_->setText(line);
  // Every finding, as text (a chapter's title may hold markup characters).
  QStringList tip;
  for (std::size_t i = 0; i < findings_.size() && i < kTipFindings; ++i)
    tip << FromGbk(findings_[i].text).toHtmlEscaped();
  if (findings_.size() > kTipFindings) tip << QStringLiteral("…");
  checkLine_->setToolTip(QStringLiteral("<p>") + tip.join(QStringLiteral("<br>")) +
                         QStringLiteral("</p>"));
}

}  // namespace mz
