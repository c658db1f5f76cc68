#include "core/regex/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <utility>

#include "core/files/file_io.h"
#include "core/text/encoding.h"

namespace mz {

namespace {

// The text is converted in pieces of about this many GBK bytes, and the start of each piece is a
// known place of the offset walk; beyond the last one the walk adds one every this many bytes.
constexpr std::size_t kCheckpointSpacing = 2048;

// The JIT stack grows up to this size before a match attempt fails with a limit error.
constexpr std::size_t kJitStackMax = 1024 * 1024;

bool IsAsciiDigit(unsigned char b) { return b >= 0x30 && b <= 0x39; }

// The converter writes an undecodable GBK byte b as U+10FF00 + b: UTF-8 F4 8F BC..BF xx.
bool IsEscapedByte(const unsigned char* u) { return u[0] == 0xF4 && u[1] == 0x8F && u[2] >= 0xBC; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// SearchText

// A piece ends after a byte below 0x30 or the byte 0xFF: such a byte is never part of a double-byte
// character or a four-byte form, so it ends a character for the text kit and for the converter
// alike, and converting piece by piece gives the same UTF-8 as converting the whole.
SearchText::SearchText(std::string_view gbk) : gbk_(gbk) {
  utf8_.reserve(gbk.size() + gbk.size() / 2 + 16);
  AdviseLargeBuffer(utf8_.data(), utf8_.capacity());
  checkpoints_.push_back({0, 0});
  const auto* bytes = reinterpret_cast<const unsigned char*>(gbk.data());
  std::size_t g = 0;
  while (g < gbk.size()) {
    std::size_t cut = std::min(g + kCheckpointSpacing, gbk.size());
    while (cut < gbk.size() && bytes[cut - 1] >= 0x30 && bytes[cut - 1] != 0xFF) ++cut;
    utf8_ += GbkToUtf8(gbk.substr(g, cut - g));
    g = cut;
    if (g < gbk.size()) checkpoints_.push_back({g, utf8_.size()});
  }
}

// Walks forward until the GBK offset (kByGbk) or the UTF-8 offset reaches `target`, one character
// at a time. Each GBK character is one code point of the UTF-8 text; its GBK size follows from
// both sides: an ASCII code point stands for one byte (also when the converter wrote a substitute
// for a byte it could not decode), an escaped byte for one byte, and any other code point for a
// double-byte character or, when the byte after the lead byte is a digit, a four-byte form.
template <bool kByGbk>
void SearchText::Walk(std::size_t target) const noexcept {
  const auto* gb = reinterpret_cast<const unsigned char*>(gbk_.data());
  const auto* ub = reinterpret_cast<const unsigned char*>(utf8_.data());
  const std::size_t gSize = gbk_.size();
  const std::size_t uSize = utf8_.size();
  std::size_t g = g_;
  std::size_t u = u_;
  std::size_t nextCheckpoint = checkpoints_.back().g + kCheckpointSpacing;
  while ((kByGbk ? g : u) < target && g < gSize && u < uSize) {
    const unsigned char c = ub[u];
    if (c < 0x80) {
      ++u;
      ++g;
    } else if (g + 4 <= gSize && u + 4 <= uSize) {
      // Away from the ends: no bounds to check.
      const unsigned char lead = gb[g];
      if (c >= 0xF0) {
        g += IsEscapedByte(ub + u) ? 1 : 4;
        u += 4;
      } else {
        g += (lead < 0x81 || lead == 0xFF) ? 1 : IsAsciiDigit(gb[g + 1]) ? 4 : 2;
        u += c >= 0xE0 ? 3 : 2;
      }
    } else {
      const std::size_t uStep = std::min<std::size_t>(c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2, uSize - u);
      std::size_t gStep = 2;
      if (uStep == 4 && IsEscapedByte(ub + u)) {
        gStep = 1;
      } else if (gb[g] < 0x81 || gb[g] == 0xFF) {
        gStep = 1;
      } else if (g + 3 < gSize && IsAsciiDigit(gb[g + 1])) {
        gStep = 4;
      }
      u += uStep;
      g = std::min(g + gStep, gSize);
    }
    if (g >= nextCheckpoint) {
      if (g >= checkpoints_.back().g + kCheckpointSpacing) checkpoints_.push_back({g, u});
      nextCheckpoint = checkpoints_.back().g + kCheckpointSpacing;
    }
  }
  g_ = g;
  u_ = u;
}

// Moves the cursor to the last checkpoint at or before `target` when the target lies behind the
// cursor or that checkpoint lies ahead of it.
void SearchText::Seek(bool byGbk, std::size_t target) const noexcept {
  const std::size_t here = byGbk ? g_ : u_;
  if (target >= here && (byGbk ? checkpoints_.back().g : checkpoints_.back().u) <= here) return;
  auto it = std::upper_bound(
      checkpoints_.begin(), checkpoints_.end(), target,
      [byGbk](std::size_t t, const Checkpoint& c) { return t < (byGbk ? c.g : c.u); });
  --it;  // the first checkpoint is {0, 0}
  if (target < here || (byGbk ? it->g : it->u) > here) {
    g_ = it->g;
    u_ = it->u;
  }
}

std::size_t SearchText::GbkOffset(std::size_t utf8Offset) const noexcept {
  if (utf8Offset >= utf8_.size()) return gbk_.size();
  Seek(false, utf8Offset);
  Walk<false>(utf8Offset);
  return g_;
}

std::size_t SearchText::Utf8Offset(std::size_t gbkOffset) const noexcept {
  if (gbkOffset >= gbk_.size()) return utf8_.size();
  Seek(true, gbkOffset);
  Walk<true>(gbkOffset);
  return u_;
}

// ---------------------------------------------------------------------------------------------
// RegexMatch

std::string_view RegexMatch::Text(std::string_view text, std::size_t group) const noexcept {
  if (group >= groups.size() || groups[group].position < 1) return {};
  const auto begin = static_cast<std::size_t>(groups[group].position - 1);
  if (begin > text.size()) return {};
  return text.substr(begin, static_cast<std::size_t>(groups[group].length));
}

// ---------------------------------------------------------------------------------------------
// Regex

struct Regex::Impl {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;
  pcre2_jit_stack* jitStack = nullptr;
  std::string error;
  int groupCount = 0;

  ~Impl() {
    if (jitStack != nullptr) pcre2_jit_stack_free(jitStack);
    if (context != nullptr) pcre2_match_context_free(context);
    if (code != nullptr) pcre2_code_free(code);
  }
};

Regex::Regex(std::string_view gbkPattern, std::uint32_t matchLimit)
    : impl_(std::make_unique<Impl>()) {
  const std::string pattern = GbkToUtf8(gbkPattern);
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  // Only LF ends a line, whatever the library was built with: a heading's "(.*?)\n" keeps the CR
  // of a CR LF line end, and "." stops at LF alone.
  pcre2_compile_context* compileContext = pcre2_compile_context_create(nullptr);
  if (compileContext != nullptr) pcre2_set_newline(compileContext, PCRE2_NEWLINE_LF);
  impl_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                              PCRE2_UTF, &errorCode, &errorOffset, compileContext);
  if (compileContext != nullptr) pcre2_compile_context_free(compileContext);
  if (impl_->code == nullptr) {
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(errorCode, buffer, sizeof buffer);
    impl_->error.assign(reinterpret_cast<const char*>(buffer),
                        n > 0 ? static_cast<std::size_t>(n) : 0);
    impl_->error += " at offset " + std::to_string(errorOffset);
    return;
  }
  // Without JIT (not built in, or out of executable memory) the interpreter runs the same pattern.
  const bool jit = pcre2_jit_compile(impl_->code, PCRE2_JIT_COMPLETE) == 0;
  impl_->context = pcre2_match_context_create(nullptr);
  if (impl_->context != nullptr) {
    pcre2_set_match_limit(impl_->context, matchLimit);
    if (jit) {
      impl_->jitStack = pcre2_jit_stack_create(32 * 1024, kJitStackMax, nullptr);
      if (impl_->jitStack != nullptr) {
        pcre2_jit_stack_assign(impl_->context, nullptr, impl_->jitStack);
      }
    }
  }
  uint32_t captures = 0;
  pcre2_pattern_info(impl_->code, PCRE2_INFO_CAPTURECOUNT, &captures);
  impl_->groupCount = static_cast<int>(captures);
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::ok() const noexcept { return impl_ && impl_->code != nullptr; }

const std::string& Regex::error() const noexcept {
  static const std::string kMoved = "no pattern";
  return impl_ ? impl_->error : kMoved;
}

int Regex::GroupCount() const noexcept { return impl_ ? impl_->groupCount : 0; }

RegexSearch Regex::FindAll(std::string_view text) const {
  const SearchText searchText(text);
  return FindAll(searchText);
}

RegexSearch Regex::FindAll(const SearchText& text, std::size_t begin, std::size_t length) const {
  RegexSearch result;
  if (!ok()) {
    result.status = RegexStatus::BadPattern;
    return result;
  }
  const std::size_t gbkSize = text.gbk().size();
  begin = std::min(begin, gbkSize);
  const std::size_t end = length >= gbkSize - begin ? gbkSize : begin + length;
  const std::size_t uBegin = text.Utf8Offset(begin);
  // Matches are translated from the start of the part on.
  const SearchText::Checkpoint atBegin = text.Cursor();
  std::size_t uEnd = text.Utf8Offset(end);
  // A part that ends inside a character ends before it.
  if (uEnd > uBegin && text.GbkOffset(uEnd) > end) {
    do {
      --uEnd;
    } while (uEnd > uBegin && (static_cast<unsigned char>(text.utf8()[uEnd]) & 0xC0) == 0x80);
  }
  uEnd = std::max(uEnd, uBegin);
  text.SetCursor(atBegin);
  const auto* subject = reinterpret_cast<PCRE2_SPTR>(text.utf8().data() + uBegin);
  const std::size_t subjectSize = uEnd - uBegin;

  pcre2_match_data* data = pcre2_match_data_create_from_pattern(impl_->code, nullptr);
  if (data == nullptr) {
    result.status = RegexStatus::Failed;
    return result;
  }
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
  const std::size_t groups = static_cast<std::size_t>(impl_->groupCount) + 1;
  // The ends of the groups of one match, translated in increasing order (subject offset, index in
  // the ovector).
  std::vector<std::pair<PCRE2_SIZE, std::size_t>> ends;
  std::vector<int> positions(2 * groups);

  PCRE2_SIZE start = 0;
  uint32_t options = PCRE2_NO_UTF_CHECK;
  while (start <= subjectSize) {
    const int rc =
        pcre2_match(impl_->code, subject, subjectSize, start, options, data, impl_->context);
    if (rc == PCRE2_ERROR_NOMATCH) {
      if ((options & PCRE2_NOTEMPTY_ATSTART) == 0) break;
      // No non-empty match where the last empty one was: go on one character later.
      options = PCRE2_NO_UTF_CHECK;
      if (start >= subjectSize) break;
      ++start;
      while (start < subjectSize && (subject[start] & 0xC0) == 0x80) ++start;
      continue;
    }
    if (rc < 0) {
      const bool limit = rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT ||
                         rc == PCRE2_ERROR_HEAPLIMIT || rc == PCRE2_ERROR_JIT_STACKLIMIT;
      result.status = limit ? RegexStatus::MatchLimit : RegexStatus::Failed;
      result.matches.clear();
      break;
    }
    ends.clear();
    for (std::size_t i = 0; i < 2 * groups; ++i) {
      if (ovector[i] != PCRE2_UNSET) ends.emplace_back(ovector[i], i);
    }
    std::sort(ends.begin(), ends.end());
    for (const auto& [offset, i] : ends) {
      positions[i] = static_cast<int>(text.GbkOffset(uBegin + offset)) + 1;
    }
    RegexMatch match;
    match.groups.resize(groups);
    for (std::size_t i = 0; i < groups; ++i) {
      const PCRE2_SIZE from = ovector[2 * i];
      const PCRE2_SIZE to = ovector[2 * i + 1];
      if (from == PCRE2_UNSET || to < from) continue;
      match.groups[i] = {positions[2 * i], positions[2 * i + 1] - positions[2 * i]};
    }
    result.matches.push_back(std::move(match));
    const PCRE2_SIZE matchStart = ovector[0];
    const PCRE2_SIZE matchEnd = ovector[1];
    options = PCRE2_NO_UTF_CHECK;
    if (matchEnd > matchStart) {
      start = matchEnd;
    } else if (matchEnd == matchStart) {
      // An empty match is retried at the same place for a non-empty one (as Perl does).
      options |= PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED;
      start = matchEnd;
    } else {
      // "\K" in a lookahead can end a match before its start: go on after the start.
      start = matchStart + 1;
      while (start < subjectSize && (subject[start] & 0xC0) == 0x80) ++start;
    }
  }
  pcre2_match_data_free(data);
  return result;
}

}  // namespace mz
