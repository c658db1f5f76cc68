#pragma once
// The status-bar parts 0 to 2 and the window caption of a page display.

#include <cstddef>
#include <string_view>

#include "core/pagination/page_store.h"
#include "core/text/gbk.h"

namespace mz {

struct PageStatus {
  Gbk novelName;  // part 0: "小说名：" + the novel's name
  Gbk novelSize;  // part 1: "字数：" + floor(novel bytes / 2)
  Gbk progress;   // part 2: "进度：" + ProgressPercentText + "%"
};

// `position` is the page's position from LocatePageText (1-based, 0 for stored pages).
[[nodiscard]] PageStatus MakePageStatus(std::string_view novelName, std::size_t novelBytes,
                                        int position);

// The status of a reading place: as MakePageStatus, with part 2 "进度：" + ReadingProgressText.
[[nodiscard]] PageStatus MakeReadingStatus(std::string_view novelName, std::size_t novelBytes,
                                           TextSlice page, std::size_t offsetInPage);

// 进度 of a reading place: the share of the novel's bytes (a Chinese character is two of them)
// that stand before page offset `offsetInPage` of the page at `page` in the novel (the slice of
// LocatePageText; the offset of the first line on the screen, at most the page's length), as
// ProgressPercentText. The top of the first page is "0"; scrolling down a page raises it.
// Page at 100 of 1000 bytes, offset 25 -> "12.5".
[[nodiscard]] Gbk ReadingProgressText(TextSlice page, std::size_t offsetInPage,
                                      std::size_t novelBytes);

// position * 100 / novelBytes rounded to 2 decimals (halves away from zero), in shortest form:
// 1 of 8 bytes -> "12.5", 1 of 3 -> "33.33", 0 -> "0". An empty novel gives "0".
[[nodiscard]] Gbk ProgressPercentText(int position, std::size_t novelBytes);

// title + " - " + parentText + " - " + novelName + " - 墨舟TXT小说阅读器 v4.203". parentText is
// the text of the page item's parent, empty for a top-level item.
[[nodiscard]] Gbk PageCaption(std::string_view title, std::string_view parentText,
                              std::string_view novelName);

}  // namespace mz
