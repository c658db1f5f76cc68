#include "app/reader/window_settings_host.h"

#include <QDesktopServices>

#include "app/pinyin/regex_help_window.h"
#include "app/reader/reader_features.h"
#include "app/shell/site.h"

namespace mz {

void WindowSettingsHost::ApplyTemplateSettings() { features_.style->ApplyTemplateSettings(); }

void WindowSettingsHost::ShowTemplateSkeleton() { features_.display->ShowTemplateSkeleton(); }

void WindowSettingsHost::BuildStyleSheet() { features_.style->BuildStyleSheet(); }

void WindowSettingsHost::OpenNovel(const Gbk& path) { features_.opening->OpenNovel(path); }

bool WindowSettingsHost::BookmarkMenuEnabled() const { return features_.bookmarks->available(); }

void WindowSettingsHost::SaveBookmarkList(const BookmarkList& list) {
  features_.bookmarks->SaveList(list);
}

void WindowSettingsHost::ShowRegexHelp(QWidget* parent) { RegexHelpWindow::Show(parent); }

void WindowSettingsHost::OpenAddress(const QUrl& address) {
  if (address.scheme() == u"mailto") {
    QDesktopServices::openUrl(address);
  } else {
    (void)OpenExternal(address.toString(QUrl::FullyEncoded));
  }
}

}  // namespace mz
