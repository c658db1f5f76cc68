#pragma once
// The two files generated from the display style and shared by every template: "模板/css.css"
// and "模板/AutoScroll.js".

#include <string_view>

#include "core/config/display_style.h"
#include "core/config/program_config.h"
#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/text/gbk.h"

namespace mz {

// The style sheet: a fixed 237-byte template (CR LF lines, TAB indents) whose placeholders are
// replaced in this order, each step working on the result of the one before (so a font name
// holding a later placeholder such as "行间" has it replaced too):
//   字体 fontName, 字号 fontSize + "px", 字色 #RRGGBB of fontColor, 效果 normal/bold/bolder/
//   lighter, 背色 #RRGGBB of backColor, 背图 "url(" backImage ")" (a backImage holding a blank,
//   quote, parenthesis, backslash or control character as a quoted CSS string: url("a b.png");
//   in a full path, one that starts with "/", "%", "#" and "?" written %25, %23 and %3F so that
//   the address names the file: url(/p/a%231.png)), 重复 no-repeat/repeat/repeat-x/repeat-y,
//   固定 fixed/scroll, 行间 the shortest text of lineSpacing (1.5 -> "1.5").
// A fontWeight or backRepeat outside 0..3 counts as 0. Then come the rules that make every other
// part of a page follow fontColor on backColor (PageColorsFor): links (a:link, a:visited,
// a:active in the link colour, a:hover in the hover colour), the contents page's section rows
// (td[bgcolor]), the scroll bars (color-scheme) and the wrapping of long words in "BookName" and
// "BookContent".
// `style` is the style in force (StyleInForce), whose colours the page shows.
[[nodiscard]] Gbk StyleSheetText(const DisplayStyle& style);

// The auto-scroll and key script, with the decimal scrollSpeed (milliseconds between one-pixel
// steps) as its interval. In the page:
//   - a double click starts auto-scrolling, any mouse press stops it; the Left arrow, Right arrow
//     and Enter keys load the skeleton with "?Goto=Prior", "?Goto=Next" and "?Goto=List";
//   - setspeed(ms) changes the interval, at once when it is scrolling; scrolling() tells whether it
//     is (also while it waits at the end);
//   - at the end of the page it stops and waits for as long as half the window's height would
//     take to scroll by, then loads the skeleton with "?Scroll=Next" (the reader goes on to the
//     next sub-page or page and starts scrolling there, NavigationCommand::ContinueScroll).
// It reaches nothing but its own page's addresses.
[[nodiscard]] Gbk ScrollScriptText(int scrollSpeed);

// The range of the auto-scroll interval that ScrollSpeedStep keeps to, in milliseconds.
inline constexpr int kMinScrollSpeed = 5;
inline constexpr int kMaxScrollSpeed = 99999;

// The interval after one key press that makes auto-scrolling faster (a fifth shorter) or slower
// (a quarter longer), at least 1 ms of change, within kMinScrollSpeed..kMaxScrollSpeed (a speed
// outside is brought in first). 150 -> 120 faster, 187 slower.
[[nodiscard]] int ScrollSpeedStep(int scrollSpeed, bool faster);

// A new interval while the reader runs: AutoScroll.js rewritten with it (atomically; the template
// folder created when missing) and "显示区"/"滚动速度" stored, without touching css.css or the
// rest of the style. The page keeps scrolling: the reader also calls its setspeed(ms).
FileResult SaveScrollSpeed(const AppPaths& paths, const ProgramConfig& config, int scrollSpeed);

// Writes css.css and AutoScroll.js (GBK, no byte-order mark), each replacing its file atomically;
// creates the template folder when it is missing. Returns the first failure, if any (the reader
// ignores it; the command line reports it).
FileResult WriteStyleFiles(const AppPaths& paths, const DisplayStyle& style);

// The file part of rebuilding the style: WriteStyleFiles with the style in force (StyleInForce:
// the night palette when night mode is on), then `style`, the day style, saved to section
// "显示区" of the program configuration. Returns the first failure, if any.
FileResult BuildStyleSheetFiles(const AppPaths& paths, const ProgramConfig& config,
                                const DisplayStyle& style);

}  // namespace mz
