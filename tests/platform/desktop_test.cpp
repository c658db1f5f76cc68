/*
 * Checks where the desktop's folders are found, how launcher files are written and removed, and
 * that registering a program for a file type leaves the type's default program alone. The plain
 * tests run against FakeDesktopSystem: a test fills in its variables, installed tools and tool
 * answers, then reads the commands it recorded in `started`, while the files themselves go to a
 * real temporary folder. The DesktopTools fixture instead runs the installed xdg-mime and gio,
 * steering them to temporary folders through the process's environment, which it restores
 * afterwards. Those tests are skipped on a machine that lacks what they need.
 */
#include "platform/desktop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "core/online/desktop_entry.h"

#include "core/support/temp_folder.h"

namespace mz::platform {
namespace {

// desktop-file-validate's complaints about `path`; "" when it finds the file valid.
std::string ValidatorComplaints(const std::string& path) {
  const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
  // A missing validator gives a non-empty answer, so the caller's comparison with "" fails instead
  // of passing unchecked.
  if (validator.isEmpty()) return "desktop-file-validate is not installed";
  QProcess process;
  process.start(validator, {QString::fromStdString(path)});
  if (!process.waitForFinished(30000)) return "desktop-file-validate did not finish";
  const std::string output = process.readAll().toStdString();
  // Output counts as a complaint even with exit code 0, so a mere warning fails the caller too.
  return process.exitCode() == 0 ? output : "exit " + std::to_string(process.exitCode()) + output;
}

// The permission bits of `path`, with the set-id and sticky bits. A file that cannot be examined
// gives 0, which never equals the 0755 expected of a launcher.
unsigned ModeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(DesktopFolders, XdgVariablesUserDirsAndShellFolderKinds) {
  testing::TempFolder folder;
  FakeDesktopSystem system;
  // HOME ends in "/" to show that joining does not double it: the desktop is "/home/u/Desktop".
  // The relative XDG_DATA_HOME must not be used, so the applications folder below is the one under
  // HOME.
  system.variables = {{"HOME", "/home/u/"},
                      {"XDG_CONFIG_HOME", folder.path()},
                      {"XDG_DATA_HOME", "relative/is/ignored"}};
  // Without user-dirs.dirs the desktop is ~/Desktop and the other user folders are home.
  EXPECT_EQ(DesktopFolder(system), "/home/u/Desktop");
  // The file appears only after the first query, so an answer remembered from that query would
  // fail the checks below.
  folder.Write("user-dirs.dirs",
               "XDG_DESKTOP_DIR=\"$HOME/桌面\"\nXDG_DOCUMENTS_DIR=\"/data/文档\"\n"
               "XDG_TEMPLATES_DIR=\"$HOME/模板\"\n");
  system.variables["XDG_STATE_HOME"] = "/state";
  // The index is the kind. These paths end in "/", while DesktopFolder and ApplicationsFolder give
  // theirs without it.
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
  // A kind outside 0 to 8, on either side, gets the desktop, as kind 0 does.
  EXPECT_EQ(ShellFolderPath(system, 9), "/home/u/桌面/");
  EXPECT_EQ(ShellFolderPath(system, -1), "/home/u/桌面/");
  // An absolute value is taken, unlike the relative one before it.
  system.variables["XDG_DATA_HOME"] = "/data/home";
  EXPECT_EQ(ApplicationsFolder(system), "/data/home/applications");
}

TEST(DesktopFiles, ShortcutIsWrittenExecutableValidAndOverwritten) {
  testing::TempFolder folder;
  FakeDesktopSystem system;
  system.variables = {{"HOME", folder.path()}};
  // gio is there from the start, so only the missing session bus can explain that the first two
  // runs start nothing.
  system.installedTools = {"gio", "update-desktop-database"};
  Shortcut shortcut;
  shortcut.name = "墨舟TXT小说阅读器";
  shortcut.iconLocation = "/opt/my reader/mzreader.png";
  shortcut.workingDirectory = "/opt/my reader/";
  shortcut.targetFile = "mzreader";
  const std::string file = folder.path() + "/Desktop/墨舟TXT小说阅读器.desktop";
  // The first pass starts without a Desktop folder, which the test does not make itself; the
  // second finds the launcher of the first and must replace it.
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    const DesktopFileResult result = CreateShortcut(system, shortcut);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(result.path, file);
    EXPECT_EQ(ModeOf(file), 0755u);
    EXPECT_EQ(ValidatorComplaints(file), "");
  }
  // Exec joins the working directory and the target, and is quoted because of the blank in "my
  // reader". Path and Icon hold the same blank unquoted, and Path loses its last "/".
  EXPECT_EQ(folder.Read("Desktop/墨舟TXT小说阅读器.desktop"),
            "[Desktop Entry]\nType=Application\nName=墨舟TXT小说阅读器\n"
            "Exec=\"/opt/my reader/mzreader\"\nPath=/opt/my reader\n"
            "Icon=/opt/my reader/mzreader.png\nTerminal=false\n");
  // Two writes leave one directory entry: no numbered copy and no temporary file.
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
  // Without the tool the refresh reports failure.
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
  // The reason is the reader's own words; the message names the path.
  EXPECT_EQ(result.reason, "文件夹不存在");
  EXPECT_EQ(folder.Read("Desktop"), "not a folder");

  // The hex escape ends before "z", which is no hex digit, so the name is "m", the byte 1 and "z".
  // Desktop is still a file here, yet the reason is about Exec: the values are checked before the
  // folder is.
  shortcut.targetFile = "m\x01z";
  EXPECT_EQ(CreateShortcut(system, shortcut).reason, "Exec 的值中含有控制字符");

  // Removing a file that is not there counts as success, so a removal can be repeated.
  EXPECT_TRUE(RemoveDesktopEntryFile(folder.File("never-there.desktop")));
  // The folder in the entry's place is not empty, so even a plain remove, which takes an empty
  // folder, could not delete it.
  std::filesystem::create_directories(folder.File("full.desktop/inside"));
  const DesktopFileResult removal = RemoveDesktopEntryFile(folder.File("full.desktop"));
  EXPECT_FALSE(removal);
  EXPECT_EQ(removal.path, folder.File("full.desktop"));
  EXPECT_EQ(removal.reason, "同名的文件夹已经存在");
}

// Each case gives the installed tools and their answers, and lists the exact commands that writing
// the entry must run. The current default is asked for first and then set explicitly, so that the
// new entry does not take its place.
TEST(OpenWithEntry, KeepsTheDefaultProgramOfEachType) {
  using Call = std::vector<std::string>;
  struct Case {
    const char* what;
    std::set<std::string> tools;
    // What a command prints; nullopt makes it fail. A setting command that is not listed succeeds:
    // in the first case no gio call follows xdgSet, while in the fourth, where xdgSet is nullopt,
    // gioSet does.
    std::map<Call, std::optional<std::string>> answers;
    // Compared whole with `started`, so the order counts and an extra command fails the case.
    std::vector<Call> calls;
  };
  const Call xdgQuery{"xdg-mime", "query", "default", "text/plain"};
  const Call gioQuery{"gio", "mime", "text/plain"};
  const Call xdgSet{"xdg-mime", "default", "editor.desktop", "text/plain"};
  // gio uses one subcommand for both: with a type alone it asks, with an entry after the type it
  // sets.
  const Call gioSet{"gio", "mime", "text/plain", "editor.desktop"};
  // The answers differ in form: xdg-mime gives a bare name and a line end, English gio puts a
  // blank before the name, and Chinese gio a full-width colon with no blank. "other.desktop" on a
  // later line is only registered and must not be taken for the default. Asking and setting fall
  // back separately: where only xdg-mime's query fails, gio answers but xdg-mime still sets.
  const Case cases[] = {
      {"xdg-mime names the default: it is set explicitly",
       {"xdg-mime", "gio"},
       {{xdgQuery, "editor.desktop\n"}},
       {xdgQuery, xdgSet}},
      {"only gio, in English",
       {"gio"},
       {{gioQuery,
         "Default application for “text/plain”: editor.desktop\nRegistered "
         "applications:\n\tother.desktop\n"}},
       {gioQuery, gioSet}},
      {"only gio, in Chinese",
       {"gio"},
       {{gioQuery, "“text/plain”的默认应用程序：editor.desktop\n"}},
       {gioQuery, gioSet}},
      {"xdg-mime cannot set it: gio does",
       {"xdg-mime", "gio"},
       {{xdgQuery, "editor.desktop\n"}, {xdgSet, std::nullopt}},
       {xdgQuery, xdgSet, gioSet}},
      {"xdg-mime fails to answer: gio does",
       {"xdg-mime", "gio"},
       {{xdgQuery, std::nullopt},
        {gioQuery, "Default application for “text/plain”: editor.desktop"}},
       {xdgQuery, gioQuery, xdgSet}},
      {"no program opens the type yet: nothing is set",
       {"xdg-mime"},
       {{xdgQuery, "\n"}},
       {xdgQuery}},
      {"gio knows none",
       {"gio"},
       {{gioQuery, "No default applications for “text/plain”\n"}},
       {gioQuery}},
      {"the default is this entry already",
       {"xdg-mime"},
       {{xdgQuery, "mzreader-open.desktop\n"}},
       {xdgQuery}},
      {"no desktop tool", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder folder;
    FakeDesktopSystem system;
    system.installedTools = c.tools;
    system.toolOutputs = c.answers;
    const DesktopFileResult result =
        WriteOpenWithEntryFile(system, folder.File("applications/mzreader-open.desktop"),
                               "[Desktop Entry]\n", {"text/plain"});
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(folder.Read("applications/mzreader-open.desktop"), "[Desktop Entry]\n");
    EXPECT_EQ(system.started, c.calls);
  }
}

// The desktop's own tools in temporary XDG folders: a system folder with an editor for plain text
// and an IDE for C, and the user's folders.
class DesktopTools : public ::testing::Test {
 protected:
  // Every skip comes before the first Set, and GoogleTest calls TearDown after a skip too;
  // `saved_` is then empty and the environment stays untouched.
  void SetUp() override {
    tools_ = {};
    for (const char* tool : {"xdg-mime", "gio"})
      if (!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
        tools_.push_back(tool);
    if (tools_.empty()) GTEST_SKIP() << "neither xdg-mime nor gio is installed";
    if (QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty())
      GTEST_SKIP() << "update-desktop-database is not installed";
    const std::string mime = "/usr/share/mime";
    if (!std::filesystem::exists(mime + "/mime.cache")) GTEST_SKIP() << "no MIME database";
    std::filesystem::create_directories(folder_.File("system/applications"));
    // XDG_DATA_DIRS will name only the temporary system folder. The link keeps the machine's type
    // database in reach, from which the tools know that C and Python sources are kinds of plain
    // text.
    std::filesystem::create_directory_symlink(mime, folder_.File("system/mime"));
    Set("HOME", folder_.path());
    Set("XDG_CONFIG_HOME", folder_.File("config"));
    Set("XDG_DATA_HOME", folder_.File("data"));
    Set("XDG_DATA_DIRS", folder_.File("system"));
    Set("XDG_CONFIG_DIRS", folder_.File("system-config"));
    // The tools choose their method and their settings files by the running desktop. Without these
    // variables the result does not depend on the session the tests run in.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                             "GNOME_DESKTOP_SESSION_ID", "DBUS_SESSION_BUS_ADDRESS"})
      Set(name, std::nullopt);
  }
  void TearDown() override {
    // nullopt stands for a variable that was not set before, which must be removed again rather
    // than left empty.
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }
  // Sets a variable, or removes it for nullopt. Only the first change of a name saves the old
  // value; saving at a second one would make TearDown restore the test's own value.
  void Set(const std::string& name, const std::optional<std::string>& value) {
    if (saved_.count(name) == 0) {
      const char* old = std::getenv(name.c_str());
      // The value is copied at once, since the pointer from getenv may not outlive the setenv
      // below.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  // A program entry of the system folder for `mimeType` (its Exec is a program on PATH, which
  // the desktop asks of an entry it offers).
  void SystemProgram(const std::string& id, const std::string& mimeType) const {
    folder_.Write("system/applications/" + id, "[Desktop Entry]\nType=Application\nName=" + id +
                                                   "\nExec=true %f\nMimeType=" + mimeType + ";\n");
  }
  // The desktop's database of which entries name which types, for the entries of `folder`, as
  // installing a program (or the reader after writing its entry) makes it.
  void Refresh(const std::string& folder) const {
    // The child process inherits the environment that SetUp changed, as in the other helpers that
    // start a tool.
    QProcess process;
    process.start(QStringLiteral("update-desktop-database"), {QString::fromStdString(folder)});
    ASSERT_TRUE(process.waitForFinished(30000));
  }
  // What `tool` answers for the default program of `mimeType`, as DefaultApplication reads it.
  [[nodiscard]] std::string Default(const std::string& tool, const std::string& mimeType) const {
    QProcess process;
    const QStringList arguments =
        tool == "gio" ? QStringList{QStringLiteral("mime"), QString::fromStdString(mimeType)}
                      : QStringList{QStringLiteral("query"), QStringLiteral("default"),
                                    QString::fromStdString(mimeType)};
    process.start(QString::fromStdString(tool), arguments);
    if (!process.waitForFinished(30000)) return "did not finish";
    const std::string line = process.readAllStandardOutput().toStdString();
    // Only the first line names the default. From "Default application for “text/plain”:
    // editor.desktop" the part after the last blank is kept; xdg-mime's bare name has no blank and
    // is taken whole. A line without ".desktop" means no default and gives "".
    const std::string first = line.substr(0, line.find('\n'));
    const std::size_t space = first.rfind(' ');
    return first.find(".desktop") == std::string::npos ? ""
           : space == std::string::npos                ? first
                                                       : first.substr(space + 1);
  }
  // The defaults of plain text and two of its sub-types, one with a program of its own.
  [[nodiscard]] std::string Defaults() const {
    // One line for each tool and type, such as "gio text/plain=editor.desktop", so a single
    // comparison covers them all and a failure prints readable text.
    std::string all;
    for (const std::string& tool : tools_)
      for (const char* type : {"text/plain", "text/x-csrc", "text/x-python"})
        all += tool + " " + type + "=" + Default(tool, type) + "\n";
    return all;
  }
  // Writes the reader's open-with entry for plain text through the system's tools.
  void AddEntry() const {
    // The entry claims the same type as the test's editor and lies in the user's data folder,
    // which comes before the system folders, so it could become the default if nothing were set.
    DesktopEntry entry;
    entry.name = "Reader";
    entry.program = "true";
    entry.execArguments = {"%f"};
    entry.mimeTypes = {"text/plain"};
    entry.noDisplay = true;
    const std::unique_ptr<DesktopSystem> system = CreateSystemDesktop();
    const DesktopFileResult result =
        WriteOpenWithEntryFile(*system, folder_.File("data/applications/mzreader-open.desktop"),
                               DesktopEntryFileText(entry).text, entry.mimeTypes);
    ASSERT_TRUE(result) << result.reason;
    // Registers the entry before the defaults are asked again; otherwise the tools might not know
    // it yet, and an unchanged default would prove nothing.
    Refresh(folder_.File("data/applications"));
  }

  // TearDown runs before the members are destroyed, so the environment no longer points here when
  // the folder goes.
  testing::TempFolder folder_;
  std::vector<std::string> tools_;
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(DesktopTools, TheEntryLeavesEveryDefaultAsItWasAndIsOffered) {
  SystemProgram("editor.desktop", "text/plain");
  SystemProgram("cide.desktop", "text/x-csrc");
  Refresh(folder_.File("system/applications"));
  const std::string before = Defaults();
  // Makes sure the tools see the editor at all: two empty answers would also be equal below.
  ASSERT_NE(before.find("text/plain=editor.desktop"), std::string::npos) << before;
  AddEntry();
  EXPECT_EQ(Defaults(), before);
  // Still offered for plain text.
  if (std::find(tools_.begin(), tools_.end(), "gio") != tools_.end()) {
    // The whole answer is searched, because gio lists the registered programs after the default.
    // xdg-mime's query names the default alone and cannot show this.
    QProcess gio;
    gio.start(QStringLiteral("gio"), {QStringLiteral("mime"), QStringLiteral("text/plain")});
    ASSERT_TRUE(gio.waitForFinished(30000));
    EXPECT_NE(gio.readAllStandardOutput().indexOf("mzreader-open.desktop"), -1);
  }
}

// No system program is written, so plain text has no default to keep. An explicit default would be
// stored in mimeapps.list in the config folder, so its absence shows that none was set.
TEST_F(DesktopTools, WithoutAProgramForTheTypeNothingIsSet) {
  AddEntry();
  EXPECT_FALSE(std::filesystem::exists(folder_.File("config/mimeapps.list")));
}

}  // namespace
}  // namespace mz::platform
