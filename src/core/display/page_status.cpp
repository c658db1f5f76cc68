/*
 * Builds the texts of the status bar and the window caption from plain values. The page status
 * takes its percentage from a position, while the reading status reuses that result and puts its
 * own progress in place. Both percentages come out of one formatter that works in whole
 * hundredths.
 */
#include "core/display/page_status.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/display/display_texts.h"

namespace mz {

PageStatus MakePageStatus(std::string_view novelName, std::size_t novelBytes, int position) {
  PageStatus status;
  status.novelName = display_texts::NovelNameStatus() + Gbk(novelName);
  status.novelSize =
      display_texts::NovelSizeStatus() + DecimalText(static_cast<long long>(novelBytes / 2));
  status.progress =
      display_texts::ProgressStatus() + ProgressPercentText(position, novelBytes) + "%";
  return status;
}

PageStatus MakeReadingStatus(std::string_view novelName, std::size_t novelBytes, TextSlice page,
                             std::size_t offsetInPage) {
  // Position 0 is only a filler: the progress made from it is replaced next, while name and size
  // stay.
  PageStatus status = MakePageStatus(novelName, novelBytes, 0);
  status.progress =
      display_texts::ProgressStatus() + ReadingProgressText(page, offsetInPage, novelBytes) + "%";
  return status;
}

Gbk ReadingProgressText(TextSlice page, std::size_t offsetInPage, std::size_t novelBytes) {
  // The inner limit holds an offset beyond the page to the page's end, the outer one keeps the
  // share at 100 or below.
  const std::size_t before =
      std::min(page.offset + std::min(offsetInPage, page.length), novelBytes);
  return ProgressPercentText(static_cast<int>(before), novelBytes);
}

Gbk ProgressPercentText(int position, std::size_t novelBytes) {
  if (novelBytes == 0) return "0";
  // In hundredths of a percent, so that the two decimals come out exact.
  const long long hundredths =
      std::llround(static_cast<double>(position) * 10000.0 / static_cast<double>(novelBytes));
  // The sign is taken from the unsplit value, since -50 / 100 is 0 and would lose it.
  const long long magnitude = std::llabs(hundredths);
  Gbk text = hundredths < 0 ? "-" : "";
  text += DecimalText(magnitude / 100);
  // 1250 gives "12.5" without its last zero; 5 gives "0.05", as the tenths digit is written even
  // when 0.
  if (const long long fraction = magnitude % 100; fraction != 0) {
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  }
  return text;
}

Gbk PageCaption(std::string_view title, std::string_view parentText, std::string_view novelName) {
  Gbk caption(title);
  caption.append(" - ").append(parentText).append(" - ").append(novelName);
  return caption + display_texts::CaptionProgram() + MZ_VERSION_TEXT;
}

}  // namespace mz
