/*
 * Checks where a window reopens, how wide the tree beside the page is, and which folder the open
 * dialog starts in. All three take a remembered value and fall back when it no longer fits the
 * present screens, template or disk. The first two are plain calculations on numbers, while the
 * folder test needs real files and a config in a temporary folder.
 */
#include "core/display/window_place.h"

#include <gtest/gtest.h>

#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/support/temp_folder.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;
using testing::TempFolder;

// A saved place is kept when enough of its title bar can be reached, even across two screens. With
// x = -750 and width 800 only 50 pixels show and the window is moved; with x = -700, 100 show and
// it stays. Centring uses the fallback screen: (1920 - 800) / 2 = 560 and (1050 - 600) / 2 = 225.
// A window larger than that screen is first cut to its size.
TEST(WindowPlace, ASavedPlaceOffEveryScreenIsCentred) {
  const ScreenRect left{0, 0, 1920, 1050};
  const ScreenRect right{1920, 0, 1280, 994};
  const std::vector<ScreenRect> both = {left, right};
  const struct {
    const char* name;
    ScreenRect saved;
    std::vector<ScreenRect> screens;
    ScreenRect placed;
  } cases[] = {
      {"on the first screen", {100, 50, 800, 600}, both, {100, 50, 800, 600}},
      {"on the second screen", {2100, 300, 800, 600}, both, {2100, 300, 800, 600}},
      {"across both", {1700, 100, 800, 600}, both, {1700, 100, 800, 600}},
      {"the second screen unplugged", {2100, 300, 800, 600}, {left}, {560, 225, 800, 600}},
      {"far away", {5000, 5000, 800, 600}, both, {560, 225, 800, 600}},
      {"title bar above the screen", {100, -20, 800, 600}, both, {560, 225, 800, 600}},
      {"title bar too low to grab", {100, 1030, 800, 600}, both, {560, 225, 800, 600}},
      {"only a sliver on screen", {-750, 100, 800, 600}, both, {560, 225, 800, 600}},
      {"enough of the edge on screen", {-700, 100, 800, 600}, both, {-700, 100, 800, 600}},
      {"larger than the screen it falls back to", {5000, 0, 2500, 1400}, both, {0, 0, 1920, 1050}},
      {"no screens at all", {100, 50, 800, 600}, {}, {560, 225, 800, 600}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceWindow(c.saved, c.screens, left), c.placed);
  }
}

// A template width of 0 means no tree, whatever was saved; a saved width of 0 or less gives way to
// the template's.
TEST(WindowPlace, TreeWidth) {
  const struct {
    int templateWidth;
    int saved;
    int shown;
  } cases[] = {{200, 0, 200}, {200, 260, 260}, {0, 260, 0}, {150, -5, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.templateWidth) + " " + std::to_string(c.saved));
    EXPECT_EQ(TreeWidthToShow(c.templateWidth, c.saved), c.shown);
  }
}

TEST(WindowPlace, OpenDialogStartsInTheLastFolder) {
  TempFolder folder;
  const ProgramConfig config(folder.File("Config.ini"));
  EXPECT_EQ(OpenDialogFolder(config), "");

  ASSERT_TRUE(CreateFolders(folder.File("书/旧")));
  const Gbk novel = GbkPath(folder.File("书/旧/甲.txt"));
  // The file must exist, as a recent file that is gone offers no folder.
  ASSERT_TRUE(WriteFileAtomic(FsPath(novel), "x"));
  ASSERT_TRUE(config.SetRecentFile(1, novel));
  EXPECT_EQ(OpenDialogFolder(config), GbkPath(folder.File("书/旧")));

  const Gbk last = GbkPath(folder.File("书"));
  ASSERT_TRUE(config.SetLastOpenFolder(last));
  // The last opened folder wins over the recent file's, which is still set.
  EXPECT_EQ(OpenDialogFolder(config), last);

  // A folder that is gone gives way to the recent file's; nothing left gives "".
  ASSERT_TRUE(config.SetLastOpenFolder(last + "/没有"_gbk));
  EXPECT_EQ(OpenDialogFolder(config), GbkPath(folder.File("书/旧")));
  // The folder 书 itself exists here, but the missing file in it is enough to give "".
  ASSERT_TRUE(config.SetRecentFile(1, last + "/没有.txt"_gbk));
  EXPECT_EQ(OpenDialogFolder(config), "");
}

}  // namespace
}  // namespace mz
