/*
 * Turns the display section of the program configuration into a DisplayStyle and back. Loading
 * reads the file once and looks each key up in that text, so all fields come from one state of the
 * file. Two word tables translate between stored word and index in both directions. Saving builds
 * the values first, then applies them in one update; a line break in a value is reported after
 * that.
 */
#include "core/config/display_style.h"

#include <array>

#include "core/config/program_config.h"
#include "core/text/encoding.h"

namespace mz {

using namespace mz::literals;

namespace {

// The stored words of the font effect and of the repeat index, by index.
std::array<Gbk, 4> WeightWords() { return {"正常"_gbk, "粗体"_gbk, "特粗"_gbk, "细体"_gbk}; }
// Index 0 (no repetition) is stored as "重复" and 1 (tiled) as "不重复": stored files depend on it.
std::array<Gbk, 4> RepeatWords() {
  return {"重复"_gbk, "不重复"_gbk, "横向重复"_gbk, "纵向重复"_gbk};
}

// An unknown or empty word gives 0, so "粗体" gives 1 while "abc" gives the same index as "正常".
int IndexOf(const std::array<Gbk, 4>& words, std::string_view word) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == word) return static_cast<int>(i);
  }
  return 0;
}

int IntOrDefault(const Gbk& text, int def) { return text.empty() ? def : ToInt(text); }

int Clamp03(int v) { return v < 0 || v > 3 ? 0 : v; }

}  // namespace

DisplayStyle LoadDisplayStyle(const ProgramConfig& config) {
  const std::optional<std::string> content = config.Content();
  const Gbk section = config_keys::Display();
  // The default replaces only an absent key or file; a key stored with an empty value comes back
  // empty, which is why the number fields test for that again.
  auto read = [&](const char* keyUtf8, std::string_view def) {
    if (content) {
      if (auto v = IniLookup(*content, section, Utf8ToGbk(keyUtf8))) return *v;
    }
    return Gbk(def);
  };
  DisplayStyle style;
  style.fontName = read("字体", kDefaultFontName);
  if (EqualsNoCase(style.fontName, kWindowsDefaultFontName)) style.fontName = kDefaultFontName;
  style.fontSize = IntOrDefault(read("字体大小", "16"), 16);
  style.fontColor = ToInt(read("字体颜色", "0"));
  style.fontWeight = IndexOf(WeightWords(), read("字体效果", "正常"_gbk));
  style.backColor = IntOrDefault(read("背景颜色", "16641761"), 16641761);
  style.backImage = read("背景图片", "");
  // "重复,固定" splits into two items, giving index 0 and fixed; a second word other than "固定" means
  // scrolling.
  const std::vector<Gbk> mode = Split(read("背景图片显示方式", "重复,固定"_gbk), ",");
  if (mode.size() == 2) {
    style.backRepeat = IndexOf(RepeatWords(), mode[0]);
    style.backFixed = mode[1] == "固定"_gbk;
  } else {
    style.backRepeat = 0;
    style.backFixed = true;
  }
  const Gbk spacing = read("行间距", "1.5");
  style.lineSpacing = spacing.empty() ? 1.5F : static_cast<float>(ToNumber(spacing));
  style.scrollSpeed = IntOrDefault(read("滚动速度", "150"), 150);
  return style;
}

bool IsBoldPressed(const DisplayStyle& style) noexcept {
  return style.fontWeight == 1 || style.fontWeight == 2;
}

FileResult SaveDisplayStyle(const ProgramConfig& config, const DisplayStyle& style) {
  const Gbk section = config_keys::Display();
  // An index outside 0..3 is stored as the first word; without the clamp it would read past the
  // end of the table.
  const Gbk repeatMode = RepeatWords()[static_cast<std::size_t>(Clamp03(style.backRepeat))] + "," +
                         (style.backFixed ? "固定"_gbk : "滚动"_gbk);
  const std::pair<const char*, Gbk> values[] = {
      {"字体", style.fontName},
      {"字体大小", DecimalText(style.fontSize)},
      {"字体效果", WeightWords()[static_cast<std::size_t>(Clamp03(style.fontWeight))]},
      {"字体颜色", DecimalText(style.fontColor)},
      {"背景图片", style.backImage},
      {"背景颜色", DecimalText(style.backColor)},
      {"背景图片显示方式", repeatMode},
      {"行间距", ShortestText(style.lineSpacing)},
      {"滚动速度", DecimalText(style.scrollSpeed)},
  };
  bool refused = false;  // a value with a line break keeps its old line; the others are written
  for (const auto& [key, value] : values) refused = refused || !IniTextFits(value);
  const FileResult written = config.Update([&](Gbk& text) {
    // IniUpdate returns the text unchanged for a value that does not fit, so the loop needs no
    // test of its own.
    for (const auto& [key, value] : values) text = IniUpdate(text, section, Utf8ToGbk(key), value);
  });
  if (written && refused) {
    return {false, "cannot write " + config.path() + ": a line break in a value", kLineBreakRefused,
            config.path()};
  }
  return written;
}

}  // namespace mz
