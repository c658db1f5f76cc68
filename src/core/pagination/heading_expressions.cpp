#include "core/pagination/heading_expressions.h"

#include "core/pagination/expression.h"

namespace mz {

void HeadingExpressions::ShowPatterns(std::string_view pagePattern,
                                      std::string_view volumePattern) {
  pageText_ = Gbk(pagePattern);
  volumeText_ = Gbk(volumePattern);
  pageDigits_.clear();
  volumeDigits_.clear();
  ToExpressions();
}

void HeadingExpressions::KeepPatterns(std::string_view pagePattern,
                                      std::string_view volumePattern) {
  pageText_ = Gbk(pagePattern);
  volumeText_ = Gbk(volumePattern);
  pageDigits_ = DefaultDigitClass();
  volumeDigits_ = DefaultDigitClass();
}

void HeadingExpressions::ToPatterns() {
  pageText_ = ExpressionToPattern(pageText_, pageDigits_);
  volumeText_ = ExpressionToPattern(volumeText_, volumeDigits_);
}

void HeadingExpressions::ToExpressions() {
  ExpressionParts page = PatternToExpression(pageText_);
  pageDigits_ = DigitClassAfter(page, pageDigits_);
  pageText_ = std::move(page.expression);
  ExpressionParts volume = PatternToExpression(volumeText_);
  volumeDigits_ = DigitClassAfter(volume, volumeDigits_);
  volumeText_ = std::move(volume.expression);
}

Gbk HeadingExpressions::PagePattern(bool advanced) const {
  return advanced ? pageText_ : ExpressionToPattern(pageText_, pageDigits_);
}

Gbk HeadingExpressions::VolumePattern(bool advanced) const {
  return advanced ? volumeText_ : ExpressionToPattern(volumeText_, volumeDigits_);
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
  if (c.volumesChecked) c.volumeLinkEnabled = true;
  boxes.ToExpressions();
}

}  // namespace mz
