#include "core/display/welcome_page.h"

#include "core/display/colors.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

MZ_GBK_TEXT(Title, "墨舟TXT小说阅读器")
MZ_GBK_TEXT(Heading, "欢迎使用墨舟TXT小说阅读器")
MZ_GBK_TEXT(OpenHelp, "从“文件”菜单打开一部TXT小说，或把小说文件拖到这里。")
MZ_GBK_TEXT(ReadHelp,
            "打开后在左边的目录里选择章节开始阅读：←、→ 翻到上一页、下一页，回车键显示目录，"
            "双击页面自动滚屏，按 F11 把窗口隐藏到右下角。")

}  // namespace

Gbk WelcomePageHtml(const PageColors& colors) {
  Gbk html = "<html><head><title>" + Title() + "</title><style>";
  html += colors.dark ? "html{color-scheme:dark}" : "html{color-scheme:light}";
  html += "body{background:" + ColorToWebText(colors.back) +
          ";color:" + ColorToWebText(colors.text) + ";font-family:sans-serif;margin:40px}";
  html += "h1{font-size:22px;color:" + ColorToWebText(colors.link) + "}";
  html += "p{font-size:14px;line-height:1.8}</style></head><body><h1 id=\"welcome\">" + Heading() +
          "</h1><p>" + OpenHelp() + "</p><p>" + ReadHelp() + "</p></body></html>";
  return html;
}

}  // namespace mz
