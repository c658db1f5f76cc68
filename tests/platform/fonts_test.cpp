// The installed fonts: the family a configured font stands for, with a fake catalog and with the
// system's fontconfig (the build installs WenQuanYi Micro Hei, scripts/setup.sh).

#include "platform/fonts.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace mz::platform {
namespace {

// Whether fontconfig lists a font of `family` that covers Simplified Chinese.
bool CoversChinese(const std::string& family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  const bool covers = fonts != nullptr && fonts->nfont > 0;
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return covers;
}

TEST(FontInUse, AnInstalledFamilyStaysAMissingOneGivesWayToTheClosest) {
  FakeFontCatalog fonts;
  fonts.installed = {"WenQuanYi Micro Hei", "DejaVu Sans"};
  fonts.closest["Fixedsys"] = "WenQuanYi Micro Hei";
  const struct {
    const char* name;
    const char* family;
    const char* inUse;
  } cases[] = {
      {"installed", "DejaVu Sans", "DejaVu Sans"},
      {"case and spaces do not count", "wenquanyi microhei", "wenquanyi microhei"},
      {"missing", "Fixedsys", "WenQuanYi Micro Hei"},
      {"missing without its own match", "SimSun", "WenQuanYi Micro Hei"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FontInUse(fonts, c.family), c.inUse);
  }
  EXPECT_EQ(FontInUse(FakeFontCatalog{}, "Fixedsys"), "Fixedsys");
}

TEST(FontInUse, FontconfigFindsAChineseFontForOneItLacks) {
  const std::unique_ptr<FontCatalog> fonts = CreateSystemFontCatalog();
  EXPECT_TRUE(fonts->HasFamily("WenQuanYi Micro Hei"));
  EXPECT_TRUE(fonts->HasFamily("文泉驿微米黑"));  // one of its localised names
  EXPECT_FALSE(fonts->HasFamily("Fixedsys"));
  const std::string closest = fonts->ClosestFamily("Fixedsys");
  ASSERT_FALSE(closest.empty());
  EXPECT_TRUE(fonts->HasFamily(closest));
  // Only a font that covers Chinese stands in, though fontconfig's own default is a Latin one.
  EXPECT_TRUE(CoversChinese(closest)) << closest;
  EXPECT_EQ(FontInUse(*fonts, "Fixedsys"), closest);
  // fontconfig's own configuration and caches go, so that a leak check sees only the catalog's.
  FcFini();
}

}  // namespace
}  // namespace mz::platform
