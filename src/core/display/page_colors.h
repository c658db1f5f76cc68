#pragma once
// The colours of the reading view: the text and background colour in force (the day colours of
// the display style, or the night palette) and the colours every other part of a page takes from
// them, so that links, the contents page, the footer, the sub-page bar and the welcome page stay
// readable for any colours the user picks.
//
// Colour numbers are 0x00BBGGRR. Contrast is the WCAG ratio of relative luminances,
// (L1 + 0.05) / (L2 + 0.05), from 1 (the same colour) to 21 (black on white).

#include "core/config/display_style.h"
#include "core/config/program_config.h"

namespace mz {

// The contrast a readable colour keeps against its background: 4.5 : 1.
inline constexpr double kReadableContrast = 4.5;

// The contrast ratio of two colours, 1 to 21. ContrastRatio(0, 0xFFFFFF) -> 21.
[[nodiscard]] double ContrastRatio(int a, int b);

// `color` when it has kReadableContrast against `back`; otherwise `color` moved towards black
// or white (whichever stands further from `back`) just far enough to reach it. Every background
// has such a colour: black or white reaches at least 4.58 : 1 on any of them.
[[nodiscard]] int ReadableOn(int color, int back);

struct PageColors {
  int text = 0;       // body text: the colour in force, as the user chose it
  int back = 0;       // background
  int link = 0;       // links (contents, footer, sub-page bar): the text colour made readable
  int hover = 0;      // a link under the mouse: red, made readable
  int cell = 0;       // the contents page's section rows: the background tinted towards the text,
                      // as long as the links on it stay readable
  bool dark = false;  // the background is darker than the text (scroll bars to match)
  bool operator==(const PageColors&) const = default;
};

// The colours of a page whose text is `text` on `back`.
[[nodiscard]] PageColors PageColorsFor(int text, int back);

// The display style in force: `day` itself, or in night mode `day` with the night palette's
// colours and without a background picture (a picture would undo the dark page). Only the style
// in force reaches the generated files, the page and the tree; `day` is what is stored.
[[nodiscard]] DisplayStyle StyleInForce(const DisplayStyle& day, bool night,
                                        const NightColors& palette);
// The same with the choice and the palette read from the program configuration.
[[nodiscard]] DisplayStyle StyleInForce(const DisplayStyle& day, const ProgramConfig& config);

}  // namespace mz
