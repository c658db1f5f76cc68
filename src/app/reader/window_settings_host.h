#pragma once
// The settings window's view of the reader window (SettingsHost): the state, the configuration,
// the prompts port, and the feature objects its pages end in. It reaches them through the window's
// feature record when the settings window asks, so it may be made before them.

#include "app/settings/settings_host.h"

namespace mz {

struct ReaderFeatures;

class WindowSettingsHost : public SettingsHost {
 public:
  WindowSettingsHost(AppState& state, const ProgramConfig& config, UserPrompt& prompt,
                     const ReaderFeatures& features)
      : state_(state), config_(config), prompt_(prompt), features_(features) {}

  AppState& state() override { return state_; }
  [[nodiscard]] const ProgramConfig& config() const override { return config_; }
  UserPrompt& prompt() override { return prompt_; }
  void ApplyTemplateSettings() override;
  [[nodiscard]] std::function<void()> TemplateChoiceUndo() override;
  void BuildStyleSheet() override;
  // The open novel again: the place where it is read is found again in its new contents (shown
  // when a page of it was on screen, else stored as its reading position).
  void OpenNovel(const Gbk& path) override;
  [[nodiscard]] bool BookmarkMenuEnabled() const override;
  void SaveBookmarkList(const BookmarkList& list) override;
  void ShowRegexHelp(QWidget* parent) override;
  void OpenAddress(const QUrl& address) override;

 private:
  AppState& state_;
  const ProgramConfig& config_;
  UserPrompt& prompt_;
  const ReaderFeatures& features_;
};

}  // namespace mz
