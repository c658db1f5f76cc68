/*
 * Turns a digit class into the check boxes, custom text and counts of a form, and builds a class
 * from such a form. Both directions use one static table of captions, so an alternative is
 * recognised by comparing it whole with a caption. The first caption is special: its range is
 * spelled out for reading and written back as "0-9".
 */
#include "core/pagination/digit_class.h"

#include "core/pagination/expression.h"
#include "core/text/encoding.h"

using namespace mz::literals;

namespace mz {

const std::array<Gbk, 4>& DigitClassCaptions() {
  static const std::array<Gbk, 4> k = {
      "0123456789"_gbk,
      "零○一二三四五六七八九十百千两"_gbk,
      "零壹贰叁肆伍陆柒捌玖拾佰仟"_gbk,
      "０１２３４５６７８９"_gbk,
  };
  return k;
}

DigitClassForm ReadDigitClass(std::string_view digitClass) {
  const auto& captions = DigitClassCaptions();
  Gbk c = digitClass.empty() ? DefaultDigitClass() : Gbk(digitClass);
  // The range is spelled out so that the comparison below can match; "0-9" inside a longer
  // alternative is expanded too.
  c = ReplaceAll(c, "0-9", captions[0]);
  // The outer parentheses.
  c = c.size() >= 2 ? c.substr(1, c.size() - 2) : Gbk();

  DigitClassForm form;
  // The text inside the brackets: from the second byte up to the first "]".
  const int close = Find(c, "]");
  // Find counts from 1: in "[0123456789]{1,10}" the "]" is at 12, so ten bytes are taken from
  // offset 1.
  const std::string_view inside =
      close >= 2 ? std::string_view(c).substr(1, static_cast<std::size_t>(close - 2))
                 : std::string_view();
  for (const Gbk& part : Split(inside, "|")) {
    bool builtIn = false;
    for (std::size_t i = 0; i < captions.size() && !builtIn; ++i) {
      if (part == captions[i]) {
        form.builtIn[i] = true;
        builtIn = true;
      }
    }
    if (!builtIn) {
      form.custom = true;
      form.customText += part;
    }
  }

  const int braceOpen = Find(c, "{");
  const int braceClose = Find(c, "}");
  if (braceOpen != kNone && braceClose > braceOpen) {
    // The 1-based position of "{" is also the offset just after it: for "{1,10}" the length 6 - 1
    // - 1 = 4 gives "1,10".
    const std::vector<Gbk> counts =
        Split(std::string_view(c).substr(static_cast<std::size_t>(braceOpen),
                                         static_cast<std::size_t>(braceClose - braceOpen - 1)),
              ",");
    if (counts.size() >= 2) {
      form.minText = counts[0];
      form.maxText = counts[1];
    }
  }
  return form;
}

DigitClassBuild BuildDigitClass(const DigitClassForm& form) {
  const auto& captions = DigitClassCaptions();
  DigitClassBuild build;
  build.form = form;
  Gbk alt;
  // Each chosen part brings its own leading bar, so whichever part comes first, substr(1) below
  // drops the surplus one.
  if (form.builtIn[0]) alt = "|0-9";
  for (std::size_t i = 1; i < captions.size(); ++i) {
    if (form.builtIn[i]) alt += "|" + captions[i];
  }
  const Gbk custom = Trim(form.customText);
  if (custom.empty()) build.form.custom = false;
  if (build.form.custom) alt += "|" + custom;
  if (alt.empty()) {
    build.error = DigitClassError::NothingChosen;
    build.form.builtIn[0] = true;
    return build;
  }
  const int max = ToInt(form.maxText);
  if (max <= 0) {
    build.error = DigitClassError::MaxTooLow;
    return build;
  }
  const int min = ToInt(form.minText);
  build.digitClass = "([" + alt.substr(1) + "]{" + DecimalText(min) + "," + DecimalText(max) + "})";
  return build;
}

Gbk DigitClassErrorMessage(DigitClassError error) {
  switch (error) {
    case DigitClassError::NothingChosen:
      return "最少要有一个项目被选中！"_gbk;
    case DigitClassError::MaxTooLow:
      return "最大次数过低，请重置！"_gbk;
    case DigitClassError::None:
      break;
  }
  return {};
}

}  // namespace mz
