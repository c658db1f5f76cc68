#pragma once
// AppState: the one record of global state of the running reader. Windows read and write it; the
// core sees only the values an operation needs. Texts are GBK; paths kept as texts are GBK path
// texts (FsPath turns them into file-system paths).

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

// The open novel and the hand-over values between windows.
struct NovelInfo {
  Gbk templateName;  // folder below "模板", lower-cased; "默认" is the built-in one
  bool firstOpenAccepted = false;  // FirstOpenDialog: OK sets it, cancel clears it
  int settingsTab = 0;             // the tab SettingsWindow opens on (0 display .. 5 about)
  Gbk novelName;                   // shown in the title bar and the status bar
  Gbk digitClassEdit;              // the digit class handed to DigitClassDialog and back
  Gbk pinyinText;                  // the text handed to PinyinPopup
  Gbk contentsHtml;                // the contents page ("?Goto=List")
  int subPage = 0;                 // current sub-page of an over-long page
  int subPageCount = 0;            // sub-pages of the page on display
};

struct AppState {
  AppPaths paths;  // the home folder and the files in it
  NovelInfo novel;
  Gbk novelPath;           // path text of the open novel ("" before the first open)
  Gbk novelText;           // the whole open novel
  Gbk novelConfigPath;     // path text of the open novel's NovelConfig
  Gbk paginationMode;      // the pagination mode the open novel was paginated in
  PageTable contents;      // the items of the contents tree, in index order
  PageStore pageStore;     // pages of a size split and sub-pages; slices of novelText
  DisplayStyle style;      // the reading view's display style
  RecentList recentFiles;  // the items open1..open5 of the File menu
  // FirstOpenDialog and DigitClassDialog keep their working values themselves; only
  // novel.digitClassEdit is handed over here.

  // Speech: the objects of the pinyin popup and of the voice tab (owned by the main window, alive
  // from start-up to exit), and the voice names the voice tab listed last (UTF-8).
  platform::SpeechEngine* pinyinVoice = nullptr;
  platform::SpeechEngine* settingsVoice = nullptr;
  std::vector<std::string> voiceNames;
  // Bookmarks and find: what the ten bookmark slots of the menu "书签(&M)" show, and the hand-over
  // record of the find dialog and the last search.
  BookmarkSlots bookmarkSlots = PlaceholderSlots();
  FindState find;
};

}  // namespace mz
