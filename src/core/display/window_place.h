#pragma once
// What the main window remembers of itself: where to show it again, how wide its contents tree
// is, and where the open dialog starts.

#include <vector>

#include "core/config/program_config.h"
#include "core/text/gbk.h"

namespace mz {

// A rectangle in screen pixels (all rectangles of a call in one coordinate system).
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// The rectangle to show the window in. `saved` (the window's stored geometry) is kept when its
// top edge can still be grabbed on one of `screens` (their available areas): the edge lies
// within a screen, at least kWindowGrip pixels below the screen's bottom edge, and at least
// min(100, width) pixels of it overlap that screen. Otherwise (a screen unplugged, a resolution
// lowered) the window keeps its size, at most that of `primary`, and is centred on `primary`.
// {5000, 5000, 800, 600} with one screen {0, 0, 1920, 1080} -> {560, 240, 800, 600}.
inline constexpr int kWindowGrip = 30;
[[nodiscard]] ScreenRect PlaceWindow(const ScreenRect& saved,
                                     const std::vector<ScreenRect>& screens,
                                     const ScreenRect& primary);

// The width to give the contents tree at start: 0 (hidden) when the template's View.ini says
// "目录框宽度" 0 (the full-screen view), else the width the user last gave it (WindowPlacement)
// when one is stored, else the template's.
[[nodiscard]] int TreeWidthToShow(int templateWidth, int savedWidth);

// The folder the open dialog starts in (a GBK path): the folder of the novel opened last
// ("程序"/"打开目录") when it still exists, else the folder of the first recent file when that
// exists, else "" (the caller's own choice, the user's home folder).
[[nodiscard]] Gbk OpenDialogFolder(const ProgramConfig& config);

}  // namespace mz
