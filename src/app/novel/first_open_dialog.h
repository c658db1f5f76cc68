#pragma once
// FirstOpenDialog ("首次打开小说"): asked the first time a novel is opened (its NovelConfig does
// not exist yet) for the novel's name and how to paginate it. Nothing is written before OK; OK
// writes the choices into the NovelConfig section "设定" in one atomic replacement. "确定" is the
// default button: Return accepts the dialog.
//
// The rules (start state, toggles, expressions and patterns, the values written) live in
// core/novel/first_open.h; this window shows them and forwards the user's clicks.
//
//   FirstOpenDialog dialog(prompt, novelConfigFsPath, novelName, ReadFirstOpenDefaults(config),
//   this); if (!dialog.Run()) { /* not accepted: the open stops */ }
//
// Given the novel's text (FindHeadingsIn), it looks for the novel's headings without holding up
// the window, puts the best way found into the boxes unless the user has changed them already, and
// shows under the boxes what their values find (HeadingPreview) and what looks wrong in those
// contents, with a link that puts the next way found into the boxes when that one has fewer
// findings. The row "正文起始行" shows where the body begins (the line and its text); a way found
// brings its own, the user may type another, and an edit of the headings clears it
// (FirstOpenForm::bodyLine). OK refuses a page or volume pattern that can match an empty line
// (EmptyHeadingRefusal) and the dialog stays open.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "core/novel/first_open.h"
#include "core/text/gbk.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace mz {

class BodyLineBox;
class HeadingPreview;
class UserPrompt;
class ProgramConfig;

namespace dialog_parts {
class DialogLink;
}

class FirstOpenDialog : public QDialog {
  Q_OBJECT

 public:
  // Edits a digit class for an "X定义" link: the class on OK, nullopt on cancel. The default shows
  // DigitClassDialog modally over this dialog.
  using DigitClassEditor = std::function<std::optional<Gbk>(const Gbk& digitClass)>;

  // `novelConfigPath`: file-system path of the NovelConfig that OK writes. `novelName`: the name
  // derived from the file name (GBK), preset in the name box. `defaults`: the program-wide
  // pagination defaults. Messages go through `prompt`, which must outlive the dialog.
  FirstOpenDialog(UserPrompt& prompt, std::string novelConfigPath, const Gbk& novelName,
                  const FirstOpenDefaults& defaults, QWidget* parent = nullptr);

  // Shows the dialog modally. True exactly when OK wrote the NovelConfig; a confirmed cancel (the
  // cancel button, Esc or the close box) gives false.
  bool Run();
  // The same for a one-line call, with the defaults read from `config`, finding the headings of
  // `novelText` when it is not empty.
  static bool Ask(UserPrompt& prompt, const std::string& novelConfigPath, const Gbk& novelName,
                  const ProgramConfig& config, QWidget* parent, std::string_view novelText = {});

  // Finds the headings of `novelText` (GBK; it must outlive the dialog, unchanged) and previews the
  // boxes' values on it from now on. Once only.
  void FindHeadingsIn(std::string_view novelText);
  [[nodiscard]] HeadingPreview* preview() const noexcept { return preview_; }

  [[nodiscard]] bool accepted() const noexcept { return accepted_; }
  [[nodiscard]] const FirstOpenForm& form() const noexcept { return form_; }
  // The edit box focused last: 1 the name box, 2 the author box.
  [[nodiscard]] int lastFocus() const noexcept { return focus_; }
  void SetDigitClassEditor(DigitClassEditor editor) { digitClassEditor_ = std::move(editor); }

  // Esc and the window's close box ask the cancel button's question too.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void Connect();
  void ShowForm();      // every control from the form
  void ShowControls();  // enabled / checked states only
  void AcceptFirstOpenDialog();
  void CancelFirstOpenDialog();
  void EditDigitClass(bool page);
  void OnFocusTick();
  void ApplyFoundHeadings();  // the best way found, unless the user changed the boxes already
  void ApplyOffer(std::size_t suggestion);  // the way the check line offers
  void RequestPreview();  // the body line and the preview of the boxes' values now

  UserPrompt& prompt_;
  std::string novelConfigPath_;
  FirstOpenForm form_;
  DigitClassEditor digitClassEditor_;
  bool accepted_ = false;
  int focus_ = 1;

  QLabel* nameLabel_ = nullptr;                     // 标签1
  QLineEdit* nameEdit_ = nullptr;                   // 编辑框1
  QLabel* authorLabel_ = nullptr;                   // 标签2
  QLineEdit* authorEdit_ = nullptr;                 // 编辑框2
  QGroupBox* group_ = nullptr;                      // 分组框1
  QComboBox* pageCombo_ = nullptr;                  // 组合框_分页
  dialog_parts::DialogLink* pageLink_ = nullptr;    // 超级链接框_分页
  QCheckBox* volumeCheck_ = nullptr;                // 选择框_分卷
  QCheckBox* advancedCheck_ = nullptr;              // 选择框_高级
  QComboBox* volumeCombo_ = nullptr;                // 组合框_分卷
  dialog_parts::DialogLink* volumeLink_ = nullptr;  // 超级链接框_分卷
  QCheckBox* sizeCheck_ = nullptr;                  // 选择框_字数
  QLineEdit* sizeEdit_ = nullptr;                   // 编辑框_字数
  BodyLineBox* bodyLine_ = nullptr;                 // 正文起始行
  QTimer* focusTimer_ = nullptr;                    // 时钟1
  QPushButton* cancelButton_ = nullptr;             // 按钮1
  QPushButton* okButton_ = nullptr;                 // 按钮2
  HeadingPreview* preview_ = nullptr;               // 标签_预览
  QLabel* checkLine_ = nullptr;                     // 标签_体检
  bool paginationEdited_ = false;                   // the user changed a pagination control
};

}  // namespace mz
