#pragma once
// The texts of pinyin annotation and speech reading (captions, messages, the expression help), in
// UTF-8 as the windows and the command line show them.

namespace mz::pinyin_texts {

// PinyinPopup.
inline constexpr char kPopupCaption[] = "汉字拼音标注及发音";
inline constexpr char kTitleInfo[] = "信息";
inline constexpr char kNoContent[] = "无内容";
inline constexpr char kTooManyCharacters[] = "程序限制最多显示255全角字符！";
// Shown instead of the selection in the debug mode.
inline constexpr char kDebugSentence[] =
    "墨舟阅读器拼音测试：长江边的银行行长重新说了一遍，音乐让大家都很快乐。";

// PinyinInputWindow.
inline constexpr char kInputCaption[] = "汉字注音输入";
inline constexpr char kInputLabel[] = "输入要显示汉字拼音及发声的内容(250字符以内)";
inline constexpr char kInputOk[] = "确定";
inline constexpr char kInputClear[] = "清空";
inline constexpr char kInputVoiceSettings[] = "语音设置";

// RegexHelpWindow.
inline constexpr char kHelpCaption[] = "关于正则表达式";
inline constexpr char kRegexHelp[] =
    "分页表达式举例\n"
    "\n"
    "例一：小说的章节标题是这样的：\n"
    "    第123章 初入江湖\n"
    "（“章”字后面是一个半角空格）。分页表达式可以写成\n"
    "    (第.*?章.*?\\n)\n"
    "意思是：从“第”开始，隔着任意几个字符遇到“章”，再到这一行的末尾。也可以写得更严格些：\n"
    "    (第[0-9]{1,5}章 .*?\\n)\n"
    "意思是：“第”后面是1到5位阿拉伯数字，然后是“章”和一个半角空格，再到行末。\n"
    "\n"
    "例二：章节标题里阿拉伯数字和中文数字混用，有“章”也有“节”，后面跟一个全角空格：\n"
    "    第12章　风起\n"
    "    第三节　云涌\n"
    "这时可以用方括号列出允许出现的字符，把范围收窄：\n"
    "    (第[0-9一二三四五六七八九十百千零]{1,8}[章节]　.*?\\n)\n"
    "\n"
    "分页设置和打开小说时的对话框里都列出了常用的表达式，一般直接选用即可。\n"
    "\n"
    "如果还有不明白的地方，欢迎到本软件网站的“问题建议提交”页面提问，我们会尽快答复。\n"
    "\n"
    "表达式元素一览（严格区分大小写）\n"
    "  ^       匹配一行的开头\n"
    "  .*      任意多个任意字符（不含换行）\n"
    "  ?       放在 * 或 + 后面表示尽量少匹配，单独使用表示前一项可有可无\n"
    "  {m,n}   前一项至少出现m次、至多出现n次\n"
    "  |       或者，匹配左边或右边的任一项\n"
    "  ( )     把几项括成一组\n"
    "  [ ]     方括号里列出的任一字符，如 [0-9] 表示任一数字\n"
    "  \\w      任一字母、数字或下划线\n"
    "  \\W      任一不是字母、数字、下划线的字符\n"
    "  \\n      换行符\n"
    "  \\r      回车符\n"
    "  \\s      任一空白字符（空格、制表符、换行等）\n"
    "  \\S      任一非空白字符\n"
    "  \\d      任一数字，等同于 [0-9]\n"
    "  \\D      任一非数字字符\n"
    "  \\b      在方括号外表示单词边界，在方括号内表示退格符\n"
    "  \\B      不是单词边界的位置\n"
    "  *       前一项出现0次或任意多次\n"
    "  +       前一项出现1次或任意多次\n"
    "  其他字符  表示它本身\n";

inline constexpr char kTitleError[] = "错误";

// Something is to be read, and the engine or the sound output is missing (first line, then what to
// do).
inline constexpr char kNoEngineFound[] =
    "语音朗读不可用：找不到语音引擎 eSpeak NG 或它的语音数据！";
inline constexpr char kInstallEngine[] =
    "请安装 libespeak-ng1 和 espeak-ng-data 两个软件包（sudo apt install libespeak-ng1 "
    "espeak-ng-data）。";
inline constexpr char kNoSoundOutput[] = "语音朗读不可用：没有可用的声音输出！";
inline constexpr char kConnectSoundOutput[] =
    "请接上声音设备，或者启动声音服务（PulseAudio 或 PipeWire）后再试。";
inline constexpr char kNoSpeechService[] = "语音朗读不可用：无法连接语音服务 Speech Dispatcher！";
inline constexpr char kStartSpeechService[] =
    "请启动 speech-dispatcher，或者在“语音库”里选用 eSpeak NG 的语音。";

// Neither the chosen voice nor the built-in one is installed (the voice name stands between the
// two parts of the second line).
inline constexpr char kNoVoiceTitle[] = "找不到语音库";
inline constexpr char kNoVoiceLine1[] = "找不到指定语音库，程序无法完成汉字发音这个功能！";
inline constexpr char kNoVoiceLine2Start[] = "你可以自己下载安装 ";
inline constexpr char kNoVoiceLine2End[] = " 来实现汉字发音诵读这个功能。";
inline constexpr char kNoVoiceQuestion[] = "是否到本软件指定位置下载本语音库？";
inline constexpr char kVoiceDownloadPath[] = "/downview.asp?id=16";  // after the product site

// The voice tab of the settings window.
inline constexpr char kVoiceTabCaption[] = "语音库";
inline constexpr char kVoiceTabLabel[] =
    "请指定一个可以使用的中文语音库（默认为 eSpeak NG 中文普通话语音库）";
inline constexpr char kVoiceTabNoVoices[] = "没有找到可用的语音库！";
inline constexpr char kTestReading[] = "阅读测试";
inline constexpr char kTestReadingStop[] = "开始阅读";
inline constexpr char kVoiceLinkStart[] = "点击这里下载 ";  // then the built-in voice's name
inline constexpr char kVoiceLinkPath[] = "//CnSpeech.msi";  // after the product site
inline constexpr char kVoiceTabTestText[] =
    "朗读需要安装中文语音库和语音引擎。本程序使用 eSpeak NG 语音引擎，它自带中文普通话语音库，"
    "在 Debian 或 Ubuntu 上安装 libespeak-ng1 和 espeak-ng-data 两个软件包即可使用；"
    "也可以到 eSpeak NG 网站下载。大多数 Linux 桌面发行版已经预装了这些组件。";

}  // namespace mz::pinyin_texts
