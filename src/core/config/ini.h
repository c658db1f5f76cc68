#pragma once
// INI files with the private-profile semantics of the reader's settings files, on GBK bytes.
//
// - Read: the value of the first line "key=value" inside the first section "[section]" that holds
//   the key; section and key names are compared ignoring ASCII case (character-aligned). Blanks and
//   tabs around names and values are ignored; a value enclosed in double quotes or in single
//   quotes loses them. Lines starting with ";" are comments. A missing file, section or key gives
//   the default.
// - Write: creates the file, the section (appended at the end) and the key (after the section's
//   last key line); an existing key's line is replaced by "key=value". Lines end CR LF. A section,
//   key or value holding CR or LF is refused (it would split its line into other keys or
//   sections): the file is not touched and the result says so (code kLineBreakRefused).
// - Delete: removes the key's line.
// Every other line of the file stays byte for byte (comments, unknown keys, order, line ends), and
// the file is replaced atomically: a failed write leaves the old file whole.
//
// Every write is one read-modify-write (UpdateFile): under an advisory lock the file is read as it
// is now, the change is applied to that and the file replaced, so two readers writing the same file
// at once (two instances, two home folders sharing a novel) never lose each other's keys.
//
// Symbolic links (see core/files/file_io.h): by default (Links::Replace) a link at the path is not
// the settings file: reads give the defaults, a write replaces the link with a regular file and
// never touches its target. That is the rule for every settings file in a novel's folder, in a
// template folder and in 小说设定/. Only Config.ini of the home folder (ProgramConfig) follows its
// links (and, outside this layer, the filter list), because a user may keep it elsewhere on
// purpose.
//
// `path` is a file-system path (UTF-8). Nothing is cached; each call reads the file. Every write
// returns its FileResult: the path and, on failure, the code that FailureReason puts in words.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/file_io.h"
#include "core/text/gbk.h"

namespace mz {

[[nodiscard]] Gbk IniRead(const std::string& path, std::string_view section, std::string_view key,
                          std::string_view defaultValue = {}, Links links = Links::Replace);
FileResult IniWrite(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value, Links links = Links::Replace);
FileResult IniDeleteKey(const std::string& path, std::string_view section, std::string_view key,
                        Links links = Links::Replace);

// True when `text` can stand in one INI line as a section name, key or value: no CR, no LF.
[[nodiscard]] bool IniTextFits(std::string_view text) noexcept;

// The same rules on the text of a file, for callers that read or write several keys at once.
// IniLookup gives nullopt when the key is absent. IniUpdate returns the new text; `value` nullopt
// deletes the key. A write that IniTextFits refuses (section, key or value) returns `content`
// unchanged: callers that must report it check IniTextFits first.
[[nodiscard]] std::optional<Gbk> IniLookup(std::string_view content, std::string_view section,
                                           std::string_view key);
[[nodiscard]] Gbk IniUpdate(std::string_view content, std::string_view section,
                            std::string_view key, std::optional<std::string_view> value);

// Several keys of one section set (or deleted, for a nullopt value) in order, in one atomic
// replacement of the file: either every change is stored or none. A key or value holding CR or LF
// would become extra lines: the whole update is then refused (code kLineBreakRefused) and the file
// left as it was. IniWrite and IniDeleteKey are this with one change.
struct IniChange {
  Gbk key;
  std::optional<Gbk> value;
};
FileResult IniWriteKeys(const std::string& path, std::string_view section,
                        const std::vector<IniChange>& changes, Links links = Links::Replace);

// One INI file by path: the base of the typed settings files.
class IniFile {
 public:
  explicit IniFile(std::string path, Links links = Links::Replace)
      : path_(std::move(path)), links_(links) {}
  [[nodiscard]] const std::string& path() const noexcept { return path_; }
  [[nodiscard]] Links links() const noexcept { return links_; }

  // A regular file is there (with Links::Replace a link counts as none).
  [[nodiscard]] bool Exists() const { return FileExists(path_, links_); }
  // The file's bytes in one read; nullopt when it is missing or cannot be read (or, with
  // Links::Replace, is a link).
  [[nodiscard]] std::optional<std::string> Content() const;

  [[nodiscard]] Gbk Read(std::string_view section, std::string_view key,
                         std::string_view defaultValue = {}) const {
    return IniRead(path_, section, key, defaultValue, links_);
  }
  FileResult Write(std::string_view section, std::string_view key, std::string_view value) const {
    return IniWrite(path_, section, key, value, links_);
  }
  FileResult Delete(std::string_view section, std::string_view key) const {
    return IniDeleteKey(path_, section, key, links_);
  }
  FileResult WriteKeys(std::string_view section, const std::vector<IniChange>& changes) const {
    return IniWriteKeys(path_, section, changes, links_);
  }
  // Any other read-modify-write of the whole text, under the same lock (see UpdateFile): `change`
  // gets the file's text as it is now ("" for a missing file) and edits it.
  FileResult Update(const std::function<void(Gbk& content)>& change) const;

 private:
  std::string path_;
  Links links_;
};

}  // namespace mz
