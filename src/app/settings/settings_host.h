#pragma once
// What the settings window needs of the program around it: the global state, the program
// configuration, the message port, and the main window's operations that its pages end in. The
// main window provides it (reader/window_settings_host.cpp); window tests give a recording one.

#include <QUrl>
#include <functional>

#include "core/text/gbk.h"

class QWidget;

namespace mz {

struct AppState;
struct BookmarkList;
class ProgramConfig;
class UserPrompt;

class SettingsHost {
 public:
  virtual ~SettingsHost() = default;

  [[nodiscard]] virtual AppState& state() = 0;
  [[nodiscard]] virtual const ProgramConfig& config() const = 0;
  [[nodiscard]] virtual UserPrompt& prompt() = 0;

  // The View.ini of the template state().novel.templateName into the style's two colours, the
  // contents tree and the control panel; nothing is regenerated or shown again.
  virtual void ApplyTemplateSettings() = 0;
  // What ApplyTemplateSettings changes on screen, as it is now: a call that puts it back (the
  // template's name, the style's two colours, the tree and the control panel), for a cancel.
  [[nodiscard]] virtual std::function<void()> TemplateChoiceUndo() = 0;
  // The style sheet and script from state().style, what the reading view shows shown again in it
  // (the template state().novel.templateName's skeleton for a page), the style and the window
  // layout saved.
  virtual void BuildStyleSheet() = 0;
  // Opens the novel at `path` (GBK path text) anew, so that it is paginated with its stored
  // settings.
  virtual void OpenNovel(const Gbk& path) = 0;
  // True while the menu "书签(&M)" is enabled (a novel is open): the bookmark page can be edited.
  [[nodiscard]] virtual bool BookmarkMenuEnabled() const = 0;
  // The bookmark page's list becomes the novel's bookmarks: its NovelConfig and the bookmark menu.
  virtual void SaveBookmarkList(const BookmarkList& list) = 0;
  // The expression help window, modal over `parent`.
  virtual void ShowRegexHelp(QWidget* parent) = 0;
  // An http, https or mailto address in the user's web browser or mail program.
  virtual void OpenAddress(const QUrl& address) = 0;
};

}  // namespace mz
