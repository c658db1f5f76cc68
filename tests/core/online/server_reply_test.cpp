/*
 * Checks how the body of a server's reply, held as GBK bytes, becomes a version outcome and an
 * optional notice, and what the reader then shows. Table rows go through ParseServerReply and
 * compare both results at once, so a row also proves that a version line does not disturb the
 * notice. The later tests take the outcomes on to their status texts and the offer to update, and
 * the notice on to the page that displays it.
 */
#include "core/online/server_reply.h"

#include <gtest/gtest.h>

#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;

// Expected when no version line is recognised; this differs from Unreadable, where the line is
// there but gives no usable number.
constexpr auto kNone = std::optional<VersionOutcome>();

TEST(ParseServerReply, VersionAndNoticeLines) {
  struct Case {
    const char* what;
    Gbk body;
    std::optional<VersionOutcome> version;
    std::optional<Gbk> notice;
  };
  // Lines end at CR LF, so after a bare LF the rest still belongs to the version line and its 公告
  // is not seen. Reading stops at the first non-digit: 4203beta counts as 4203. The last row is
  // 2^32 + 4203 = 4294971499, which would pass for the current build if the number were cut to 32
  // bits.
  const Case cases[] = {
      {"the example reply", "版本=4203\r\n公告=今日更新"_gbk, VersionOutcome::UpToDate,
       "今日更新"_gbk},
      {"a newer version", "版本=4300"_gbk, VersionOutcome::Different, std::nullopt},
      {"a lower version is also different", "版本=4100\r\n"_gbk, VersionOutcome::Different,
       std::nullopt},
      {"digits then more", "版本=4203beta"_gbk, VersionOutcome::UpToDate, std::nullopt},
      {"no number", "版本=abc"_gbk, VersionOutcome::Unreadable, std::nullopt},
      {"empty version", "版本="_gbk, VersionOutcome::Unreadable, std::nullopt},
      {"zero", "版本=0"_gbk, VersionOutcome::Unreadable, std::nullopt},
      {"empty body", "", kNone, std::nullopt},
      {"garbage", "<html>404 Not Found</html>\r\n\xFF\xFE", kNone, std::nullopt},
      {"order does not matter", "公告=先\r\n版本=4203"_gbk, VersionOutcome::UpToDate, "先"_gbk},
      {"the last version line decides", "版本=4300\r\n版本=4203"_gbk, VersionOutcome::UpToDate,
       std::nullopt},
      {"and the other way round", "版本=4203\r\n版本=x"_gbk, VersionOutcome::Unreadable,
       std::nullopt},
      {"the last notice decides", "公告=一\r\n公告=二"_gbk, kNone, "二"_gbk},
      {"a blank notice shows nothing", "公告=  　 "_gbk, kNone, std::nullopt},
      {"a blank notice keeps the one shown", "公告=一\r\n公告= "_gbk, kNone, "一"_gbk},
      {"the notice is kept untrimmed", "公告= a&<b> "_gbk, kNone, " a&<b> "_gbk},
      {"Unix line ends: one single version line", "版本=4203\n公告=x"_gbk, VersionOutcome::UpToDate,
       std::nullopt},
      {"Unix line ends starting elsewhere: nothing", "x\n版本=4203\n公告=x"_gbk, kNone,
       std::nullopt},
      {"a key needs all 5 bytes at the line start", " 版本=4203\r\n版本4203\r\n公告"_gbk, kNone,
       std::nullopt},
      {"a leading space is no digit", "版本= 4203"_gbk, VersionOutcome::Unreadable, std::nullopt},
      {"a full-width space is no digit", "版本=　4203"_gbk, VersionOutcome::Unreadable,
       std::nullopt},
      {"a minus is no digit", "版本=-7"_gbk, VersionOutcome::Unreadable, std::nullopt},
      {"a plus is no digit", "版本=+4203"_gbk, VersionOutcome::Unreadable, std::nullopt},
      {"leading zeros", "版本=04203"_gbk, VersionOutcome::UpToDate, std::nullopt},
      {"only zeros", "版本=0000"_gbk, VersionOutcome::Unreadable, std::nullopt},
      {"a number too long for an int", "版本=99999999999999999999"_gbk, VersionOutcome::Different,
       std::nullopt},
      {"a number that wraps to the build in 32 bits", "版本=4294971499"_gbk,
       VersionOutcome::Different, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ServerReply reply = ParseServerReply(c.body);
    EXPECT_EQ(reply.version, c.version);
    EXPECT_EQ(reply.notice, c.notice);
  }
}

TEST(ParseServerReply, StatusTextsAndOffers) {
  EXPECT_EQ(VersionStatusText(VersionOutcome::UpToDate), "已是最新版本！"_gbk);
  EXPECT_EQ(VersionStatusText(VersionOutcome::Different), "有新版本，请更新"_gbk);
  EXPECT_EQ(VersionStatusText(VersionOutcome::Unreadable), "取服务器版本失败"_gbk);
  EXPECT_FALSE(OffersNewVersion(VersionOutcome::UpToDate));
  EXPECT_TRUE(OffersNewVersion(VersionOutcome::Different));
  // An unreadable version still leads to the offer, although its status text reports a failure.
  EXPECT_TRUE(OffersNewVersion(VersionOutcome::Unreadable));
  // The build is an argument here, so this check does not depend on the build number that the
  // table uses.
  EXPECT_EQ(ClassifyVersion("17", 17), VersionOutcome::UpToDate);
}

// The notice's markup must show as text. An & is escaped even where it begins an entity, so &amp;
// becomes &amp;amp; and the marquee shows what the server sent.
TEST(NoticePage, NoticeIsTextInsideTheMarquee) {
  EXPECT_EQ(NoticePage("新版 <b>&amp;</b>"_gbk),
            "<body bgcolor=#ececec><marquee scrollamount=1 onmouseover=this.stop() "
            "onmouseout=this.start()><font size=2>新版 &lt;b&gt;&amp;amp;&lt;/b&gt;"
            "</font></marquee></body>"_gbk);
}

}  // namespace
}  // namespace mz
