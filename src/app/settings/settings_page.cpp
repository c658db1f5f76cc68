/*
 * Common ground for the pages of the settings window: it places captions, keeps the host and
 * window a page was made with, and reports a failed write through the host's prompt.
 */
#include "app/settings/settings_page.h"

#include <QLabel>

#include "app/settings/settings_host.h"
#include "app/settings/settings_texts.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/user_prompt.h"
#include "core/files/file_io.h"

namespace mz {

// `parent` owns the label, so a caller may drop the returned pointer.
QLabel* settings_layout::Label(QWidget* parent, const char* text, int x, int y, int w, int h) {
  auto* label = new QLabel(U(text), parent);
  label->setGeometry(x, y, w, h);
  return label;
}

SettingsPage::SettingsPage(SettingsHost& host, QWidget* window) : host_(host), window_(window) {}

void SettingsPage::ReportWriteFailure(const std::string& path, const FileResult& written) {
  host_.prompt().Ask(U(shell_texts::kSettingsWriteFailed) + QString::fromStdString(path) +
                         QStringLiteral("\r\n") + QString::fromStdString(FailureReason(written)),
                     U(settings_texts::kTitleError), prompt::kError);
}

}  // namespace mz
