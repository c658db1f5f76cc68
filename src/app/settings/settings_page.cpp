#include "app/settings/settings_page.h"

#include <QLabel>

#include "app/settings/settings_host.h"
#include "app/settings/settings_texts.h"
#include "app/shell/qt_text.h"
#include "app/shell/user_prompt.h"

namespace mz {

QLabel* settings_layout::Label(QWidget* parent, const char* text, int x, int y, int w, int h) {
  auto* label = new QLabel(U(text), parent);
  label->setGeometry(x, y, w, h);
  return label;
}

SettingsPage::SettingsPage(SettingsHost& host, QWidget* window) : host_(host), window_(window) {}

void SettingsPage::ReportWriteFailure(const std::string& path, const std::string& error) {
  host_.prompt().Ask(U(settings_texts::kWriteFailed) + QString::fromStdString(path) +
                         QStringLiteral("\r\n") + QString::fromStdString(error),
                     U(settings_texts::kTitleError), prompt::kError);
}

}  // namespace mz
