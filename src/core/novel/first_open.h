#pragma once
// The rules of the first-open dialog ("首次打开小说"): its start from the program-wide pagination
// defaults, the state of its pagination controls, the three check-box toggles, the change between
// expressions and patterns, and what OK writes into the new NovelConfig.
//
// All texts are GBK. Expressions, patterns and digit classes are those of core/pagination/
// expression.h: "第X章 *" is an expression, "第([0-9|…]{1,10})章[ |　](.*?)\n" its pattern.

#include <array>
#include <string>
#include <string_view>

#include "core/files/file_io.h"
#include "core/pagination/heading_expressions.h"
#include "core/text/gbk.h"

namespace mz {

class ProgramConfig;
struct HeadingSuggestion;

// The presets of the two combo boxes: page "第X章 *", "第X节 *", "第X篇 *"; volume "第X卷 *",
// "第X部 *", "第X集 *".
[[nodiscard]] const std::array<Gbk, 3>& FirstOpenPagePresets();
[[nodiscard]] const std::array<Gbk, 3>& FirstOpenVolumePresets();

// The program-wide defaults the dialog starts from: ProgramConfig section "程序".
struct FirstOpenDefaults {
  Gbk mode;           // "分页方式"
  Gbk volumePattern;  // "卷表达式"
  Gbk pagePattern;    // "页表达式"
  Gbk pageSize;       // "分页字数", as stored
};
// Each key with its built-in default ("直接分页", the default patterns, "10000").
[[nodiscard]] FirstOpenDefaults ReadFirstOpenDefaults(const ProgramConfig& config);

// The enabled and checked states of the pagination controls. An "X定义" link is blue while enabled
// and gray while disabled.
struct FirstOpenControls {
  bool pageComboEnabled = true;     // 组合框_分页
  bool pageLinkEnabled = true;      // 超级链接框_分页
  bool volumeComboEnabled = false;  // 组合框_分卷
  bool volumeLinkEnabled = false;   // 超级链接框_分卷
  bool volumeCheckEnabled = true;   // 选择框_分卷 "这部小说支持分卷"
  bool volumeChecked = false;
  bool advancedCheckEnabled = true;  // 选择框_高级 "高级模式"
  bool advancedChecked = false;
  bool sizeCheckEnabled = true;  // 选择框_字数 "我这个小说按上面方法分不了！？"
  bool sizeChecked = false;
  bool sizeEditEnabled = false;  // 编辑框_字数

  bool operator==(const FirstOpenControls&) const = default;
};

// What OK writes into NovelConfig section "设定".
struct FirstOpenChoice {
  Gbk novelName;      // "小说名称"
  Gbk mode;           // "分页方式": "按字数分", "支持分卷" or "直接分页"
  Gbk volumePattern;  // "卷表达式"
  Gbk pagePattern;    // "页表达式"
  Gbk pageSize;       // "分页字数": the size box's text as it stands
  int bodyLine = 0;   // "正文起始行": written when 2 or more, else the key is deleted

  bool operator==(const FirstOpenChoice&) const = default;
};

// The dialog's working values. The window copies every edit of a text box into the form (the
// Set* calls) and shows the form's texts and controls after each event.
class FirstOpenForm {
 public:
  // The start of the dialog: the controls by `defaults.mode` ("支持分卷", "按字数分", anything
  // else as "直接分页"), the name box = `novelName`, the size box = the integer value of
  // `defaults.pageSize` in decimal, and both patterns turned into expressions with their digit
  // classes ("第X章[ |　]*" for the default page pattern; DefaultDigitClass() for a pattern without
  // a digit group). A pattern without an expression of its own checks "高级模式" instead, and both
  // boxes show the patterns as stored (LoadHeadingBoxes).
  FirstOpenForm(std::string_view novelName, const FirstOpenDefaults& defaults);

  [[nodiscard]] const FirstOpenControls& controls() const noexcept { return controls_; }
  [[nodiscard]] const Gbk& novelName() const noexcept { return novelName_; }        // 编辑框1
  [[nodiscard]] const Gbk& pageText() const noexcept { return boxes_.pageText(); }  // 组合框_分页
  [[nodiscard]] const Gbk& volumeText() const noexcept {
    return boxes_.volumeText();  // 组合框_分卷
  }
  [[nodiscard]] const Gbk& pageSizeText() const noexcept { return pageSize_; }  // 编辑框_字数
  [[nodiscard]] const Gbk& pageDigits() const noexcept { return boxes_.pageDigits(); }
  [[nodiscard]] const Gbk& volumeDigits() const noexcept { return boxes_.volumeDigits(); }

  void SetNovelName(std::string_view text) { novelName_ = Gbk(text); }
  void SetPageText(std::string_view text) { boxes_.SetPageText(text); }
  void SetVolumeText(std::string_view text) { boxes_.SetVolumeText(text); }
  void SetPageSizeText(std::string_view text) { pageSize_ = Gbk(text); }
  // The class chosen with an "X定义" link (DigitClassDialog's result).
  void SetPageDigits(std::string_view digitClass) { boxes_.SetPageDigits(digitClass); }
  // Where the body begins ("正文起始行", 0 for the top): set by ApplySuggestion; the dialog shows
  // it and may clear it (SetBodyLine(0)).
  [[nodiscard]] int bodyLine() const noexcept { return bodyLine_; }
  void SetBodyLine(int line) { bodyLine_ = line < 2 ? 0 : line; }
  void SetVolumeDigits(std::string_view digitClass) { boxes_.SetVolumeDigits(digitClass); }

  // 选择框_字数 clicked, `checked` its new state. Checked: only the size box (and the check box
  // itself) stay usable. Unchecked: the page box, "高级模式" and "这部小说支持分卷" come back, the
  // page link unless "高级模式" is checked, then the volume toggle runs.
  void ToggleSizeMode(bool checked);
  // 选择框_分卷 clicked. Checked: the volume box is usable, its link unless "高级模式" is checked.
  // Unchecked: both disabled.
  void ToggleVolumes(bool checked);
  // 选择框_高级 clicked. Checked: both links disabled, both boxes show their full patterns.
  // Unchecked: the links come back (the volume one only with volumes on) and both boxes show
  // expressions again; a pattern's digit group becomes its digit class, and a text without a group
  // keeps the class in force (DefaultDigitClass() when there is none).
  void UpdateAdvancedMode(bool checked);
  // A preset picked from a combo box: the box shows it, "高级模式" is unchecked and the unchecked
  // branch above runs for both boxes. "第X节 *" shows as "第X节[ |　]*".
  void ChoosePagePreset(std::string_view preset);
  void ChooseVolumePreset(std::string_view preset);

  // The way to paginate found in the novel (DetectHeadings), put into the boxes: the page
  // expression, and the volume expression with "这部小说支持分卷" checked when it has volumes, else
  // "这部小说支持分卷" unchecked; a pattern (of either) goes in with "高级模式" checked, and then
  // both boxes hold patterns. The digit classes become DefaultDigitClass(). Its body line becomes
  // bodyLine(). With "按字数分" checked
  // the boxes take the texts and the check marks, and stay disabled until it is unchecked.
  void ApplySuggestion(const HeadingSuggestion& suggestion);

  // OK: the values to write. The mode is "按字数分" when the size box is checked, else "支持分卷"
  // when volumes are checked, else "直接分页"; unless "高级模式" is checked the two texts are
  // expressions and are written as their patterns (each with its own digit class), otherwise they
  // are written as typed. The body line goes with the headings, not with "按字数分".
  [[nodiscard]] FirstOpenChoice Accept() const;

 private:
  [[nodiscard]] HeadingBoxControls BoxControls();
  FirstOpenControls controls_;
  Gbk novelName_;
  HeadingExpressions boxes_;
  Gbk pageSize_;
  int bodyLine_ = 0;
};

// Writes the choice into NovelConfig section "设定" (keys "小说名称", "分页方式", "卷表达式",
// "页表达式", "分页字数", and "正文起始行" or its deletion) in one atomic replacement of the file
// at `novelConfigPath` (a file-system path): either every key is stored or the file is left as it
// was. Other lines of an existing file are kept. Fails, writing nothing, when an existing file
// cannot be read or a value holds CR or LF (code kLineBreakRefused).
FileResult WriteFirstOpenChoice(const std::string& novelConfigPath, const FirstOpenChoice& choice);

}  // namespace mz
