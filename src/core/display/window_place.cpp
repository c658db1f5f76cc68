/*
 * Works out the window's start-up geometry and the open dialog's folder from stored values that
 * may no longer fit the screens or the disk. Nothing is written back.
 */
#include "core/display/window_place.h"

#include <algorithm>

#include "core/files/file_io.h"
#include "core/files/paths.h"

namespace mz {
namespace {

bool GripOn(const ScreenRect& window, const ScreenRect& screen) {
  // On a screen with y 0 and height 1080 the top edge may lie from 0 to 1050.
  if (window.y < screen.y || window.y > screen.y + screen.height - kWindowGrip) return false;
  const int left = std::max(window.x, screen.x);
  const int right = std::min(window.x + window.width, screen.x + screen.width);
  // An 800 wide window at x -750 shows 50 pixels, fewer than 100, and fails.
  return right - left >= std::min(100, window.width);
}

}  // namespace

ScreenRect PlaceWindow(const ScreenRect& saved, const std::vector<ScreenRect>& screens,
                       const ScreenRect& primary) {
  for (const ScreenRect& screen : screens) {
    if (GripOn(saved, screen)) return saved;
  }
  ScreenRect placed;
  placed.width = std::min(saved.width, primary.width);
  placed.height = std::min(saved.height, primary.height);
  placed.x = primary.x + (primary.width - placed.width) / 2;
  placed.y = primary.y + (primary.height - placed.height) / 2;
  return placed;
}

int TreeWidthToShow(int templateWidth, int savedWidth) {
  // A template width of 0 wins over any saved width.
  if (templateWidth <= 0) return 0;
  return savedWidth > 0 ? savedWidth : templateWidth;
}

Gbk OpenDialogFolder(const ProgramConfig& config) {
  const Gbk last = config.LastOpenFolder();
  if (!last.empty() && FolderExists(FsPath(last))) return last;
  const Gbk recent = config.RecentFile(1);
  if (!recent.empty() && FileExists(FsPath(recent))) {
    const std::string path = FsPath(recent);
    const std::size_t slash = path.find_last_of('/');
    // For a file directly in the root, the part before the slash is empty, so "/" is given
    // instead.
    if (slash != std::string::npos) return GbkPath(slash == 0 ? "/" : path.substr(0, slash));
  }
  return {};
}

}  // namespace mz
