#pragma once
// Page 1 "分页" of the settings window: how the open novel and the novels to come are paginated
// (by size, or by page and volume expressions, in the advanced mode as patterns). Under its boxes
// it shows where the open novel's body begins ("正文起始行": the line and its text), what the
// boxes find in the open novel and what looks wrong in those contents, worked out on a worker
// thread while the user types (HeadingPreview), with a link that puts a way found in the novel
// into the boxes when that one has fewer findings.
//
// OK refuses a page or volume pattern that can match an empty line (EmptyHeadingRefusal; the
// window stays open). Otherwise it writes "分页方式", "页表达式", "卷表达式", "分页字数" into
// ProgramConfig "程序" and, with a novel open, into its NovelConfig "设定" together with
// "正文起始行", which is deleted when the line no longer applies: after an edit of an expression
// (PaginationPageForm::bodyLine), by size, or when the box is emptied. Once the window is closed
// the novel is opened anew to paginate it again. The rules live in
// core/settings/pagination_page.h.

#include <functional>
#include <optional>

#include "app/settings/settings_page.h"
#include "core/settings/pagination_page.h"
#include "core/text/gbk.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace mz {

class BodyLineBox;
class HeadingPreview;

namespace dialog_parts {
class DialogLink;
}

class PaginationPage : public SettingsPage {
 public:
  // Edits a digit class for an "X定义" link: the class on OK, nullopt on cancel.
  using DigitClassEditor = std::function<std::optional<Gbk>(const Gbk& digitClass)>;

  // The editor defaults to DigitClassDialog, modal over `window`.
  PaginationPage(SettingsHost& host, QWidget* window);

  void Build(QGroupBox* group) override;
  void Load() override;
  bool Apply() override;
  void Accepted() override;
  void Closing() override;

  [[nodiscard]] const PaginationPageForm& form() const noexcept { return form_; }
  void SetDigitClassEditor(DigitClassEditor editor) { digitClassEditor_ = std::move(editor); }

 private:
  void Connect();
  void ShowForm();
  void ShowControls();
  void RequestHeadingPreview();  // 标签_预览: what the boxes find in the open novel
  void EditDigitClass(bool page);

  DigitClassEditor digitClassEditor_;
  PaginationPageForm form_;

  QRadioButton* bySize_ = nullptr;                      // 单选框_分页_按字数
  QLineEdit* pageSize_ = nullptr;                       // 编辑框_分页_字数
  QRadioButton* byExpression_ = nullptr;                // 单选框_分页_表达式
  QCheckBox* advanced_ = nullptr;                       // 选择框_分页_高级模式
  dialog_parts::DialogLink* expressionHelp_ = nullptr;  // 超级链接框6
  QComboBox* pageCombo_ = nullptr;                      // 组合框_分页_页表达式
  dialog_parts::DialogLink* pageLink_ = nullptr;        // 超级链接框_分页_X页
  QCheckBox* volumes_ = nullptr;                        // 选择框_分页_支持分卷
  QComboBox* volumeCombo_ = nullptr;                    // 组合框_分页_卷表达式
  dialog_parts::DialogLink* volumeLink_ = nullptr;      // 超级链接框_分页_X卷
  dialog_parts::DialogLink* howTo_ = nullptr;           // 超级链接框1
  BodyLineBox* bodyLine_ = nullptr;                     // 正文起始行
  HeadingPreview* headingPreview_ = nullptr;            // 标签_预览
  bool novelHasSettings_ = false;  // a novel is open with its NovelConfig: it has a body line
};

}  // namespace mz
