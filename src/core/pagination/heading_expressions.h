#pragma once
// The two heading boxes of the pagination dialogs (page and volume): their texts and the digit
// class of each. A text is an expression ("第X章 *") with its digit class, or, in the advanced
// mode, a pattern as the user types it. Texts are GBK; see expression.h for expressions and
// patterns.
//
// Not every pattern has an expression: "(?im)^Chapter[ \t]+([IVX]{1,9})(.*?)\n" shown as an
// expression and turned back gives another pattern. So a box remembers the stored pattern it was
// loaded with, and while the box shows that pattern, or the expression it was shown as with the
// same digit class, the box stands for the stored pattern byte for byte: a box the user did not
// change never changes a stored pattern.

#include <optional>
#include <string_view>

#include "core/text/gbk.h"

namespace mz {

struct HeadingSuggestion;

// True when `pattern` comes back unchanged from its expression: ExpressionToPattern of
// PatternToExpression(pattern) with the pattern's own digit group (DefaultDigitClass() without
// one) is `pattern`. The default patterns do; "(?im)^Chapter[ \t]+(.*?)\n" does not.
[[nodiscard]] bool SurvivesExpressionRoundTrip(std::string_view pattern);

class HeadingExpressions {
 public:
  [[nodiscard]] const Gbk& pageText() const noexcept { return page_.text; }
  [[nodiscard]] const Gbk& volumeText() const noexcept { return volume_.text; }
  [[nodiscard]] const Gbk& pageDigits() const noexcept { return page_.digits; }
  [[nodiscard]] const Gbk& volumeDigits() const noexcept { return volume_.digits; }

  void SetPageText(std::string_view text) { page_.text = Gbk(text); }
  void SetVolumeText(std::string_view text) { volume_.text = Gbk(text); }
  void SetPageDigits(std::string_view digitClass) { page_.digits = Gbk(digitClass); }
  void SetVolumeDigits(std::string_view digitClass) { volume_.digits = Gbk(digitClass); }

  // Stored patterns shown as expressions, each with its own digit class (DefaultDigitClass() for
  // a pattern without a digit group). The default page pattern shows as "第X章[ |　]*".
  void ShowPatterns(std::string_view pagePattern, std::string_view volumePattern);
  // Stored patterns kept as they are for the advanced mode; both classes DefaultDigitClass().
  void KeepPatterns(std::string_view pagePattern, std::string_view volumePattern);

  // Into the advanced mode: both texts become the patterns of their expressions (a box showing its
  // stored pattern's expression that pattern).
  void ToPatterns();
  // Out of the advanced mode: both texts become expressions again. A pattern's digit group becomes
  // its digit class; a text without a group keeps the class in force. A box that shows its stored
  // pattern's expression stays as it is.
  void ToExpressions();

  // The patterns to store: the texts as typed when `advanced`, else each expression's pattern with
  // its digit class (a box showing its stored pattern's expression that pattern).
  [[nodiscard]] Gbk PagePattern(bool advanced) const { return page_.Pattern(advanced); }
  [[nodiscard]] Gbk VolumePattern(bool advanced) const { return volume_.Pattern(advanced); }

 private:
  struct Shown {
    Gbk expression;
    Gbk digits;
  };
  struct Box {
    Gbk text;
    Gbk digits;
    std::optional<Gbk> stored;   // the pattern the box was loaded with
    std::optional<Shown> shown;  // how `stored` was last shown as an expression

    [[nodiscard]] bool ShowsStoredExpression() const;
    [[nodiscard]] Gbk Pattern(bool advanced) const;
    void Load(std::string_view pattern, std::string_view digitClass);
    void ToPattern();
    void ToExpression();
  };
  Box page_;
  Box volume_;
};

// The texts of a way to paginate found in the novel (DetectHeadings) into the boxes: its page
// expression, and its volume expression when it has volumes, both with DefaultDigitClass(); when
// either is a pattern both boxes hold patterns, which then stay what they are through every change
// between the modes. `advancedChecked`: the boxes hold patterns now. Gives whether the boxes hold
// patterns afterwards (the advanced mode is to be checked).
bool PutSuggestionInBoxes(HeadingExpressions& boxes, bool advancedChecked,
                          const HeadingSuggestion& suggestion);

// The body line of the dialogs ("正文起始行", where the body begins) with the page and volume
// patterns the boxes gave when it was found or typed. It belongs to those patterns: while the
// boxes give other ones (an edited expression, a preset, another digit class) it is stale and
// counts as none (0), and it counts again once they give those patterns again. A line below 2 is
// none. `advanced`: the boxes hold patterns (HeadingExpressions::PagePattern).
class BodyLineChoice {
 public:
  void Set(int line, const HeadingExpressions& boxes, bool advanced);
  [[nodiscard]] int For(const HeadingExpressions& boxes, bool advanced) const;

 private:
  int line_ = 0;
  Gbk pagePattern_;
  Gbk volumePattern_;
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

// Stored patterns into the boxes as a dialog opens. With the advanced mode checked they stay
// patterns. Otherwise they show as expressions, unless one of them does not survive the round
// trip (SurvivesExpressionRoundTrip): then the advanced mode is checked, both links are disabled
// and both boxes show their patterns as stored.
void LoadHeadingBoxes(HeadingBoxControls c, HeadingExpressions& boxes, std::string_view pagePattern,
                      std::string_view volumePattern);

// The volume check box clicked: the volume box follows it, and its "X定义" link too unless the
// advanced mode is on.
void ToggleVolumeBox(HeadingBoxControls c, bool checked);

// The advanced-mode check box clicked. Checked: both links off, both boxes become patterns.
// Unchecked: the page link on, the volume link on when volumes are checked, both boxes become
// expressions again.
void ToggleAdvancedMode(HeadingBoxControls c, HeadingExpressions& boxes, bool checked);

}  // namespace mz
