#include "platform/desktop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <QStandardPaths>
#include <filesystem>

#include "core/support/temp_folder.h"

namespace mz::platform {
namespace {

// desktop-file-validate's complaints about `path`; "" when it finds the file valid.
std::string ValidatorComplaints(const std::string& path) {
  const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  if (validator.isEmpty()) return "desktop-file-validate is not installed";
  QProcess process;
  process.start(validator, {QString::fromStdString(path)});
  if (!process.waitForFinished(30000)) return "desktop-file-validate did not finish";
  const std::string output = process.readAll().toStdString();
  return process.exitCode() == 0 ? output : "exit " + std::to_string(process.exitCode()) + output;
}

unsigned ModeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(DesktopFolders, XdgVariablesUserDirsAndShellFolderKinds) {
  testing::TempFolder folder;
  FakeDesktopSystem system;
  system.variables = {{"HOME", "/home/u/"},
                      {"XDG_CONFIG_HOME", folder.path()},
                      {"XDG_DATA_HOME", "relative/is/ignored"}};
  // Without user-dirs.dirs the desktop is ~/Desktop and the other user folders are home.
  EXPECT_EQ(DesktopFolder(system), "/home/u/Desktop");
  folder.Write("user-dirs.dirs",
               "XDG_DESKTOP_DIR=\"$HOME/桌面\"\nXDG_DOCUMENTS_DIR=\"/data/文档\"\n"
               "XDG_TEMPLATES_DIR=\"$HOME/模板\"\n");
  system.variables["XDG_STATE_HOME"] = "/state";
  const std::string expected[] = {"/home/u/桌面/",
                                  "/home/u/",
                                  "/data/文档/",
                                  "/state/",
                                  "/home/u/",
                                  "/home/u/.local/share/applications/",
                                  folder.path() + "/autostart/",
                                  "/home/u/.local/share/fonts/",
                                  "/home/u/模板/"};
  for (int kind = 0; kind <= 8; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(ShellFolderPath(system, kind), expected[kind]);
  }
  EXPECT_EQ(ShellFolderPath(system, 9), "/home/u/桌面/");
  EXPECT_EQ(ShellFolderPath(system, -1), "/home/u/桌面/");
  system.variables["XDG_DATA_HOME"] = "/data/home";
  EXPECT_EQ(ApplicationsFolder(system), "/data/home/applications");
}

TEST(DesktopFiles, ShortcutIsWrittenExecutableValidAndOverwritten) {
  testing::TempFolder folder;
  FakeDesktopSystem system;
  system.variables = {{"HOME", folder.path()}};
  system.installedTools = {"gio", "update-desktop-database"};
  Shortcut shortcut;
  shortcut.name = "墨舟TXT小说阅读器";
  shortcut.iconLocation = "/opt/my reader/mzreader.png";
  shortcut.workingDirectory = "/opt/my reader/";
  shortcut.targetFile = "mzreader";
  const std::string file = folder.path() + "/Desktop/墨舟TXT小说阅读器.desktop";
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    const DesktopFileResult result = CreateShortcut(system, shortcut);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(result.path, file);
    EXPECT_EQ(ModeOf(file), 0755u);
    EXPECT_EQ(ValidatorComplaints(file), "");
  }
  EXPECT_EQ(folder.Read("Desktop/墨舟TXT小说阅读器.desktop"),
            "[Desktop Entry]\nType=Application\nName=墨舟TXT小说阅读器\n"
            "Exec=\"/opt/my reader/mzreader\"\nPath=/opt/my reader\n"
            "Icon=/opt/my reader/mzreader.png\nTerminal=false\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path() + "/Desktop"),
                          std::filesystem::directory_iterator()),
            1);
  // No session bus: no trusted mark asked for. With one: gio marks the file.
  EXPECT_TRUE(system.started.empty());
  system.variables["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/run/bus";
  ASSERT_TRUE(CreateShortcut(system, shortcut));
  ASSERT_EQ(system.started.size(), 1u);
  EXPECT_EQ(system.started[0],
            (std::vector<std::string>{"gio", "set", file, "metadata::trusted", "true"}));
  EXPECT_TRUE(RefreshApplicationDatabase(system, "/x/applications"));
  EXPECT_EQ(system.started.back(),
            (std::vector<std::string>{"update-desktop-database", "/x/applications"}));
  system.installedTools.clear();
  EXPECT_FALSE(RefreshApplicationDatabase(system, "/x/applications"));
}

TEST(DesktopFiles, FailuresSayWhereAndWhy) {
  testing::TempFolder folder;
  FakeDesktopSystem system;
  // A desktop "folder" that is a file cannot take the launcher, not even for root.
  folder.Write("Desktop", "not a folder");
  system.variables = {{"HOME", folder.path()}};
  Shortcut shortcut;
  shortcut.name = "x";
  shortcut.workingDirectory = "/opt/";
  shortcut.targetFile = "mz";
  const DesktopFileResult result = CreateShortcut(system, shortcut);
  EXPECT_FALSE(result);
  EXPECT_EQ(result.path, folder.path() + "/Desktop/x.desktop");
  EXPECT_NE(result.reason.find(folder.path() + "/Desktop"), std::string::npos) << result.reason;
  EXPECT_NE(result.reason.find("Not a directory"), std::string::npos) << result.reason;
  EXPECT_EQ(folder.Read("Desktop"), "not a folder");

  shortcut.targetFile = "m\x01z";
  EXPECT_EQ(CreateShortcut(system, shortcut).reason, "the value of Exec holds a control character");

  EXPECT_TRUE(RemoveDesktopEntryFile(folder.File("never-there.desktop")));
  std::filesystem::create_directories(folder.File("full.desktop/inside"));
  const DesktopFileResult removal = RemoveDesktopEntryFile(folder.File("full.desktop"));
  EXPECT_FALSE(removal);
  EXPECT_NE(removal.reason.find("cannot remove " + folder.File("full.desktop")), std::string::npos)
      << removal.reason;
}

}  // namespace
}  // namespace mz::platform
