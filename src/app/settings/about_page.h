#pragma once
// Page 5 "说明" of the settings window: the program's picture, what it does, and links to the
// product web site and its contact mail address. OK stores nothing.

#include "app/settings/settings_page.h"

namespace mz {

class AboutPage : public SettingsPage {
 public:
  using SettingsPage::SettingsPage;

  void Build(QGroupBox* group) override;
};

}  // namespace mz
