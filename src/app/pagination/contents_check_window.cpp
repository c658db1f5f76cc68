/*
 * Lists the findings as HTML paragraphs and turns a followed link into itemChosen. ShowFindings
 * writes the item number into each link as "?Goto=N", and the handler set up in the constructor
 * reads it back, so both must use the same name. The findings are not kept: each Show call
 * replaces the summary and the list.
 */
#include "app/pagination/contents_check_window.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "app/pagination/pagination_texts.h"
#include "app/shell/qt_text.h"

namespace mz {

namespace {

namespace texts = pagination_texts;

constexpr int kWidth = 380;
constexpr int kHeight = 260;

}  // namespace

ContentsCheckWindow::ContentsCheckWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool),
      summary_(new QLabel(this)),
      list_(new QTextBrowser(this)),
      close_(new QPushButton(U(texts::kClose), this)) {
  setObjectName(QStringLiteral("ContentsCheckWindow"));
  setWindowTitle(U(texts::kCheckCaption));
  summary_->setObjectName(QStringLiteral("标签_目录体检"));
  summary_->setWordWrap(true);
  list_->setObjectName(QStringLiteral("列表_目录体检"));
  // The links are the reader's own: nothing is loaded, they name the item to show.
  list_->setOpenLinks(false);
  list_->setOpenExternalLinks(false);
  close_->setObjectName(QStringLiteral("按钮_关闭"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary_);
  layout->addWidget(list_, 1);
  layout->addWidget(close_, 0, Qt::AlignRight);
  resize(kWidth, kHeight);

  // Closing merely hides the window, as it is not set to delete itself on close; its owner can
  // show it again.
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
  connect(list_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    bool ok = false;
    // A failed conversion returns 0, which would look like a real item number, so ok decides and
    // not the value.
    const int item = QUrlQuery(link).queryItemValue(QStringLiteral("Goto")).toInt(&ok);
    if (ok) emit itemChosen(item);
  });
}

void ContentsCheckWindow::ShowFindings(const std::vector<ContentsFinding>& findings,
                                       const QStringList& titles) {
  if (findings.empty()) {
    summary_->setText(U(texts::kNoFindings));
    list_->clear();
    return;
  }
  summary_->setText(U(texts::kFindingsCount).arg(findings.size()));
  QString html;
  // The number is filled in first, then title and text together in one arg call, so a "%3" inside
  // a title is not taken for a placeholder. Escaping keeps a "<" in the novel's text from being
  // read as markup.
  for (std::size_t i = 0; i < findings.size(); ++i) {
    // With fewer titles than findings the link text is empty, rather than the index running past
    // the list.
    const QString title =
        static_cast<qsizetype>(i) < titles.size() ? titles[static_cast<qsizetype>(i)] : QString();
    // Titles keep their spaces.
    html += QStringLiteral("<p style=\"white-space:pre-wrap\"><a href=\"?Goto=%1\">%2</a>　%3</p>")
                .arg(findings[i].item)
                .arg(title.toHtmlEscaped(), FromGbk(findings[i].text).toHtmlEscaped());
  }
  list_->setHtml(html);
}

// Kept apart from an empty list of findings, which would tell the user that a check had found
// nothing.
void ContentsCheckWindow::ShowNoNovel() {
  summary_->setText(U(texts::kNoNovel));
  list_->clear();
}

QString ContentsCheckWindow::listText() const { return list_->toPlainText(); }

}  // namespace mz
