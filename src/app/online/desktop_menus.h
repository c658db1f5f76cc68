#pragma once
// DesktopMenus: the desktop integration of the "帮助(&H)" menu, the launcher on the desktop and
// the open-with entry for text files, with the check mark that follows the entry on disk.
//
// Owns: the desktop's folders and tools when none are given, and the actions "在桌面创建快捷方式"
// and "右键关键TXT文件" (checked while the open-with entry on disk runs this program).
// Given: the desktop (nullptr: the system's) and the prompts port.

#include <QObject>
#include <memory>
#include <string>

class QAction;

namespace mz {

class UserPrompt;

namespace platform {
class DesktopSystem;
}

class DesktopMenus : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    QAction* shortcut;  // "在桌面创建快捷方式"
    QAction* openWith;  // "右键关键TXT文件"
  };
  struct Given {
    platform::DesktopSystem* desktop = nullptr;
    UserPrompt& prompt;
  };

  DesktopMenus(const Given& given, QObject* parent);
  ~DesktopMenus() override;
  [[nodiscard]] const Actions& actions() const { return actions_; }

  void CreateDesktopShortcut();  // "在桌面创建快捷方式"
  void ToggleOpenWithEntry();    // "右键关键TXT文件"
  // Checks "右键关键TXT文件" when the open-with entry on disk runs this program.
  void SyncOpenWithMark();

 private:
  [[nodiscard]] platform::DesktopSystem& desktop();
  [[nodiscard]] std::string DesktopIconPath();
  void ReportDesktopFailure(const char* start, const std::string& path, const std::string& reason);

  Given given_;
  Actions actions_{};
  std::unique_ptr<platform::DesktopSystem> ownDesktop_;
};

}  // namespace mz
