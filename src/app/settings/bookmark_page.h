#pragma once
// Page 2 "书签" of the settings window: the open novel's bookmarks, each with the volume and the
// section it points into; one or all can be deleted. OK makes the list the novel's bookmarks (its
// NovelConfig "书签" and the bookmark menu); without a novel the page cannot be edited and OK
// stores nothing. The rules live in core/bookmarks.

#include "app/settings/settings_page.h"
#include "core/bookmarks/bookmarks.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace mz {

class BookmarkPage : public SettingsPage {
 public:
  using SettingsPage::SettingsPage;

  void Build(QGroupBox* group) override;
  void Load() override;
  bool Apply() override;

 private:
  void Connect();
  void ShowList();

  BookmarkList bookmarks_;  // as shown

  QListWidget* list_ = nullptr;          // 列表框_书签_查看
  QLineEdit* volume_ = nullptr;          // 编辑框_书签_卷名
  QLineEdit* section_ = nullptr;         // 编辑框_书签_节名
  QPushButton* deleteButton_ = nullptr;  // 按钮_书签_删除书签
  QPushButton* clearButton_ = nullptr;   // 按钮_书签_清空
};

}  // namespace mz
