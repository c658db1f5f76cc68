#pragma once
// DebugMenu: the hidden menu "调试菜单", shown when the program starts with "Debug"; each entry
// opens one of the reader's windows modally, to look at it.
//
// Owns: the actions "打开文件窗口" (FirstOpenDialog), "X设定窗口" (DigitClassDialog with the
// hand-over digit class), "LOADING窗口" (LoadingWindow), "配置窗口" (SettingsWindow on the page
// last set) and "发音朗读窗口" (PinyinPopup with the hand-over text).
// Given: the prompts port, the program configuration, the open novel (read), the hand-over record,
// the start mode, the settings openers, the pinyin commands and the window the windows show over.

#include <QObject>

class QAction;
class QWidget;

namespace mz {

class PinyinCommands;
class ProgramConfig;
class SettingsOpeners;
class UserPrompt;
struct LoadedNovel;
struct NovelInfo;

class DebugMenu : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    QAction* firstOpen;    // "打开文件窗口"
    QAction* digitClass;   // "X设定窗口"
    QAction* loading;      // "LOADING窗口"
    QAction* settings;     // "配置窗口"
    QAction* pinyinPopup;  // "发音朗读窗口"
  };
  struct Given {
    UserPrompt& prompt;
    const ProgramConfig& config;
    const LoadedNovel& novel;
    NovelInfo& info;
    const bool& debugMode;
    SettingsOpeners& settings;
    PinyinCommands& pinyin;
    QWidget& window;
  };

  DebugMenu(const Given& given, QObject* parent);
  [[nodiscard]] const Actions& actions() const { return actions_; }

 private:
  Given given_;
  Actions actions_{};
};

}  // namespace mz
