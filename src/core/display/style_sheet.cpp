#include "core/display/style_sheet.h"

#include <algorithm>
#include <array>

#include "core/display/colors.h"
#include "core/display/page_colors.h"
#include "core/text/encoding.h"

namespace mz {
using namespace mz::literals;

namespace {

constexpr std::string_view kStyleSheetTemplate =
    "body,tr,td {\r\n"
    "\tfont-family: \"字体\";\r\n"
    "\tfont-size: 字号;\r\n"
    "\tline-height: 行间;\r\n"
    "\tfont-weight: 效果;\r\n"
    "\tcolor: 字色;\r\n"
    "}\r\n"
    "body{\r\n"
    "\tbackground-color: 背色;\r\n"
    "\tbackground-repeat: 重复;\r\n"
    "\tbackground-image: 背图;\t\r\n"
    "\tbackground-attachment: 固定;\r\n"
    "}\r\n";

// The script of the page. "速度" is replaced by the interval. A double click starts the scrolling
// (again from the start of its interval), a mouse press stops it, setspeed(ms) changes the
// interval while it runs. At the end of the page it waits as long as half a window would take to
// pass, then asks the reader for the next page with "?Scroll=Next".
constexpr std::string_view kScrollScriptTemplate =
    "var currentpos,timer=null,waiting=null,speed=速度; \r\n"
    "function initialize() \r\n"
    "{clr(); timer=setInterval(\"scrollwindow()\",speed);} \r\n"
    "function clr(){clearInterval(timer); clearTimeout(waiting); timer=waiting=null;} \r\n"
    "function scrollwindow() \r\n"
    "{currentpos=document.body.scrollTop; window.scroll(0,++currentpos); \r\n"
    "if (currentpos != document.body.scrollTop) atend();} \r\n"
    "function atend() \r\n"
    "{clr(); waiting=setTimeout(function(){document.location=\"?Scroll=Next\"},"
    "speed*window.innerHeight/2);} \r\n"
    "function setspeed(ms){speed=ms; if (timer) initialize();} \r\n"
    "function scrolling(){return timer!=null||waiting!=null;} \r\n"
    "document.onmousedown=clr \r\n"
    "document.ondblclick=initialize \r\n"
    "document.onkeydown=gotopage\r\n"
    "function gotopage() {\r\n"
    "\tif (event.keyCode==37) document.location= \"?Goto=Prior\"\r\n"
    "\tif (event.keyCode==39) document.location= \"?Goto=Next\"\r\n"
    "\tif (event.keyCode==13) document.location= \"?Goto=List\"\r\n"
    "}";

constexpr std::array<std::string_view, 4> kWeights = {"normal", "bold", "bolder", "lighter"};
constexpr std::array<std::string_view, 4> kRepeats = {"no-repeat", "repeat", "repeat-x",
                                                      "repeat-y"};

std::string_view Pick(const std::array<std::string_view, 4>& words, int index) {
  return words[index >= 0 && index < 4 ? static_cast<std::size_t>(index) : 0];
}

bool BreaksUnquotedUrl(unsigned char c) {
  return c <= ' ' || c == '"' || c == '\'' || c == '(' || c == ')' || c == '\\' || c == 0x7F;
}

// A full path is read as an address by the page: its "%", "#" and "?" are written as escapes so
// that they stay part of the file's name instead of starting an escape, a fragment or a query.
// (A web address keeps them: they are its structure.)
Gbk PathAsAddress(std::string_view picture) {
  if (!picture.starts_with('/')) return Gbk(picture);
  Gbk path = ReplaceAll(picture, "%", "%25");
  path = ReplaceAll(path, "#", "%23");
  return ReplaceAll(path, "?", "%3F");
}

// "url(" picture ")". A picture holding a byte that would end or break an unquoted CSS address
// (a blank, a quote, a parenthesis, a backslash, a control character) is written as a quoted CSS
// string instead, so that such a path still names its file: url("/home/u/my pictures/a.png").
// Only single-byte characters are looked at: the trail bytes of GBK characters never count.
Gbk PictureUrl(std::string_view picture) {
  bool quote = false;
  for (std::size_t i = 0; i < picture.size(); i += static_cast<std::size_t>(CharSize(picture, i))) {
    if (CharSize(picture, i) == 1 && BreaksUnquotedUrl(static_cast<unsigned char>(picture[i]))) {
      quote = true;
      break;
    }
  }
  if (!quote) return "url(" + Gbk(picture) + ")";
  Gbk out = "url(\"";
  for (std::size_t i = 0; i < picture.size();) {
    const auto size = static_cast<std::size_t>(CharSize(picture, i));
    const auto c = static_cast<unsigned char>(picture[i]);
    if (size == 1 && (c == '"' || c == '\\')) {
      out += '\\';
      out += static_cast<char>(c);
    } else if (size == 1 && (c < ' ' || c == 0x7F)) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += '\\';
      if (c >= 16) out += kHex[c >> 4];
      out += kHex[c & 15];
      out += ' ';
    } else {
      out.append(picture.substr(i, size));
    }
    i += size;
  }
  return out + "\")";
}

// The rules after the placeholders: every link, the contents page's section rows and the scroll
// bars follow the page's colours, and long words wrap. Their selectors outweigh a skeleton's own
// "a:link" rules (which may name fixed colours) without overruling its id rules.
Gbk PageColorRules(const PageColors& colors) {
  Gbk rules = "html {\r\n\tcolor-scheme: ";
  rules += colors.dark ? "dark" : "light";
  rules += ";\r\n}\r\nhtml body a:link, html body a:visited, html body a:active {\r\n\tcolor: ";
  rules += ColorToWebText(colors.link);
  rules += ";\r\n}\r\nhtml body a:hover {\r\n\tcolor: ";
  rules += ColorToWebText(colors.hover);
  rules += ";\r\n}\r\nhtml body td[bgcolor] {\r\n\tbackground-color: ";
  rules += ColorToWebText(colors.cell);
  rules +=
      ";\r\n}\r\nhtml body #BookName, html body #BookContent {\r\n"
      "\toverflow-wrap: break-word;\r\n\tword-wrap: break-word;\r\n}\r\n";
  return rules;
}

}  // namespace

Gbk StyleSheetText(const DisplayStyle& style) {
  static const Gbk kTemplate = Utf8ToGbk(kStyleSheetTemplate);
  Gbk text = kTemplate;
  text = ReplaceAll(text, "字体"_gbk, style.fontName);
  text = ReplaceAll(text, "字号"_gbk, DecimalText(style.fontSize) + "px");
  text = ReplaceAll(text, "字色"_gbk, ColorToWebText(style.fontColor));
  text = ReplaceAll(text, "效果"_gbk, Pick(kWeights, style.fontWeight));
  text = ReplaceAll(text, "背色"_gbk, ColorToWebText(style.backColor));
  text = ReplaceAll(text, "背图"_gbk, PictureUrl(PathAsAddress(style.backImage)));
  text = ReplaceAll(text, "重复"_gbk, Pick(kRepeats, style.backRepeat));
  text = ReplaceAll(text, "固定"_gbk, style.backFixed ? "fixed" : "scroll");
  text = ReplaceAll(text, "行间"_gbk, ShortestText(style.lineSpacing));
  return text + PageColorRules(PageColorsFor(style.fontColor, style.backColor));
}

Gbk ScrollScriptText(int scrollSpeed) {
  static const Gbk kTemplate = Utf8ToGbk(kScrollScriptTemplate);
  return ReplaceAll(kTemplate, "速度"_gbk, DecimalText(scrollSpeed));
}

FileResult WriteStyleFiles(const AppPaths& paths, const DisplayStyle& style) {
  if (FileResult made = MakeFolders(paths.templateFolder()); !made) return made;
  FileResult css = WriteFileAtomic(paths.cssPath(), StyleSheetText(style));
  FileResult script = WriteFileAtomic(paths.scriptPath(), ScrollScriptText(style.scrollSpeed));
  return css ? script : css;
}

FileResult BuildStyleSheetFiles(const AppPaths& paths, const ProgramConfig& config,
                                const DisplayStyle& style) {
  FileResult files = WriteStyleFiles(paths, StyleInForce(style, config));
  FileResult saved = SaveDisplayStyle(config, style);
  return files ? saved : files;
}

FileResult SaveScrollSpeed(const AppPaths& paths, const ProgramConfig& config, int scrollSpeed) {
  if (FileResult made = MakeFolders(paths.templateFolder()); !made) return made;
  FileResult script = WriteFileAtomic(paths.scriptPath(), ScrollScriptText(scrollSpeed));
  FileResult saved = config.Write(config_keys::Display(), "滚动速度"_gbk, DecimalText(scrollSpeed));
  return script ? saved : script;
}

int ScrollSpeedStep(int scrollSpeed, bool faster) {
  const int speed = std::clamp(scrollSpeed, kMinScrollSpeed, kMaxScrollSpeed);
  const int next = faster ? std::min(speed - 1, speed * 4 / 5) : std::max(speed + 1, speed * 5 / 4);
  return std::clamp(next, kMinScrollSpeed, kMaxScrollSpeed);
}

}  // namespace mz
