/*
 * Forwards the settings pages' requests to the reader's feature objects, looked up through
 * features_ at the time of the call. Reopening the novel is the request with logic of its own: it
 * turns the reading place into an offset in the whole text, lets the opening feature read the
 * novel again, then turns that offset back into a place in the new contents.
 */
#include "app/reader/window_settings_host.h"

#include <QDesktopServices>
#include <algorithm>

#include "app/pinyin/regex_help_window.h"
#include "app/reader/reader_features.h"
#include "app/shell/app_state.h"
#include "app/shell/site.h"
#include "core/config/novel_config.h"
#include "core/display/reading_position.h"
#include "core/novel/recent_files.h"
#include "core/pagination/locate_page.h"

namespace mz {

void WindowSettingsHost::ApplyTemplateSettings() { features_.style->ApplyTemplateSettings(); }

std::function<void()> WindowSettingsHost::TemplateChoiceUndo() {
  return features_.style->TemplateChoiceUndo();
}

void WindowSettingsHost::BuildStyleSheet() { features_.style->BuildStyleSheet(); }

void WindowSettingsHost::OpenNovel(const Gbk& path) {
  // Where the novel is read, as a byte of its text: the place on screen, else the stored one.
  std::optional<std::size_t> novelOffset;
  std::optional<NovelPlace> place = features_.display->readingPlace();
  const bool shown = place.has_value();
  // The offset must be taken before the reopening, while text, contents and page store still
  // belong together. For another path, or with no contents, none is taken and the novel just
  // opens.
  if (path == state_.novelPath && state_.contents.Count() > 0) {
    if (!place && !state_.novelConfigPath.empty()) {
      const NovelConfig stored(FsPath(state_.novelConfigPath));
      const int item = ReadingPositionToRestore(stored.ReadingPosition(), state_.contents.Count());
      if (item >= 0) place = NovelPlace{item, static_cast<std::size_t>(stored.ReadingOffset())};
    }
    if (place) {
      const PageLocation page = LocatePageText(state_.novelText, state_.contents, state_.pageStore,
                                               state_.paginationMode, place->item);
      // The place's offset is capped at the end of its page: page start 1000, length 300 and
      // offset 350 give 1300.
      if (page.found) novelOffset = page.slice.offset + std::min(place->offset, page.slice.length);
    }
  }
  features_.opening->OpenNovel(path);
  // The outcome of the opening is read from the state: another path or empty contents leave
  // nothing to search for the offset.
  if (!novelOffset || state_.novelPath != path || state_.contents.Count() == 0) return;
  const std::optional<NovelPlace> found = PlaceOfNovelOffset(
      state_.novelText, state_.contents, state_.pageStore, state_.paginationMode, *novelOffset);
  if (!found) return;
  if (shown) {
    features_.navigation->ShowItemAt(found->item, found->offset);
  } else {
    features_.display->StoreReadingPlace(*found);
  }
}

bool WindowSettingsHost::BookmarkMenuEnabled() const { return features_.bookmarks->available(); }

void WindowSettingsHost::SaveBookmarkList(const BookmarkList& list) {
  features_.bookmarks->SaveList(list);
}

void WindowSettingsHost::ShowRegexHelp(QWidget* parent) { RegexHelpWindow::Show(parent); }

void WindowSettingsHost::OpenAddress(const QUrl& address) {
  // QUrl keeps schemes in lower case, so this also matches an address written with MAILTO.
  if (address.scheme() == u"mailto") {
    QDesktopServices::openUrl(address);
  } else {
    (void)OpenExternal(address.toString(QUrl::FullyEncoded));
  }
}

}  // namespace mz
