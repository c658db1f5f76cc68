#pragma once
// The feature objects of the reader window. MainWindow makes them in the order of this record,
// each given references to what it needs of those made before it (and of the window's widgets and
// state), and destroys them in the opposite order before its widgets go. A new feature object
// joins here, and MainWindow places its actions.

#include <memory>

#include "app/bookmarks/bookmark_menu.h"
#include "app/display/filter_menus.h"
#include "app/display/navigation.h"
#include "app/display/page_display.h"
#include "app/display/style_menus.h"
#include "app/find/find_command.h"
#include "app/novel/recent_files_menu.h"
#include "app/online/desktop_menus.h"
#include "app/online/online_menus.h"
#include "app/pagination/pagination_prompts.h"
#include "app/pinyin/pinyin_commands.h"
#include "app/reader/debug_menu.h"
#include "app/reader/novel_opening.h"
#include "app/settings/settings_openers.h"
#include "app/speech/listening_commands.h"
#include "app/speech/voices.h"

namespace mz {

struct ReaderFeatures {
  std::unique_ptr<Voices> voices;
  std::unique_ptr<SettingsOpeners> settings;
  std::unique_ptr<FilterMenus> filter;
  std::unique_ptr<PinyinCommands> pinyin;
  std::unique_ptr<OnlineMenus> online;
  std::unique_ptr<DesktopMenus> desktop;
  std::unique_ptr<PageDisplay> display;
  std::unique_ptr<Navigation> navigation;
  std::unique_ptr<StyleMenus> style;
  std::unique_ptr<ListeningCommands> listening;
  std::unique_ptr<FindCommand> find;
  std::unique_ptr<BookmarkMenu> bookmarks;
  std::unique_ptr<RecentFilesMenu> recentFiles;
  std::unique_ptr<PaginationPrompts> paginationPrompts;
  std::unique_ptr<NovelOpening> opening;
  std::unique_ptr<DebugMenu> debug;
};

}  // namespace mz
