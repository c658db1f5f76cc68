#pragma once
// What the program entry does before the main window starts: the arguments as the user gave them
// and Qt's own texts in Chinese.

#include <QStringList>

class QCoreApplication;

namespace mz {

// argv[1..argc-1] as texts. REQUIRES: called before the QApplication is created, which removes
// the options it knows itself (-style, -platform, ...) from argv: a novel path that looks like
// one of them stays a path.
[[nodiscard]] QStringList ProgramArguments(int argc, char** argv);

// Loads Qt's Simplified Chinese texts ("qtbase_zh_CN" from the translations folder of the Qt
// installation) into `app`, whatever the system's locale: the buttons 是, 否, 确定, 取消 of the
// message boxes, the open, font and colour dialogs. False when the translation is not installed
// (the texts then stay English). The translator lives as long as `app`.
bool InstallDesktopLanguage(QCoreApplication& app);

}  // namespace mz
