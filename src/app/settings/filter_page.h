#pragma once
// Page 3 "过滤器" of the settings window: the filter list, one entry a line, with its count. The
// page is filled from the filter file whenever it becomes current; OK writes the file whole. The
// rules live in core/display/text_filter.h.

#include "app/settings/settings_page.h"

class QPlainTextEdit;

namespace mz {

class FilterPage : public SettingsPage {
 public:
  using SettingsPage::SettingsPage;

  void Build(QGroupBox* group) override;
  void Load() override;
  bool Apply() override;  // false when the file could not be written

 private:
  void ShowCount();

  QLabel* count_ = nullptr;           // 标签_过滤器_显示
  QPlainTextEdit* filter_ = nullptr;  // 编辑框_过滤器
};

}  // namespace mz
