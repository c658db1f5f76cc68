/*
 * Checks desktop entry text in both directions: DesktopEntryFileText builds it from a struct or
 * refuses with an error, and ExecProgram recovers the program path from its Exec line.
 * EntryRunsProgram builds on that question to tell whether an entry starts a given program. The
 * remaining tests cover the escaping helpers, shortcut file names and folder lookup in a user-dirs
 * file, all on plain strings.
 */
#include "core/online/desktop_entry.h"

#include <gtest/gtest.h>

namespace mz {
namespace {

TEST(DesktopEntry, LauncherAndOpenWithTexts) {
  DesktopEntry launcher;
  launcher.name = "墨舟TXT小说阅读器";
  launcher.program = "/opt/mz/mzreader";
  launcher.icon = "/opt/mz/share/mzreader.png";
  launcher.workingFolder = "/opt/mz";
  const DesktopEntryText text = DesktopEntryFileText(launcher);
  ASSERT_TRUE(text);
  EXPECT_EQ(text.text,
            "[Desktop Entry]\nType=Application\nName=墨舟TXT小说阅读器\nExec=/opt/mz/mzreader\n"
            "Path=/opt/mz\nIcon=/opt/mz/share/mzreader.png\nTerminal=false\n");

  DesktopEntry verb;
  verb.name = "用墨舟TXT阅读器打开";
  // Each odd character needs its own treatment: the space puts the whole word in quotes, "%"
  // becomes "%%", and the inner quote gets a backslash. The "%f" argument is a field code and must
  // keep its single percent sign.
  verb.program = "/home/a b/100%/mz\"reader";
  verb.execArguments = {"%f"};
  verb.mimeTypes = {"text/plain"};
  verb.noDisplay = true;
  // The quoted program's backslashes are doubled once more by the string escape.
  EXPECT_EQ(DesktopEntryFileText(verb).text,
            "[Desktop Entry]\nType=Application\nName=用墨舟TXT阅读器打开\n"
            "Exec=\"/home/a b/100%%/mz\\\\\"reader\" %f\nTerminal=false\nNoDisplay=true\n"
            "MimeType=text/plain;\n");

  DesktopEntry bad = launcher;
  // A control character without an escape makes the whole entry fail, and the error names the key
  // at fault. Tabs and newlines do have escapes and are accepted in the program paths below.
  bad.workingFolder = "/opt/\x01";
  const DesktopEntryText refused = DesktopEntryFileText(bad);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.error, "Path 的值中含有控制字符");
}

// Every program path written into Exec reads back as itself, and a few hand-written entries.
TEST(DesktopEntry, ExecReadsBackAsTheProgram) {
  // A literal "%%" must survive too: "b%%c" is written with four percent signs and read back with
  // two.
  const char* programs[] = {"/usr/bin/mzreader",      "/opt/my reader/mzreader",
                            "/a/$HOME/`x`/\\b/\"q\"", "/a/100%/b%%c",
                            "/a/tab\there/new\nline", "/路径/墨舟"};
  for (const char* program : programs) {
    SCOPED_TRACE(program);
    DesktopEntry entry;
    entry.name = "x";
    entry.program = program;
    entry.execArguments = {"%f"};
    EXPECT_EQ(ExecProgram(DesktopEntryFileText(entry).text), program);
    EXPECT_TRUE(EntryRunsProgram(DesktopEntryFileText(entry).text, program));
  }
  struct Case {
    const char* text;
    std::optional<std::string> program;
  };
  // Only Exec inside [Desktop Entry] counts, not one before it or in a later action group. A blank
  // value is the same as no program.
  const Case cases[] = {
      {"[Desktop Entry]\r\nExec = /usr/bin/mz %f\r\n", "/usr/bin/mz"},
      {"# c\n[Other]\nExec=/wrong\n[Desktop Entry]\nName=x\nExec=\"/a b\" %f\n", "/a b"},
      {"[Desktop Entry]\nName=x\n[Desktop Action x]\nExec=/action\n", std::nullopt},
      {"[Desktop Entry]\nExec=   \n", std::nullopt},
      {"Exec=/no/group\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ExecProgram(c.text), c.program);
  }
  // Another program, another letter case, or nothing to compare is not this program.
  const std::string entry = "[Desktop Entry]\nExec=/usr/bin/mzreader %f\n";
  EXPECT_FALSE(EntryRunsProgram(entry, "/usr/local/bin/mzreader"));
  EXPECT_FALSE(EntryRunsProgram(entry, "/USR/BIN/MZREADER"));
  EXPECT_FALSE(EntryRunsProgram("[Desktop Entry]\n", ""));
}

TEST(DesktopEntry, ValueEscapesAndShortcutNames) {
  // Only the leading space becomes "\s", as a reader skips blanks after "="; the trailing one
  // stays as it is.
  EXPECT_EQ(EscapeDesktopValue(" a\\b\nc\td\re "), "\\sa\\\\b\\nc\\td\\re ");
  EXPECT_EQ(QuoteExecWord("/usr/bin/mz"), "/usr/bin/mz");
  EXPECT_EQ(QuoteExecWord("/a/~x"), "\"/a/~x\"");
  struct Case {
    const char* name;
    const char* file;
  };
  // An existing suffix is matched in any letter case and kept as typed. The bare name "desktop"
  // has no dot, so it still gets one.
  const Case cases[] = {
      {"墨舟TXT小说阅读器", "墨舟TXT小说阅读器.desktop"},
      {"reader.desktop", "reader.desktop"},
      {"reader.DESKTOP", "reader.DESKTOP"},
      {"reader.Desktop", "reader.Desktop"},
      {"reader.lnk", "reader.lnk.desktop"},
      {"desktop", "desktop.desktop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShortcutFileName(c.name), c.file);
  }
}

TEST(DesktopEntry, UserDirsFile) {
  const char* file =
      "# This file is written by xdg-user-dirs-update\n"
      "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n"
      "XDG_DOCUMENTS_DIR=\"/data/my \\\"docs\\\"/\"\n"
      "XDG_TEMPLATES_DIR=\"$HOME\"\n"
      "XDG_MUSIC_DIR=\"relative/music\"\n"
      "XDG_VIDEOS_DIR=\"$HOMEX/v\"\n"
      "  XDG_PICTURES_DIR=\"$HOME/a\"\n"
      "XDG_PICTURES_DIR=\"$HOME/b\"\n";
  struct Case {
    const char* name;
    std::optional<std::string> folder;
  };
  // "$HOME" expands only as a whole name, so "$HOMEX/v" is refused, as is a relative path.
  // DOCUMENTS loses its escapes and final slash, and the later of the two PICTURES lines wins.
  const Case cases[] = {
      {"DESKTOP", "/home/u/桌面"}, {"DOCUMENTS", "/data/my \"docs\""}, {"TEMPLATES", "/home/u"},
      {"MUSIC", std::nullopt},     {"VIDEOS", std::nullopt},           {"PICTURES", "/home/u/b"},
      {"DOWNLOAD", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UserDirFromConfig(file, c.name, "/home/u"), c.folder);
  }
}

}  // namespace
}  // namespace mz
