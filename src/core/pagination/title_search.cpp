#include "core/pagination/title_search.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include "core/text/gbk.h"
#include "core/threads/parallel_for.h"

namespace mz {

namespace {

// Calls visit(offset) for each offset in [0, text.size() - 1) where the bytes a, b stand, in
// increasing order, until visit returns false.
template <class Visit>
void ForEachPair(std::string_view text, unsigned char a, unsigned char b, Visit visit) {
  for (std::size_t i = FindBytePair(text, 0, a, b); i != std::string_view::npos;
       i = FindBytePair(text, i + 1, a, b)) {
    if (!visit(i)) return;
  }
}

template <class Visit>
void ForEachByte(std::string_view text, unsigned char a, Visit visit) {
  std::size_t i = 0;
  while (i < text.size()) {
    const void* hit = std::memchr(text.data() + i, a, text.size() - i);
    if (hit == nullptr) return;
    i = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    if (!visit(i)) return;
    ++i;
  }
}

}  // namespace

namespace {

// The first hits that start in [from, to) (`from` a character boundary).
std::vector<std::size_t> FirstOccurrencesIn(std::string_view text, std::size_t from, std::size_t to,
                                            const std::vector<std::string>& needles) {
  std::vector<std::size_t> found(needles.size(), std::string_view::npos);
  // Needles by their first one (for a one-byte needle) or two bytes.
  std::map<std::string_view, std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < needles.size(); ++i) {
    if (needles[i].empty()) continue;
    groups[std::string_view(needles[i]).substr(0, std::min<std::size_t>(needles[i].size(), 2))]
        .push_back(i);
  }
  for (const auto& [key, members] : groups) {
    std::unordered_map<std::string_view, std::vector<std::size_t>> byText;
    std::vector<std::size_t> lengths;
    for (const std::size_t i : members) {
      byText[needles[i]].push_back(i);
      lengths.push_back(needles[i].size());
    }
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    std::size_t open = byText.size();
    // Hits come in increasing order: one walk over the character boundaries serves them all.
    BoundaryCursor boundaries(text.substr(from));
    auto visit = [&](std::size_t offset) {
      const std::size_t at = from + offset;
      bool aligned = false;
      for (const std::size_t len : lengths) {
        if (at + len > text.size()) break;
        const auto it = byText.find(text.substr(at, len));
        if (it == byText.end()) continue;
        if (!aligned) {
          if (boundaries.AdvanceTo(offset) != offset) return true;  // inside a character
          aligned = true;
        }
        for (const std::size_t i : it->second) found[i] = at;
        byText.erase(it);
        if (--open == 0) return false;
      }
      return true;
    };
    const auto a = static_cast<unsigned char>(key[0]);
    if (key.size() == 1) {
      ForEachByte(text.substr(from, to - from), a, visit);
    } else {
      // One byte beyond the end, for a pair that starts on its last byte.
      ForEachPair(text.substr(from, to - from + 1), a, static_cast<unsigned char>(key[1]), visit);
    }
  }
  return found;
}

}  // namespace

std::vector<std::size_t> FindFirstOccurrences(std::string_view text,
                                              const std::vector<std::string>& needles) {
  // Pieces of a megabyte or more, one a thread, each starting after a byte below 0x30 (which
  // starts a character); a piece's hits may run on into the next one.
  constexpr std::size_t kPieceBytes = 1 << 20;
  const auto threads = static_cast<std::size_t>(std::min(UsableThreadCount(), 8u));
  const std::size_t pieceSize = std::max(kPieceBytes, text.size() / threads + 1);
  std::vector<std::size_t> cuts = {0};
  for (std::size_t at = pieceSize; at < text.size(); at += pieceSize) {
    while (at < text.size() && static_cast<unsigned char>(text[at - 1]) >= 0x30) ++at;
    if (at >= text.size()) break;
    cuts.push_back(at);
  }
  cuts.push_back(text.size());
  std::vector<std::vector<std::size_t>> pieces(cuts.size() - 1);
  ParallelFor(pieces.size(), static_cast<unsigned>(pieces.size()), [&](std::size_t k, unsigned) {
    pieces[k] = FirstOccurrencesIn(text, cuts[k], cuts[k + 1], needles);
  });
  std::vector<std::size_t> found(needles.size(), std::string_view::npos);
  for (std::size_t i = 0; i < needles.size(); ++i) {
    for (const std::vector<std::size_t>& piece : pieces) {
      if (piece[i] != std::string_view::npos) {
        found[i] = piece[i];
        break;
      }
    }
  }
  return found;
}

}  // namespace mz
