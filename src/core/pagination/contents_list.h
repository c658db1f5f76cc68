#pragma once
// A contents list at the top of a novel, which pagination leaves to the preface ("序") instead of
// making chapters of it.
//
// The headings are those the settings' patterns find from the top of the text: the page pattern's,
// and in mode "支持分卷" the volume pattern's as well, in text order (a line both find counts once,
// as a volume). They begin with a contents list when
//   - they open with a run of headings each but the last followed by next to no text (at most a
//     short line, such as a volume name the page pattern does not find, and no sentence mark), and
//   - the body restarts in or right after that run: a later heading of the run, or the first one
//     after it, is the list's first entry again, and
//   - from there the body's headings repeat the list's entries in order: all of them when the list
//     is short, its first few otherwise. An entry may name several headings (two columns on a
//     line: "第一回 甲　　第二回 乙"); the body may repeat a heading line at once (web downloads),
//     and may hold headings of a kind the list does not name (volumes, when it names only
//     chapters). The list names at least three of the body's headings.
// Texts are compared as contents items show them: without "\r\n" and trimmed of half- and
// full-width spaces.
//
// A first volume whose chapters have text is no list, even when every volume numbers its chapters
// from 1 again; a heading line written twice is no list either.
//
// Cost: the top of the text only (at most kMaxContentsListBytes), a chunk at a time, and linear
// in the headings read.

#include <atomic>
#include <cstddef>
#include <optional>

#include "core/config/novel_config.h"

namespace mz {

class SearchText;

// How far from the top a contents list, and the body's first headings after it, are looked for.
inline constexpr std::size_t kMaxContentsListBytes = 2u << 20;

struct ContentsList {
  std::size_t body = 0;      // 0-based offset where the body begins: the line of its first heading
  std::size_t headings = 0;  // the list's heading matches, volumes and chapters
};

// The contents list at the top of `text` for `settings` (mode "直接分页" or "支持分卷"); nullopt
// when there is none, in any other mode, and when settings.bodyLine (2 or more) says where the body
// begins: a given body line wins. `cancel`, when set (from any thread), ends the search for the
// list at its next chunk with nullopt.
[[nodiscard]] std::optional<ContentsList> FindContentsList(
    const SearchText& text, const PaginationSettings& settings,
    const std::atomic<bool>* cancel = nullptr);

}  // namespace mz
