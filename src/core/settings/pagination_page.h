#pragma once
// The rules of the settings window's pagination page ("分页"): what it shows for the program-wide
// and the open novel's pagination settings, the enable rules of its radio buttons, check boxes
// and "X定义" links, the change between expressions and patterns, and what OK writes.
//
// All texts are GBK. Expressions, patterns and digit classes are those of
// core/pagination/expression.h: "第X章 *" is an expression, "第([0-9|…]{1,10})章[ |　](.*?)\n" its
// pattern. A link is blue while enabled and gray while disabled.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/file_io.h"
#include "core/pagination/heading_expressions.h"
#include "core/text/gbk.h"

namespace mz {

// The presets of the two combo boxes: page "第X章 *", "第X节 *", "第X篇 *"; volume "第X卷 *",
// "第X集 *", "第X部 *".
[[nodiscard]] const std::array<Gbk, 3>& PaginationPagePresets();
[[nodiscard]] const std::array<Gbk, 3>& PaginationVolumePresets();

// The enabled and checked states of the page's controls. The defaults are the window's design
// state before the first load (both radio buttons unchecked, "启用“支持分卷”" checked, the
// advanced mode unchecked).
struct PaginationPageControls {
  bool bySizeChecked = false;        // 单选框_分页_按字数 "按字数"
  bool byExpressionChecked = false;  // 单选框_分页_表达式 "表达式"
  bool sizeEditEnabled = true;       // 编辑框_分页_字数
  bool advancedEnabled = true;  // 选择框_分页_高级模式 "我要直接使用表达式(高手模式)"
  bool advancedChecked = false;
  bool volumesEnabled = true;  // 选择框_分页_支持分卷 "启用“支持分卷”"
  bool volumesChecked = true;
  bool pageComboEnabled = true;    // 组合框_分页_页表达式
  bool volumeComboEnabled = true;  // 组合框_分页_卷表达式
  bool pageLinkEnabled = true;     // 超级链接框_分页_X页 "X定义"
  bool volumeLinkEnabled = true;   // 超级链接框_分页_X卷 "X定义"

  bool operator==(const PaginationPageControls&) const = default;
};

// The stored values the page shows: ProgramConfig section "程序", and the open novel's
// NovelConfig section "设定" when that file exists.
struct PaginationValues {
  Gbk mode;           // "分页方式"
  Gbk pagePattern;    // "页表达式"
  Gbk volumePattern;  // "卷表达式"
  Gbk pageSize;       // "分页字数", as stored
};

// What OK writes, to ProgramConfig "程序" and to the open novel's NovelConfig "设定".
struct PaginationChoice {
  Gbk mode;           // "按字数分", "支持分卷" or "直接分页"
  Gbk pagePattern;    // "页表达式"
  Gbk volumePattern;  // "卷表达式"
  Gbk pageSize;       // "分页字数": the size box's text as typed

  bool operator==(const PaginationChoice&) const = default;
};

// The page's working values. The window copies every edit of a box into the form (the Set* calls)
// and shows the form's texts and controls after each event.
class PaginationPageForm {
 public:
  [[nodiscard]] const PaginationPageControls& controls() const noexcept { return controls_; }
  // 组合框_分页_页表达式 and 组合框_分页_卷表达式 with their digit classes.
  [[nodiscard]] const Gbk& pageText() const noexcept { return boxes_.pageText(); }
  [[nodiscard]] const Gbk& volumeText() const noexcept { return boxes_.volumeText(); }
  [[nodiscard]] const Gbk& pageDigits() const noexcept { return boxes_.pageDigits(); }
  [[nodiscard]] const Gbk& volumeDigits() const noexcept { return boxes_.volumeDigits(); }
  [[nodiscard]] const Gbk& pageSizeText() const noexcept { return pageSize_; }  // 编辑框_分页_字数

  // The page becoming current, with the values of the open novel's NovelConfig as `novel` when
  // that file exists (each key it lacks taken from `program`), else those of ProgramConfig. The
  // controls follow the mode shown, the novel's own when given:
  //   "按字数分": the size radio and box; the advanced mode, "支持分卷", both boxes and both links
  //     disabled (their check states stay).
  //   "直接分页": the expression radio; the volume box and link disabled, "支持分卷" enabled and
  //     unchecked, the advanced mode enabled (its check state stays), the page box enabled and
  //     the page link too unless the advanced mode is checked.
  //   "支持分卷" and any other value: the expression radio; the advanced mode enabled and
  //     unchecked; "支持分卷" enabled and checked; both boxes and both links enabled.
  // So a page shown again after a switch to another page comes back in its stored state.
  // The size box shows the integer value of the size in decimal. With the advanced mode (still)
  // checked the texts stay patterns and both digit classes are DefaultDigitClass(); otherwise
  // both become expressions with their digit classes (DefaultDigitClass() for a pattern without a
  // digit group). A pattern that has no expression of its own (SurvivesExpressionRoundTrip)
  // checks the advanced mode and both texts stay patterns, so that OK without changes writes them
  // back as they were.
  void Load(const PaginationValues& program, const std::optional<PaginationValues>& novel);

  void SetPageText(std::string_view text) { boxes_.SetPageText(text); }
  void SetVolumeText(std::string_view text) { boxes_.SetVolumeText(text); }
  void SetPageSizeText(std::string_view text) { pageSize_ = Gbk(text); }
  // The class chosen with an "X定义" link (DigitClassDialog's result).
  void SetPageDigits(std::string_view digitClass) { boxes_.SetPageDigits(digitClass); }
  void SetVolumeDigits(std::string_view digitClass) { boxes_.SetVolumeDigits(digitClass); }

  // 单选框_分页_按字数 clicked: only the size box stays usable of the pagination controls.
  void ChooseBySize();
  // 单选框_分页_表达式 clicked: "支持分卷", the advanced mode and the page box usable, the page
  // link unless the advanced mode is checked, then the "支持分卷" rule; the size box disabled.
  void ChooseByExpression();
  // 选择框_分页_支持分卷 clicked, `checked` its new state. Checked: the volume box usable, its
  // link unless the advanced mode is checked. Unchecked: both disabled.
  void ToggleVolumes(bool checked);
  // 选择框_分页_高级模式 clicked. Checked: both links disabled, both boxes show their patterns.
  // Unchecked: the page link comes back, the volume link only with "支持分卷" checked, and both
  // boxes show expressions again; a pattern's digit group becomes its digit class, and a text
  // without a group keeps the class in force.
  void ToggleAdvanced(bool checked);
  // An item picked from a combo box's list: the box shows it, the advanced mode is unchecked and
  // the unchecked branch above runs. "第X节 *" shows as "第X节[ |　]*".
  void ChoosePagePreset(std::string_view preset);
  void ChooseVolumePreset(std::string_view preset);

  // OK: the mode is "按字数分" when the size radio is checked, else "支持分卷" when "支持分卷" is
  // checked, else "直接分页"; unless the advanced mode is checked the two texts are expressions
  // and are written as their patterns (each with its own digit class), otherwise as typed.
  [[nodiscard]] PaginationChoice Accept() const;

 private:
  [[nodiscard]] HeadingBoxControls BoxControls();
  PaginationPageControls controls_;
  HeadingExpressions boxes_;
  Gbk pageSize_;
};

// Writes the four keys "分页方式", "页表达式", "卷表达式", "分页字数" into `section` of the INI
// file at `path` (a file-system path) in one atomic replacement: either all four are stored or
// the file is left as it was. Other lines are kept. Fails, writing nothing, when an existing file
// cannot be read or a value holds a line break. `links`: Links::Follow for Config.ini.
FileResult WritePaginationChoice(const std::string& path, std::string_view section,
                                 const PaginationChoice& choice, Links links = Links::Replace);

}  // namespace mz
