#pragma once
// Shared pieces of the settings window tests: a settings host over a temporary home folder that
// records what the window asks of the main window.

#include <QStringList>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

#include "app/settings/settings_host.h"
#include "app/shell/app_state.h"
#include "app/shell/user_prompt.h"
#include "core/config/program_config.h"
#include "core/config/view_config.h"
#include "core/display/templates.h"
#include "core/text/encoding.h"

namespace mz::test {

class RecordingSettingsHost : public SettingsHost {
 public:
  explicit RecordingSettingsHost(const std::string& home) : config_(home + "/Config.ini") {
    state_.paths.home = home;
    state_.novel.templateName = DefaultTemplateName();
  }

  AppState& state() override { return state_; }
  [[nodiscard]] const ProgramConfig& config() const override { return config_; }
  UserPrompt& prompt() override { return prompt_; }
  // As the main window does it: the template's colours into the style.
  void ApplyTemplateSettings() override {
    calls << QStringLiteral("ApplyTemplateSettings ") + Name();
    const TemplateSettings settings =
        ReadTemplateSettings(ViewConfig(ViewIniPath(state_.paths, state_.novel.templateName)));
    state_.style.fontColor = settings.fontColor;
    state_.style.backColor = settings.backColor;
  }
  // As the main window does it: a call that puts back the template's name and the colours.
  std::function<void()> TemplateChoiceUndo() override {
    return [this, name = state_.novel.templateName, style = state_.style] {
      calls << QStringLiteral("UndoTemplateChoice ") + Name();
      state_.novel.templateName = name;
      state_.style.fontColor = style.fontColor;
      state_.style.backColor = style.backColor;
    };
  }
  void BuildStyleSheet() override { calls << QStringLiteral("BuildStyleSheet"); }
  void OpenNovel(const Gbk& path) override {
    calls << QStringLiteral("OpenNovel ") + QString::fromStdString(GbkToUtf8(path));
  }
  [[nodiscard]] bool BookmarkMenuEnabled() const override { return bookmarkMenuEnabled; }
  void SaveBookmarkList(const BookmarkList& list) override { savedBookmarks.push_back(list); }
  void ShowRegexHelp(QWidget* /*parent*/) override { calls << QStringLiteral("ShowRegexHelp"); }
  void OpenAddress(const QUrl& address) override { addresses.push_back(address); }

  RecordingUserPrompt prompt_;
  bool bookmarkMenuEnabled = false;
  std::vector<BookmarkList> savedBookmarks;
  QStringList calls;
  std::vector<QUrl> addresses;

 private:
  QString Name() const { return QString::fromStdString(GbkToUtf8(state_.novel.templateName)); }

  AppState state_;
  ProgramConfig config_;
};

}  // namespace mz::test
