#pragma once
// The reader's folders and the conversion between GBK path texts and file-system paths.
//
// Settings files hold paths as GBK text (GB18030 four-byte forms for characters outside GBK); the
// file system takes UTF-8. Conversion happens only at that boundary, and only of the encoding: the
// separator is "/" on both sides, and a "\" is an ordinary character of a file name ("a\b.txt").

#include <string>
#include <string_view>

#include "core/text/gbk.h"

namespace mz {

// GBK path text -> file-system path (UTF-8).
[[nodiscard]] std::string FsPath(std::string_view gbkPath);
// File-system path -> GBK path text.
[[nodiscard]] Gbk GbkPath(std::string_view fsPath);

// The home folder ("program folder") and the files in it. All members are file-system paths.
struct AppPaths {
  std::string home;  // no trailing "/"

  [[nodiscard]] std::string configPath() const;      // home/Config.ini
  [[nodiscard]] std::string filterPath() const;      // home/过滤.dll
  [[nodiscard]] std::string templateFolder() const;  // home/模板
  [[nodiscard]] std::string pageTempPath() const;    // home/模板/Temp.edb
  [[nodiscard]] std::string cssPath() const;         // home/模板/css.css
  [[nodiscard]] std::string scriptPath() const;      // home/模板/AutoScroll.js
  // home/模板/<folder> for a template folder name as it is on disk (UTF-8).
  [[nodiscard]] std::string templatePath(std::string_view folderName) const;
};

// Where the home folder is, in this order: `mzreaderHome` ($MZREADER_HOME) when not empty; the
// executable's folder `exeFolder` when it holds a file named "portable" or "Config.ini"; else
// `xdgConfigHome`/mzreader ($XDG_CONFIG_HOME), or `userHome`/.config/mzreader when that is empty.
[[nodiscard]] AppPaths FindAppPaths(std::string_view mzreaderHome, std::string_view exeFolder,
                                    std::string_view xdgConfigHome, std::string_view userHome);

// FindAppPaths with this process's environment and executable folder (/proc/self/exe).
[[nodiscard]] AppPaths AppPathsFromEnvironment();

}  // namespace mz
