/*
 * Answers whether a font family is installed and which installed family stands in for it when it
 * is not. FontInUse asks HasFamily first and turns to ClosestFamily just for a missing name. The
 * system catalog queries fontconfig anew on each call and keeps no state; the fake one answers
 * from its own public lists.
 */
#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

namespace mz::platform {
namespace {

// A family name as fontconfig compares it: ASCII letters in one case, no spaces.
std::string Folded(std::string_view name) {
  std::string folded;
  for (const char c : name) {
    if (c == ' ') continue;
    // The cast matters where char is signed: tolower is undefined for the negative values that
    // bytes of a Chinese UTF-8 name would give.
    folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded;
}

// Borrows the string's buffer, so the result is valid only while `text` lives unchanged.
const FcChar8* Chars(const std::string& text) {
  return reinterpret_cast<const FcChar8*>(text.c_str());
}

class SystemFontCatalog : public FontCatalog {
 public:
  [[nodiscard]] bool HasFamily(std::string_view family) const override {
    const std::string name(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, Chars(name));
    // The nullptr ends the variadic list of properties to return.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
  }

  [[nodiscard]] std::string ClosestFamily(std::string_view family) const override {
    const std::string name(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, Chars(name));
    // The language outweighs a family that is not installed (and the generic families the
    // substitutions add after it), so the match covers Chinese.
    FcPatternAddString(pattern, FC_LANG, Chars("zh-cn"));
    // fontconfig expects both substitution steps before FcFontMatch; nullptr selects the current
    // configuration.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string closest;
    FcChar8* matched = nullptr;
    // `matched` points into `match`, so the name is copied before that pattern is destroyed.
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch)
      closest = reinterpret_cast<const char*>(matched);
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return closest;
  }
};

}  // namespace

std::unique_ptr<FontCatalog> CreateSystemFontCatalog() {
  return std::make_unique<SystemFontCatalog>();
}

std::string FontInUse(const FontCatalog& fonts, std::string_view family) {
  if (family.empty() || fonts.HasFamily(family)) return std::string(family);
  std::string closest = fonts.ClosestFamily(family);
  return closest.empty() ? std::string(family) : closest;
}

bool FakeFontCatalog::HasFamily(std::string_view family) const {
  const std::string wanted = Folded(family);
  return std::any_of(installed.begin(), installed.end(),
                     [&wanted](const std::string& name) { return Folded(name) == wanted; });
}

// Unlike HasFamily, this lookup is exact: case and spaces count.
std::string FakeFontCatalog::ClosestFamily(std::string_view family) const {
  if (auto it = closest.find(family); it != closest.end()) return it->second;
  return installed.empty() ? std::string() : installed.front();
}

}  // namespace mz::platform
