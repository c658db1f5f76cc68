#pragma once
// FilterMenus: the text filter and the simplified/traditional conversion as the menus set them.
//
// Owns the actions of the View menu, "不改变", "始终简体", "始终繁体" (one of them checked) and
// "启用字符过滤功能", and those of the context menu, "不改变", "始终简体", "始终繁体", "启用过滤器"
// and "加入到“过滤器”". The View menu's marks are the options a page is composed with (Options).
// Given: the program configuration ("简繁" and "文本过滤" are written when a mark changes), the
// prompts port, the reports of failed settings writes (every write here is the user's), the
// reading view (the selection to add to the filter) and the home folder (the filter file).
// After a conversion is chosen the page on display is to be shown again: pageToShowAgain.

#include <QObject>

#include "core/display/conversion.h"

class QAction;

namespace mz {

class PageView;
class ProgramConfig;
class UserPrompt;
class WriteReports;
struct AppPaths;

class FilterMenus : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    QAction* convertNone;         // "不改变" of "简繁...", checked at first
    QAction* convertSimplified;   // "始终简体"
    QAction* convertTraditional;  // "始终繁体"
    QAction* filterOn;            // "启用字符过滤功能", checked at first
    QAction* contextNone;         // the context menu's "不改变", checked at first
    QAction* contextSimplified;   // "始终简体"
    QAction* contextTraditional;  // "始终繁体"
    QAction* contextFilter;       // "启用过滤器", checked at first
    QAction* addToFilter;         // "加入到“过滤器”"
  };
  struct Given {
    const ProgramConfig& config;
    UserPrompt& prompt;
    WriteReports& writeReports;
    PageView& view;
    const AppPaths& paths;
  };
  // What a page is composed with.
  struct PageOptions {
    bool filterOn = false;
    ConversionMode conversion = ConversionMode::None;
  };

  FilterMenus(const Given& given, QObject* parent);
  [[nodiscard]] const Actions& actions() const { return actions_; }
  [[nodiscard]] PageOptions Options() const;

  // The View menu's marks from the settings, spaces removed ("始终简体", "始终繁体"; "不改变" for
  // any other value; the filter on for "启用"): at start-up.
  void SyncViewMarks();
  // The context menu's marks from the settings as they are stored: after each page.
  void SyncContextMarks();
  // The View menu items under "简繁...": the item checked, the setting stored, and the page shown
  // again converted (a page shown converted stays so after "不改变" until the next page).
  void SetConversionMode(ConversionMode mode);
  // The same items of the context menu: the View item's action, then this item checked.
  void OnContextConversion(ConversionMode mode);
  // "启用字符过滤功能" (fromContextMenu false) or "启用过滤器" after their check mark changed: both
  // items take the new state and the setting is stored; the page is not shown again.
  void OnFilterToggled(bool fromContextMenu);
  // "加入到“过滤器”": the selection, proposed as one line, appended to the filter file.
  void AddSelectionToFilter();

 signals:
  void pageToShowAgain();

 private:
  Given given_;
  Actions actions_{};
};

}  // namespace mz
