#include "core/pagination/texts.h"

#include "core/text/encoding.h"

using namespace mz::literals;

namespace mz::pagination_texts {

const Gbk& Di() {
  static const Gbk k = "第"_gbk;
  return k;
}
const Gbk& Jie() {
  static const Gbk k = "节"_gbk;
  return k;
}
const Gbk& MainSection() {
  static const Gbk k = "正文"_gbk;
  return k;
}
const Gbk& Preface() {
  static const Gbk k = "序"_gbk;
  return k;
}
const Gbk& CellOpen() {
  static const Gbk k = "<td>　<a href=\"?Goto="_gbk;
  return k;
}
const Gbk& OddCellClose() {
  static const Gbk k = "<td>　</td></tr>"_gbk;
  return k;
}
const Gbk& SpaceClass() {
  static const Gbk k = "[ |　]"_gbk;
  return k;
}
const Gbk& LineBreakWord() {
  static const Gbk k = "&换行符"_gbk;
  return k;
}
const Gbk& MainRowBySize() {
  static const Gbk k = "'>正文</a ></td></tr>"_gbk;
  return k;
}
const Gbk& MainRowDirect() {
  static const Gbk k = "'>正文</a></td></tr>"_gbk;
  return k;
}
const Gbk& NoPagePrompt() {
  static const Gbk k =
      "分页失败，可能是分页表达式错误或者本小说不含分页标识！\r\n是否重新设定分页类型？"_gbk;
  return k;
}
const Gbk& NoVolumePrompt() {
  static const Gbk k =
      "分卷失败，可能是分卷表达式错误或者本小说不含分卷标识！\r\n是否重新设定分卷类型？"_gbk;
  return k;
}

const Gbk& Preview() {
  static const Gbk k = "找到 %1 章："_gbk;
  return k;
}
const Gbk& PreviewVolumes() {
  static const Gbk k = "找到 %1 卷 %2 章："_gbk;
  return k;
}
const Gbk& PreviewJoin() {
  static const Gbk k = " / ";
  return k;
}
const Gbk& Ellipsis() {
  static const Gbk k = "…"_gbk;
  return k;
}
const Gbk& Suggestion() {
  static const Gbk k = "是否改用“%1”（找到 %2 章）？"_gbk;
  return k;
}
const Gbk& SuggestionWithVolumes() {
  static const Gbk k = "是否改用“%1”和“%2”（找到 %3 卷 %4 章）？"_gbk;
  return k;
}

}  // namespace mz::pagination_texts
