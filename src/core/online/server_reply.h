#pragma once
// The product site's version and notice reply ("/data.asp") and what the reader makes of it.
//
// The reply is GBK text, lines separated by CR LF. A line whose first 5 bytes are "版本=" carries
// the site's version number in decimal after them; a line whose first 5 bytes are "公告=" carries
// a notice. Every other line is ignored, and a line ending in LF alone is part of the line it ends
// (so "版本=4203\n公告=x" is one version line whose value is "4203\n公告=x"). When a key occurs
// several times each occurrence is handled in turn, so the last one decides.

#include <optional>
#include <string_view>

#include "core/text/gbk.h"

namespace mz {

// This build's internal version number, the one the site's number is compared with.
inline constexpr int kBuildNumber = MZ_BUILD_NUMBER;

// What one "版本=" line says. The comparison is equality, not order: a site version lower than
// this build's also counts as a different version.
enum class VersionOutcome {
  Unreadable,  // no leading decimal number (or 0): "取服务器版本失败", offer the home page
  UpToDate,    // equal to kBuildNumber: "已是最新版本！", no offer
  Different,   // any other number: "有新版本，请更新", offer the home page
};

struct ServerReply {
  // The outcome of the last "版本=" line; nullopt when there is none (status and menu stay).
  std::optional<VersionOutcome> version;
  // The value of the last "公告=" line that is not blank once trimmed (half- and full-width
  // spaces), untrimmed; nullopt when there is none (the notice strip stays as it is). A blank
  // notice after a shown one leaves the shown one.
  std::optional<Gbk> notice;
};

// Parses a reply body. The empty body (no answer, a failed request) gives an empty ServerReply.
[[nodiscard]] ServerReply ParseServerReply(std::string_view body);

// The outcome for the value after "版本=": the number its leading decimal digits make, compared
// with `buildNumber`. A value that does not start with a digit ("abc", " 4203", "-7", "+7") or
// whose digits make 0 is Unreadable; "4203beta" and "04203" are 4203.
[[nodiscard]] VersionOutcome ClassifyVersion(std::string_view value,
                                             int buildNumber = kBuildNumber);

// The status bar text for an outcome (GBK).
[[nodiscard]] const Gbk& VersionStatusText(VersionOutcome outcome);

// True when the outcome shows the menu item "获取新版本".
[[nodiscard]] bool OffersNewVersion(VersionOutcome outcome);

// The notice page: the marquee markup around `notice` written as text ("&", "<", ">" as character
// references). GBK.
[[nodiscard]] Gbk NoticePage(std::string_view notice);

}  // namespace mz
