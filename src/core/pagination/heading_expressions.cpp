/*
 * Keeps two text boxes that hold either expressions or patterns, and converts between the two
 * without altering a stored pattern whose box was left unchanged. Each box remembers the pattern
 * it was loaded with and the expression shown for it, and recognises both by comparing values, so
 * the setters need not report edits. The free functions apply suggestions and check box clicks to
 * the boxes, and change the dialog's own flags through the references in the control record.
 */
#include "core/pagination/heading_expressions.h"

#include "core/pagination/detect_headings.h"
#include "core/pagination/expression.h"

namespace mz {

bool SurvivesExpressionRoundTrip(std::string_view pattern) {
  const ExpressionParts parts = PatternToExpression(pattern);
  return ExpressionToPattern(parts.expression, DigitClassAfter(parts, {})) == pattern;
}

bool HeadingExpressions::Box::ShowsStoredExpression() const {
  return shown && text == shown->expression && digits == shown->digits;
}

Gbk HeadingExpressions::Box::Pattern(bool advanced) const {
  if (advanced) return text;
  // Reading stored is valid here: shown is only set once the text has equalled the stored pattern.
  return ShowsStoredExpression() ? *stored : ExpressionToPattern(text, digits);
}

void HeadingExpressions::Box::Load(std::string_view pattern, std::string_view digitClass) {
  text = Gbk(pattern);
  digits = Gbk(digitClass);
  stored = text;
  // The expression shown for the previous pattern must not stand for the new one.
  shown.reset();
}

// Expects an expression in the box: a pattern sent through the conversion would gain a second "\n"
// at its end.
void HeadingExpressions::Box::ToPattern() { text = Pattern(false); }

void HeadingExpressions::Box::ToExpression() {
  if (ShowsStoredExpression()) return;
  // Must be compared before the text is overwritten below. An empty stored equals no text, so a
  // box that was never loaded records no shown expression.
  const bool showsStored = text == stored;
  ExpressionParts parts = PatternToExpression(text);
  digits = DigitClassAfter(parts, digits);
  text = std::move(parts.expression);
  if (showsStored) shown = Shown{text, digits};
}

void HeadingExpressions::ShowPatterns(std::string_view pagePattern,
                                      std::string_view volumePattern) {
  page_.Load(pagePattern, {});
  volume_.Load(volumePattern, {});
  ToExpressions();
}

void HeadingExpressions::KeepPatterns(std::string_view pagePattern,
                                      std::string_view volumePattern) {
  page_.Load(pagePattern, DefaultDigitClass());
  volume_.Load(volumePattern, DefaultDigitClass());
}

void HeadingExpressions::ToPatterns() {
  page_.ToPattern();
  volume_.ToPattern();
}

void HeadingExpressions::ToExpressions() {
  page_.ToExpression();
  volume_.ToExpression();
}

void BodyLineChoice::Set(int line, const HeadingExpressions& boxes, bool advanced) {
  line_ = line < 2 ? 0 : line;
  pagePattern_ = boxes.PagePattern(advanced);
  volumePattern_ = boxes.VolumePattern(advanced);
}

int BodyLineChoice::For(const HeadingExpressions& boxes, bool advanced) const {
  return boxes.PagePattern(advanced) == pagePattern_ &&
                 boxes.VolumePattern(advanced) == volumePattern_
             ? line_
             : 0;
}

bool PutSuggestionInBoxes(HeadingExpressions& boxes, bool advancedChecked,
                          const HeadingSuggestion& suggestion) {
  const bool patterns =
      suggestion.page.isPattern || (suggestion.volume && suggestion.volume->isPattern);
  // Boxes that hold patterns show expressions first, as the rest expects.
  if (advancedChecked) boxes.ToExpressions();
  boxes.SetPageDigits(DefaultDigitClass());
  if (suggestion.volume) {
    boxes.SetVolumeDigits(DefaultDigitClass());
    boxes.SetVolumeText(suggestion.volume->text);
  }
  if (patterns) {
    // Both boxes share one mode, so a single pattern among the two turns both into patterns.
    // Without a suggested volume the volume box keeps its own pattern, read with false because its
    // text is an expression by now.
    boxes.KeepPatterns(suggestion.page.Pattern(), suggestion.volume ? suggestion.volume->Pattern()
                                                                    : boxes.VolumePattern(false));
  } else {
    boxes.SetPageText(suggestion.page.text);
  }
  return patterns;
}

void LoadHeadingBoxes(HeadingBoxControls c, HeadingExpressions& boxes, std::string_view pagePattern,
                      std::string_view volumePattern) {
  if (!SurvivesExpressionRoundTrip(pagePattern) || !SurvivesExpressionRoundTrip(volumePattern)) {
    c.advancedChecked = true;
    c.pageLinkEnabled = false;
    c.volumeLinkEnabled = false;
  }
  if (c.advancedChecked) {
    boxes.KeepPatterns(pagePattern, volumePattern);
  } else {
    boxes.ShowPatterns(pagePattern, volumePattern);
  }
}

void ToggleVolumeBox(HeadingBoxControls c, bool checked) {
  c.volumesChecked = checked;
  c.volumeComboEnabled = checked;
  c.volumeLinkEnabled = checked && !c.advancedChecked;
}

void ToggleAdvancedMode(HeadingBoxControls c, HeadingExpressions& boxes, bool checked) {
  c.advancedChecked = checked;
  if (checked) {
    c.pageLinkEnabled = false;
    c.volumeLinkEnabled = false;
    boxes.ToPatterns();
    return;
  }
  c.pageLinkEnabled = true;
  // Without volumes the link is left alone, as entering the advanced mode already switched it off.
  if (c.volumesChecked) c.volumeLinkEnabled = true;
  boxes.ToExpressions();
}

}  // namespace mz
