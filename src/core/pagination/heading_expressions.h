#pragma once
// The two heading boxes of the pagination dialogs (page and volume): their texts and the digit
// class of each. A text is an expression ("第X章 *") with its digit class, or, in the advanced
// mode, a pattern as the user types it. Texts are GBK; see expression.h for expressions and
// patterns.

#include <string_view>

#include "core/text/gbk.h"

namespace mz {

class HeadingExpressions {
 public:
  [[nodiscard]] const Gbk& pageText() const noexcept { return pageText_; }
  [[nodiscard]] const Gbk& volumeText() const noexcept { return volumeText_; }
  [[nodiscard]] const Gbk& pageDigits() const noexcept { return pageDigits_; }
  [[nodiscard]] const Gbk& volumeDigits() const noexcept { return volumeDigits_; }

  void SetPageText(std::string_view text) { pageText_ = Gbk(text); }
  void SetVolumeText(std::string_view text) { volumeText_ = Gbk(text); }
  void SetPageDigits(std::string_view digitClass) { pageDigits_ = Gbk(digitClass); }
  void SetVolumeDigits(std::string_view digitClass) { volumeDigits_ = Gbk(digitClass); }

  // Stored patterns shown as expressions, each with its own digit class (DefaultDigitClass() for
  // a pattern without a digit group). The default page pattern shows as "第X章[ |　]*".
  void ShowPatterns(std::string_view pagePattern, std::string_view volumePattern);
  // Stored patterns kept as they are for the advanced mode; both classes DefaultDigitClass().
  void KeepPatterns(std::string_view pagePattern, std::string_view volumePattern);

  // Into the advanced mode: both texts become the patterns of their expressions.
  void ToPatterns();
  // Out of the advanced mode: both texts become expressions again. A pattern's digit group becomes
  // its digit class; a text without a group keeps the class in force.
  void ToExpressions();

  // The patterns to store: the texts as typed when `advanced`, else each expression's pattern with
  // its digit class.
  [[nodiscard]] Gbk PagePattern(bool advanced) const;
  [[nodiscard]] Gbk VolumePattern(bool advanced) const;

 private:
  Gbk pageText_;
  Gbk volumeText_;
  Gbk pageDigits_;
  Gbk volumeDigits_;
};

// The states of the controls beside the two boxes that both pagination dialogs share: the
// "高级模式" and volume check boxes, the two "X定义" links and the volume box. The dialogs keep
// them in their own control records; this names the five fields for the shared rules below.
struct HeadingBoxControls {
  bool& advancedChecked;
  bool& volumesChecked;
  bool& pageLinkEnabled;
  bool& volumeLinkEnabled;
  bool& volumeComboEnabled;
};

// The volume check box clicked: the volume box follows it, and its "X定义" link too unless the
// advanced mode is on.
void ToggleVolumeBox(HeadingBoxControls c, bool checked);

// The advanced-mode check box clicked. Checked: both links off, both boxes become patterns.
// Unchecked: the page link on, the volume link on when volumes are checked, both boxes become
// expressions again.
void ToggleAdvancedMode(HeadingBoxControls c, HeadingExpressions& boxes, bool checked);

}  // namespace mz
