#pragma once
// The reader's pictures, drawn by tools/gen_icons.py and compiled in from resources/icons/icons.qrc
// (prefix "/icons"). Each picture has a "@2x" twin for high-density screens.
//
//   :/icons/tree0.png … tree5.png         contents tree, 16 x 15: 0 new sheet, 1 pencil,
//                                         2 folder with a check mark, 3 branching tree,
//                                         4 opened folder, 5 sheet with a question mark
//   :/icons/toolbar0.png … toolbar15.png  tool bar, 16 x 16, by picture number of 工具条1:
//                                         0 加粗, 1 背景颜色, 2 字体颜色, 3 上页, 4 下页, 5
//                                         全屏显示, 6 分页配置, 7 向上翻页, 8 向下翻页, 9 小说信息,
//                                         10 重置内容, 11 注音及发声, 12 开始听书, 13 暂停听书,
//                                         14 继续听书, 15 停止听书
//   :/icons/app16.png, app32.png, app48.png  the program and tray icon (a butterfly)
//   :/icons/loading.png                   LoadingWindow's picture, 48 x 48

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace mz::icons {

inline constexpr int kTreeIcons = 6;
inline constexpr int kToolbarPictures = 16;

// The tool bar's pictures by number.
inline constexpr int kPictureBold = 0;
inline constexpr int kPictureBackColor = 1;
inline constexpr int kPictureFontColor = 2;
inline constexpr int kPicturePrior = 3;
inline constexpr int kPictureNext = 4;
inline constexpr int kPictureFullScreen = 5;
inline constexpr int kPicturePagination = 6;
inline constexpr int kPicturePageUp = 7;
inline constexpr int kPicturePageDown = 8;
inline constexpr int kPictureNovelInfo = 9;
inline constexpr int kPictureResetContent = 10;
inline constexpr int kPicturePinyin = 11;
inline constexpr int kPictureListen = 12;
inline constexpr int kPicturePause = 13;
inline constexpr int kPictureResume = 14;
inline constexpr int kPictureStop = 15;

// The resources are registered on the first call of any function here.
[[nodiscard]] QString TreeIconPath(int n);        // n = 0..5
[[nodiscard]] QString ToolbarPicturePath(int n);  // n = 0..15
[[nodiscard]] QIcon TreeIcon(int n);              // an empty icon for n out of range
[[nodiscard]] QIcon ToolbarPicture(int n);        // an empty icon for n out of range
[[nodiscard]] QIcon ProgramIcon();                // 16, 32 and 48 pixels
[[nodiscard]] QString ProgramIconPath(int size);  // size 16, 32 or 48
[[nodiscard]] QPixmap LoadingPicture();

}  // namespace mz::icons
