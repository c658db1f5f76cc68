#pragma once
// RecentFilesMenu: the recent files of "最近打开..." (open1..open5, the most recent first) and
// "返回上次打开位置(&R)", the way back to the open novel's reading position. The rules live in
// core/novel/recent_files.h.
//
// Owns: the recent files' record (AppState.recentFiles, stored in ProgramConfig "历史") and the
// actions "清空列表", open1..open5 (hidden while empty) and "返回上次打开位置(&R)".
// Given: the program configuration, the recent files' record, the prompts port, the reports of
// failed settings writes, the open novel (read: its NovelConfig and number of items), the
// navigation (showing the item of the reading position) and the way to open a novel.

#include <QObject>
#include <array>
#include <functional>

#include "core/novel/recent_files.h"
#include "core/text/gbk.h"

class QAction;

namespace mz {

class Navigation;
class ProgramConfig;
class UserPrompt;
class WriteReports;
struct LoadedNovel;

class RecentFilesMenu : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    QAction* clear;                 // "清空列表"
    std::array<QAction*, 5> items;  // open1..open5
    QAction* returnToLast;          // "返回上次打开位置(&R)"
  };
  struct Given {
    const ProgramConfig& config;
    RecentList& recentFiles;
    UserPrompt& prompt;
    WriteReports& writeReports;
    const LoadedNovel& novel;
    Navigation& navigation;
    std::function<void(const Gbk& path)> openNovel;
  };

  RecentFilesMenu(Given given, QObject* parent);
  [[nodiscard]] const Actions& actions() const { return actions_; }

  // The entries from ProgramConfig; files that no longer exist are hidden (start-up).
  void Load();
  // `path` (GBK path text) on top of the list, stored; its folder stored as the one the open
  // dialog starts in ("程序"/"打开目录").
  void Add(const Gbk& path);
  // "清空列表": no entries, none stored.
  void Clear();
  // A click of entry n = 1..5: its novel opened (a file that cannot be read says why). When
  // nothing is at its path any more: "找不到 … 请确定文件是否存在！" and the question whether to
  // remove the entry; Yes removes it from the list and the configuration (the entries after it
  // move up), No hides it from the menu only.
  void OpenEntry(int n);
  // "返回上次打开位置(&R)": the open novel's stored reading position shown, when there is one, at
  // the stored place inside its page.
  void ReturnToLastPosition();

 private:
  void ShowEntry(int n, const Gbk& caption, bool visible);
  void ShowEntries();
  // Stores `writes` ("历史"+slot; an empty value deletes the key).
  void Store(const std::vector<RecentWrite>& writes);

  Given given_;
  Actions actions_{};
};

}  // namespace mz
