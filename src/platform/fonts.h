#pragma once
// The font families installed on the system, as the reading view's font setting needs them: a
// configured family the system lacks (a setting written on another computer) is replaced by the
// installed family closest to it, so that the page, the settings window and the stored setting
// name the font that is really on the screen.
//
// Family names are UTF-8. FakeFontCatalog stands in for tests.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mz::platform {

class FontCatalog {
 public:
  virtual ~FontCatalog() = default;
  // Whether an installed font family has the name `family` (any of its names: a family is listed
  // under each of its localised names), compared without regard to case and spaces.
  [[nodiscard]] virtual bool HasFamily(std::string_view family) const = 0;
  // The installed family that stands in for `family`: the best match for it among the fonts that
  // cover Simplified Chinese (the desktop's own substitutions applied first); "" when no font is
  // installed at all.
  [[nodiscard]] virtual std::string ClosestFamily(std::string_view family) const = 0;
};

// fontconfig's view of the system (FcFontList, FcFontMatch with the language zh-cn).
[[nodiscard]] std::unique_ptr<FontCatalog> CreateSystemFontCatalog();

// The family to show for a configured `family`: itself when it is installed (or empty), else its
// closest installed family, else itself when nothing is installed.
// FontInUse(catalog without "Fixedsys", "Fixedsys") -> "WenQuanYi Micro Hei".
[[nodiscard]] std::string FontInUse(const FontCatalog& fonts, std::string_view family);

class FakeFontCatalog : public FontCatalog {
 public:
  [[nodiscard]] bool HasFamily(std::string_view family) const override;
  // `closest[family]` when given, else the first installed family, else "".
  [[nodiscard]] std::string ClosestFamily(std::string_view family) const override;

  std::vector<std::string> installed;
  std::map<std::string, std::string, std::less<>> closest;
};

}  // namespace mz::platform
