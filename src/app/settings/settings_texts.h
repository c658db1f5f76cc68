#pragma once
// The texts of the settings window and of the mini colour picker (captions, design texts,
// messages), in UTF-8 as the windows show them.

namespace mz::settings_texts {

inline constexpr char kCaption[] = "墨舟软件";
inline constexpr char kVersionPrefix[] = "Version:";
inline constexpr char kCancel[] = "取消(&C)";
inline constexpr char kOk[] = "确认(&A)";
inline constexpr const char* kPageCaptions[6] = {"常规",   "分页",   "书签",
                                                 "过滤器", "语音库", "说明"};
inline constexpr const char* kPageGroups[6] = {"分组框2", "分组框1", "分组框3",
                                               "分组框6", "分组框7", "分组框5"};

// Page 0 "常规".
inline constexpr char kBackColor[] = "背景色";
inline constexpr char kFontColor[] = "文字颜色";
inline constexpr char kFontPreview[] = "字体";
inline constexpr char kLineSpacing[] = "行间距";
inline constexpr char kLineSpacingDesign[] = "1.5";
inline constexpr char kBackRepeat[] = "背景重复";
inline constexpr const char* kRepeatItems[4] = {"0.不重复", "1.重复", "2.横向重复", "3.纵向重复"};
inline constexpr char kBackFixed[] = "固定显示";
inline constexpr char kBackImage[] = "背景图片";
inline constexpr char kBrowse[] = "...";
inline constexpr char kTemplate[] = "显示模板";
inline constexpr char kDefaultTemplate[] = "默认";
inline constexpr char kNovelName[] = "小说名称";
inline constexpr char kLookUp[] = "查询资料";
// The gap of eight spaces holds the scroll-speed box.
inline constexpr char kScrollSpeed[] = "自动滚屏时间间隔        毫秒(默认:150 数越小滚动速度越快)";
inline constexpr char kScrollSpeedDesign[] = "150";
inline constexpr char kPictureFilter[] = "图片文件(*.gif *.jpg *.jpeg *.bmp *.png);;所有文件(*)";

// Page 1 "分页".
inline constexpr char kBySize[] = "按字数";
// The gap of ten spaces holds the size box.
inline constexpr char kSizeLabel[] = "以          字符为分页标准(2字符=1汉字)";
inline constexpr char kSizeDesign[] = "10000";
inline constexpr char kByExpression[] = "表达式";
inline constexpr char kAdvanced[] = "我要直接使用表达式(高手模式)";
inline constexpr char kExpressionHelp[] = "表达式使用说明";
inline constexpr char kPageExpression[] = "分页表达式";
inline constexpr char kDigitLink[] = "X定义";
inline constexpr char kLineEnd[] = "换行符结尾(\\n)";
inline constexpr char kVolumes[] = "启用“支持分卷”";
inline constexpr char kVolumeNote[] =
    "说明：分卷表达示用于小说中含有以下内容的文章\r\n      第X章 第X节 TITLE\r\n"
    "      作用是用来实现章节分离显示";
inline constexpr char kHowTo[] = "操作说明";

// Page 2 "书签".
inline constexpr char kBookmarksLabel[] = "当前小说书签查看";
inline constexpr char kVolumeName[] = "卷名";
inline constexpr char kSectionName[] = "节名";
inline constexpr char kDeleteBookmark[] = "删除选中书签";
inline constexpr char kClearBookmarks[] = "清空书签";

// Page 3 "过滤器".
inline constexpr char kFilterLabel[] = "过滤小说中的垃圾字符";
inline constexpr char kFilterCountDesign[] = "条目：0";
// Three sample entries; always replaced by the filter file's text when the page is shown.
inline constexpr char kFilterDesign[] = "会员手打\r\n本书来自\r\n更多精彩";

// Page 4 "语音库": the texts of the speech subsystem (core/pinyin/pinyin_texts.h).

// Page 5 "说明".
inline constexpr char kAboutText[] =
    "墨舟TXT小说阅读器\r\n"
    "\r\n"
    "一个专为长篇中文TXT小说设计的阅读器：\r\n"
    "· 打开GBK、UTF-8等编码的TXT小说，按“第X章”“第X卷”等章节标题自动分页，"
    "生成目录树与目录页；也可按字数分页。\r\n"
    "· 每部小说记住自己的分页设定、阅读位置和最多十个书签。\r\n"
    "· 自选显示模板、字体、颜色、背景图片、行间距，双击页面自动滚屏。\r\n"
    "· 过滤小说中的广告文字，简繁转换显示。\r\n"
    "· 查找全文并高亮显示，汉字拼音标注与发音朗读。\r\n"
    "· 选中文字即可在网上搜索、翻译或查百科。\r\n"
    "· 按F11把窗口隐藏到托盘，再按一次即可恢复。";
inline constexpr char kVisitSite[] = "访问官网";
inline constexpr char kSendMail[] = "发送邮件";

// Failures of OK: nothing was stored and the window stays open.
inline constexpr char kTitleError[] = "错误";

// The mini colour picker.
inline constexpr char kPickerCaption[] = "迷你颜色选择器";
inline constexpr char kRed[] = "红";
inline constexpr char kGreen[] = "绿";
inline constexpr char kBlue[] = "蓝";
inline constexpr char kColorNumber[] = "颜色：";
inline constexpr char kWebColor[] = "Web颜色：";
inline constexpr char kWebColorDesign[] = "#000000";
inline constexpr char kPickerOk[] = "确认";
inline constexpr char kPickerCancel[] = "取消";

}  // namespace mz::settings_texts
