/*
 * Picks the reader's home folder and builds the paths of the files in it. AppPathsFromEnvironment
 * gathers the environment values and the executable's folder and hands them to FindAppPaths, which
 * reads no environment itself. The result stores only the home folder; the path members join their
 * names to it on each call, without checking that anything exists there.
 */
#include "core/files/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/files/file_io.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

std::string Join(std::string_view folder, std::string_view name) {
  std::string path(folder);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  path += '/';
  path += name;
  return path;
}

// An unset variable comes back empty, like one set to nothing, and FindAppPaths takes both as not
// given; a std::string must not be built from null.
std::string EnvOrEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

std::string FsPath(std::string_view gbkPath) { return GbkToUtf8(gbkPath); }

Gbk GbkPath(std::string_view fsPath) { return Utf8ToGbk(fsPath); }

std::string AppPaths::configPath() const { return Join(home, "Config.ini"); }
std::string AppPaths::filterPath() const { return Join(home, "过滤.dll"); }
std::string AppPaths::templateFolder() const { return Join(home, "模板"); }
std::string AppPaths::pageTempPath() const { return Join(templateFolder(), "Temp.edb"); }
std::string AppPaths::cssPath() const { return Join(templateFolder(), "css.css"); }
std::string AppPaths::scriptPath() const { return Join(templateFolder(), "AutoScroll.js"); }
std::string AppPaths::templatePath(std::string_view folderName) const {
  return Join(templateFolder(), folderName);
}

AppPaths FindAppPaths(std::string_view mzreaderHome, std::string_view exeFolder,
                      std::string_view xdgConfigHome, std::string_view userHome) {
  AppPaths paths;
  if (!mzreaderHome.empty()) {
    paths.home = mzreaderHome;
  } else if (!exeFolder.empty() && (FileExists(Join(exeFolder, "portable")) ||
                                    FileExists(Join(exeFolder, "Config.ini")))) {
    // FileExists follows links by default, so a linked Config.ini selects this folder, but a
    // folder named "portable" does not.
    paths.home = exeFolder;
  } else if (!xdgConfigHome.empty()) {
    paths.home = Join(xdgConfigHome, "mzreader");
  } else {
    paths.home = Join(Join(userHome, ".config"), "mzreader");
  }
  while (paths.home.size() > 1 && paths.home.back() == '/') paths.home.pop_back();
  return paths;
}

AppPaths AppPathsFromEnvironment() {
  std::string exeFolder;
  std::string exe(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  if (n > 0) {
    // readlink writes no terminator, so only n tells the length. When it fails, exeFolder stays
    // empty and FindAppPaths skips that choice.
    exe.resize(static_cast<std::size_t>(n));
    exeFolder = exe.substr(0, exe.find_last_of('/'));
  }
  return FindAppPaths(EnvOrEmpty("MZREADER_HOME"), exeFolder, EnvOrEmpty("XDG_CONFIG_HOME"),
                      EnvOrEmpty("HOME"));
}

}  // namespace mz
