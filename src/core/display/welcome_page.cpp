/*
 * Builds two complete HTML pages in memory, with no file or network access. Both public functions
 * put together a body from the fixed texts and pass it to BuiltInPage, which adds the head and a
 * style sheet in the given colours.
 */
#include "core/display/welcome_page.h"

#include "core/display/colors.h"
#include "core/text/encoding.h"
#include "core/text/html_text.h"

namespace mz {
namespace {

MZ_GBK_TEXT(Title, "墨舟TXT小说阅读器")
MZ_GBK_TEXT(Heading, "欢迎使用墨舟TXT小说阅读器")
MZ_GBK_TEXT(OpenHelp, "从“文件”菜单打开一部TXT小说，或把小说文件拖到这里。")
MZ_GBK_TEXT(ReadHelp,
            "打开后在左边的目录里选择章节开始阅读：←、→ 翻到上一页、下一页，回车键显示目录，"
            "双击页面自动滚屏，按 F11 把窗口隐藏到右下角。")
MZ_GBK_TEXT(UnreachableStart, "无法打开“")
MZ_GBK_TEXT(UnreachableEnd, "”")
MZ_GBK_TEXT(UnreachableReason, "这个页面现在无法载入：可能没有连接到互联网，或者网站暂时无法访问。")
MZ_GBK_TEXT(UnreachableHelp, "请稍后再试。在左边的目录里选择章节，可以接着阅读小说。")

// A built-in page: the head in the page's colours, then `body`.
Gbk BuiltInPage(const PageColors& colors, const Gbk& body) {
  // `body` is inserted as it stands, because it holds markup. Text that comes from a caller must
  // be escaped before it gets here.
  Gbk html = "<html><head><title>" + Title() + "</title><style>";
  html += colors.dark ? "html{color-scheme:dark}" : "html{color-scheme:light}";
  html += "body{background:" + ColorToWebText(colors.back) +
          ";color:" + ColorToWebText(colors.text) + ";font-family:sans-serif;margin:40px}";
  html += "h1{font-size:22px;color:" + ColorToWebText(colors.link) + "}";
  // `overflow-wrap` lets a long address without spaces break inside the paragraph instead of
  // running past the window's edge.
  html += "p{font-size:14px;line-height:1.8;overflow-wrap:break-word}</style></head><body>";
  return html + body + "</body></html>";
}

}  // namespace

Gbk WelcomePageHtml(const PageColors& colors) {
  return BuiltInPage(colors, "<h1 id=\"welcome\">" + Heading() + "</h1><p>" + OpenHelp() +
                                 "</p><p>" + ReadHelp() + "</p>");
}

Gbk UnreachablePageHtml(const PageColors& colors, std::string_view pageName,
                        std::string_view address) {
  // Both arguments are escaped, so a "<" or "&" in them shows as a character and cannot change the
  // markup. The address is plain text, not a link.
  return BuiltInPage(colors, "<h1 id=\"unreachable\">" + UnreachableStart() +
                                 EscapeHtmlText(pageName) + UnreachableEnd() + "</h1><p>" +
                                 UnreachableReason() + "</p><p>" + EscapeHtmlText(address) +
                                 "</p><p>" + UnreachableHelp() + "</p>");
}

}  // namespace mz
