#pragma once
// The rules of the digit-class dialog ("定义“X”"): reading a digit class into the dialog's check
// boxes, custom text and counts, and building a class from them.
//
// A digit class is "([" + alternatives + "]{" + min + "," + max + "})", the alternatives joined by
// "|". The four built-in alternatives are the captions of the check boxes 选择框1..4; "0-9" stands
// for the first.

#include <array>
#include <string_view>

#include "core/text/gbk.h"

namespace mz {

// Captions of 选择框1..选择框4, GBK: "0123456789", "零○一二三四五六七八九十百千两",
// "零壹贰叁肆伍陆柒捌玖拾佰仟", "０１２３４５６７８９".
[[nodiscard]] const std::array<Gbk, 4>& DigitClassCaptions();

// What the dialog shows.
struct DigitClassForm {
  std::array<bool, 4> builtIn{};  // 选择框1..选择框4 checked
  bool custom = false;            // 选择框_自定义 checked (编辑框1 enabled exactly then)
  Gbk customText;                 // 编辑框1
  Gbk minText = "1";              // 编辑框2
  Gbk maxText = "10";             // 编辑框3
};

// The form for `digitClass` (DefaultDigitClass() when empty): each alternative equal to a caption
// checks that box ("0-9" reads as the first caption); every other alternative checks the custom box
// and is appended to the custom text. The counts are the two pieces between "{" and "}" when there
// are at least two, else "1" and "10".
[[nodiscard]] DigitClassForm ReadDigitClass(std::string_view digitClass);

enum class DigitClassError {
  None,
  NothingChosen,  // "最少要有一个项目被选中！": no box contributed; 选择框1 is checked for the user
  MaxTooLow,  // "最大次数过低，请重置！": the maximum reads as 0 or less; 编辑框3 gets the focus
};

struct DigitClassBuild {
  DigitClassError error = DigitClassError::None;
  Gbk digitClass;       // the class when error is None
  DigitClassForm form;  // the form as the dialog shows it afterwards (custom box unchecked when its
                        // trimmed text is empty; 选择框1 checked after NothingChosen)
};

// Builds the class from the form (OK of the dialog). The minimum is not checked: an empty one
// gives 0. Checking only 选择框3 with 1 and 5 gives "([零壹贰叁肆伍陆柒捌玖拾佰仟]{1,5})".
[[nodiscard]] DigitClassBuild BuildDigitClass(const DigitClassForm& form);

// The message of an error (GBK), shown with the error icon and the title "错误"; empty for None.
[[nodiscard]] Gbk DigitClassErrorMessage(DigitClassError error);

}  // namespace mz
