/*
 * Shows the filter file as editable text with a live count of its entries. Load reads the file
 * into the box, an edit recounts, and Apply writes the box back as a whole. Counting and writing
 * both take their text from FilterText, so the count is made on exactly what would be saved.
 */
#include "app/settings/filter_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/settings/settings_host.h"
#include "app/settings/settings_texts.h"
#include "app/shell/app_state.h"
#include "app/shell/dialog_parts.h"
#include "app/shell/qt_text.h"
#include "core/display/text_filter.h"
#include "core/files/file_io.h"

namespace mz {

using dialog_parts::Place;
using settings_layout::Label;
namespace texts = settings_texts;

namespace {

// The box's text with the file's CR LF line ends.
Gbk FilterText(const QPlainTextEdit* box) {
  // The box separates lines with LF alone: two lines "a" and "b", 3 characters with the LF, come
  // out as 4.
  return ToGbk(box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

}  // namespace

void FilterPage::Build(QGroupBox* group) {
  Label(group, texts::kFilterLabel, 12, 12, 200, 20);
  count_ =
      Place(new QLabel(U(texts::kFilterCountDesign), group), "标签_过滤器_显示", 212, 12, 120, 20);
  count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  filter_ = Place(new QPlainTextEdit(group), "编辑框_过滤器", 12, 34, 320, 148);
  filter_->setPlainText(
      U(texts::kFilterDesign).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  filter_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Connected after the design text is set, so the design count stays until Load.
  connect(filter_, &QPlainTextEdit::textChanged, this, &FilterPage::ShowCount);
}

void FilterPage::Load() {
  const Gbk text = ReadFilterText(host_.state().paths.filterPath());
  filter_->setPlainText(FromGbk(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  ShowCount();
}

void FilterPage::ShowCount() {
  count_->setText(FromGbk(FilterEntryCountText(FilterText(filter_))));
}

bool FilterPage::Apply() {
  const std::string path = host_.state().paths.filterPath();
  // A failed write is reported with its path and false is returned; the box keeps its text.
  if (FileResult written = WriteFileAtomic(path, FilterText(filter_), Links::Follow); !written) {
    ReportWriteFailure(path, written);
    return false;
  }
  return true;
}

}  // namespace mz
