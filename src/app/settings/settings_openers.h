#pragma once
// SettingsOpeners: the menu entries and the tool bar button that open SettingsWindow on one of its
// pages, and the one settings window on screen.
//
// Owns: the settings window while it is shown, and the actions "显示选项(&O)" and "设置过滤器"
// (View menu), "管理书签" (bookmark menu), "关于本程序" (Help menu), the five entries of "程序设置"
// ("显示设置", "分页设置", "书签管理" (disabled until a novel is open), "过滤器项目管理",
// "语音库设置") and the tool bar's "分页配置" (whose arrow pops "程序设置" up). Given: the settings
// host (what the settings window reads and asks of the program) and the window the settings window
// shows over.

#include <QObject>
#include <QPointer>

#include "app/settings/settings_window.h"

class QAction;
class QWidget;

namespace mz {

class SettingsHost;

class SettingsOpeners : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    QAction* displayOptions;      // "显示选项(&O)": page 0
    QAction* filterSettings;      // "设置过滤器": page 3
    QAction* manageBookmarks;     // "管理书签": page 2
    QAction* about;               // "关于本程序": page 5
    QAction* displaySettings;     // "显示设置": page 0
    QAction* paginationSettings;  // "分页设置": page 1
    QAction* bookmarkManagement;  // "书签管理": page 2, disabled at first
    QAction* filterItems;         // "过滤器项目管理": page 3
    QAction* voiceSettings;       // "语音库设置": page 4
    QAction* paginationButton;    // tool bar "分页配置": page 1
  };

  SettingsOpeners(SettingsHost& host, QWidget& window, QObject* parent);
  // A settings window still on screen goes first: it reads the host.
  ~SettingsOpeners() override;
  [[nodiscard]] const Actions& actions() const { return actions_; }

  // SettingsWindow on page `page` (NovelInfo.settingsTab := page): modal, or shown without
  // waiting for it when `wait` is false (after pagination trouble, while a novel is being opened).
  // A settings window already on screen is raised instead.
  void Open(int page, bool wait = true);

 private:
  QAction* MakeOpener(const char* caption, int page);

  SettingsHost& host_;
  QWidget& window_;
  Actions actions_{};
  QPointer<QWidget> settingsWindow_;  // the settings window while it is shown
};

}  // namespace mz
