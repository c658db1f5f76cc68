// Pagination of arbitrary text in every mode, and the page of every contents item: no crash, and
// every page lies inside the text, and the contents check names real items. The first byte picks
// the mode, the second the body line and the expression's length, the next ones an expression.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/config/program_config.h"
#include "core/pagination/contents_check.h"
#include "core/pagination/expression.h"
#include "core/pagination/locate_page.h"
#include "core/pagination/paginate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = 1 + data[1] % 12;
  if (input.size() < 2 + cut) return 0;
  const std::string_view expression = input.substr(2, cut);
  const std::string_view text = input.substr(2 + cut);

  mz::PaginationSettings settings;
  const mz::Gbk modes[] = {mz::ModeDirect(), mz::ModeVolumes(), mz::ModeBySize()};
  settings.mode = modes[data[0] % 3];
  settings.pagePattern = mz::ExpressionToPattern(expression, mz::DefaultDigitClass());
  settings.volumePattern = data[0] & 4 ? mz::DefaultVolumeExpr() : settings.pagePattern;
  settings.pageSize = 1 + data[0] / 8;
  settings.bodyLine = data[1] / 12;  // 0 … 21
  (void)mz::PatternToExpression(settings.pagePattern);
  (void)mz::EmptyHeadingRefusal(settings);

  const mz::PaginationResult result = mz::PaginateNovel(text, settings);
  if (result.outcome == mz::PaginationOutcome::Ok) {
    for (const mz::ContentsFinding& f : mz::CheckContents(text, result))
      if (f.item < 0 || f.item >= result.table.Count()) std::abort();
  }
  for (int i = 0; i < result.table.Count(); ++i) {
    const mz::PageLocation page =
        mz::LocatePageText(text, result.table, result.store, result.mode, i);
    if (page.slice.length > 0 && page.slice.offset + page.slice.length > text.size()) std::abort();
  }
  return 0;
}
