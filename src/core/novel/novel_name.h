#pragma once
// A novel's display name and the place of its settings file.

#include <string_view>

#include "core/files/paths.h"
#include "core/text/gbk.h"

namespace mz {

// The part of a path after its last "/" (the whole text when there is none).
[[nodiscard]] Gbk FileNameOf(std::string_view path);

// The display name of a novel from its file name: every "《", "》", ".txt" (any case), "<" and ">"
// removed in that order, the first piece before "-" kept, spaces trimmed.
// "《山海》-甲乙.txt" -> "山海"; "甲乙-《山海》.txt" -> "甲乙".
[[nodiscard]] Gbk NovelNameFromFileName(std::string_view fileName);

// The NovelConfig path of a novel: its last path component with every ".txt" (any case) replaced
// by ".mzcfg"; a file name without ".txt" gets ".mzcfg" appended, so the settings file is never
// the novel itself. "/书/abc.TXT" -> "/书/abc.mzcfg"; "/a/b" -> "/a/b.mzcfg".
[[nodiscard]] Gbk NovelConfigPathFor(std::string_view novelPath);

// The NovelConfig path to use for a novel. For a novel in a folder that cannot take new files (a
// read-only medium, a shared library folder) it is a file in the home folder:
// `home`/小说设定/<16 hex digits naming the novel's whole path>-<NovelConfig file name>; that
// folder is created when it is chosen. A name beyond the 255 bytes a file system takes is cut on a
// character boundary before its ".mzcfg", the hash kept, so it stays unique; shorter names are
// exactly as they always were, so stored settings are found. In this order: that home-folder file
// when it exists (also once the novel's folder has become writable); NovelConfigPathFor(novelPath)
// when that is a regular file (not a link) or the novel's folder can take it, and its name is not
// too long for a file; else the home-folder file. `novelPath` is a GBK path text; the result is one
// too.
[[nodiscard]] Gbk UsableNovelConfigPath(std::string_view novelPath, const AppPaths& paths);

}  // namespace mz
