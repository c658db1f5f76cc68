#pragma once
// AppState: the state of the running reader, in records by owner. Texts are GBK; paths kept as
// texts are GBK path texts (FsPath turns them into file-system paths).
//
// Feature objects are given the records they read and write, never AppState whole; the main window
// holds it, and the settings window sees it whole through SettingsHost. AppState is a LoadedNovel,
// so that the open novel's fields keep their names for every window that reads them.
//
//   LoadedNovel   the novel on display: written by the opening of a novel, read by every feature
//   NovelInfo     the hand-over values between the windows: shared
//   the rest      the home folder and the start mode (shared, set at start-up), the display style
//                 (the style menus and the settings window), and records with one owner each,
//                 named at the field

#include <string>
#include <vector>

#include "core/bookmarks/bookmarks.h"
#include "core/config/display_style.h"
#include "core/files/paths.h"
#include "core/find/find_in_novel.h"
#include "core/novel/recent_files.h"
#include "core/pagination/page_store.h"
#include "core/pagination/page_table.h"
#include "core/text/gbk.h"

namespace mz {

namespace platform {
class SpeechEngine;
}

// The hand-over values between windows, and what the page display shows of the open novel.
struct NovelInfo {
  Gbk templateName;      // folder below "模板", lower-cased; "默认" is the built-in one
  int settingsTab = 0;   // the tab SettingsWindow opens on (0 display .. 5 about)
  Gbk novelName;         // shown in the title bar and the status bar
  Gbk digitClassEdit;    // the digit class handed to DigitClassDialog and back
  Gbk pinyinText;        // the text handed to PinyinPopup
  Gbk contentsHtml;      // the contents page ("?Goto=List")
  int subPage = 0;       // current sub-page of an over-long page
  int subPageCount = 0;  // sub-pages of the page on display
};

// The novel on display. The opening of a novel (reader/novel_opening) writes it whole; the page
// display adds sub-pages to the page store and read marks to the contents; the other features and
// the settings window read it.
struct LoadedNovel {
  Gbk novelPath;        // path text of the open novel ("" before the first open)
  Gbk novelText;        // the whole open novel
  Gbk novelConfigPath;  // path text of the open novel's NovelConfig
  Gbk paginationMode;   // the pagination mode the open novel was paginated in
  PageTable contents;   // the items of the contents tree, in index order
  PageStore pageStore;  // pages of a size split and sub-pages; slices of novelText
  // 1-based position where the headings were looked for from: after a contents list at the top or
  // at the novel's body line (PaginationResult::bodyPosition).
  int bodyPosition = 1;
  // A novel is being opened: its dialogs let events run while text, tree and settings path belong
  // to different novels, so the page's navigation queries are not acted on.
  bool opening = false;
};

struct AppState : LoadedNovel {
  // Shared, set at start-up.
  AppPaths paths;          // the home folder and the files in it
  bool debugMode = false;  // started with "Debug": the debug menu and the address box show
  // Shared.
  NovelInfo novel;
  DisplayStyle style;  // the reading view's display style: the style menus and the settings window

  // One owner each; FirstOpenDialog and DigitClassDialog keep their working values themselves.
  RecentList recentFiles;  // the items open1..open5: RecentFilesMenu (novel/)
  // What the ten bookmark slots of the menu "书签(&M)" show: BookmarkMenu (bookmarks/); the
  // settings window's bookmark page reads it.
  BookmarkSlots bookmarkSlots = PlaceholderSlots();
  FindState find;  // the find dialog's hand-over record and the last search: FindCommand (find/)
  // The settings window's voice page: its speech object (made by speech/Voices, alive from
  // start-up to exit) and the voice names it listed last (UTF-8).
  platform::SpeechEngine* settingsVoice = nullptr;
  std::vector<std::string> voiceNames;
};

}  // namespace mz
