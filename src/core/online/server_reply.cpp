/*
 * Reads the site's reply into a version outcome and a notice, and maps the outcome to what the
 * reader shows. ParseServerReply splits the body and hands version values to ClassifyVersion;
 * VersionStatusText and OffersNewVersion then work from that outcome alone. No state is kept
 * between calls.
 */
#include "core/online/server_reply.h"

#include <algorithm>

#include "core/online/online_texts.h"
#include "core/text/html_text.h"

namespace mz {

ServerReply ParseServerReply(std::string_view body) {
  ServerReply reply;
  const Gbk& versionKey = online_texts::VersionKey();
  const Gbk& noticeKey = online_texts::NoticeKey();
  for (const Gbk& line : Split(body, "\r\n")) {
    const std::string_view view(line);
    const std::string_view key = view.substr(0, versionKey.size());
    // Skips key.size(), not the full key length: on a line shorter than the key, substr would
    // throw for a start past the end.
    const std::string_view value = view.substr(key.size());
    if (key == versionKey) {
      reply.version = ClassifyVersion(value);
    } else if (key == noticeKey && !Trim(value).empty()) {
      reply.notice = Gbk(value);
    }
  }
  return reply;
}

VersionOutcome ClassifyVersion(std::string_view value, int buildNumber) {
  // Only the decimal digits the value starts with count: no space, no sign. A number too long for
  // any build number is simply a different one.
  constexpr long long kCap = 1'000'000'000'000LL;
  long long number = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') break;
    // The cap keeps number * 10 from overflowing and, once reached, holds for further digits. It
    // is above any 32-bit int, so a capped number can't equal buildNumber.
    number = std::min(number * 10 + (c - '0'), kCap);
  }
  if (number == 0) return VersionOutcome::Unreadable;
  return number == buildNumber ? VersionOutcome::UpToDate : VersionOutcome::Different;
}

const Gbk& VersionStatusText(VersionOutcome outcome) {
  switch (outcome) {
    case VersionOutcome::UpToDate:
      return online_texts::StatusUpToDate();
    case VersionOutcome::Different:
      return online_texts::StatusNewVersion();
    case VersionOutcome::Unreadable:
      break;
  }
  return online_texts::StatusVersionFailed();
}

bool OffersNewVersion(VersionOutcome outcome) { return outcome != VersionOutcome::UpToDate; }

Gbk NoticePage(std::string_view notice) {
  return online_texts::kNoticePageStart + EscapeHtmlText(notice) + online_texts::kNoticePageEnd;
}

}  // namespace mz
