/*
 * Asks the user what to do after a pagination without headings and stores the suggested setting if
 * they agree. The return value tells the caller whether to paginate again, so it is true only
 * after a successful write.
 */
#include "app/pagination/pagination_prompts.h"

#include "app/shell/app_state.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/user_prompt.h"
#include "core/config/novel_config.h"
#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/pagination/detect_headings.h"
#include "core/pagination/paginate.h"

namespace mz {

bool PaginationPrompts::AnswerFailedPagination(const PaginationResult& result) {
  const Gbk prompt = FailedPaginationMessage(result);
  const std::vector<HeadingSuggestion> found = DetectHeadings(given_.novel.novelText);
  if (found.empty()) {
    if (given_.prompt.Ask(FromGbk(prompt), U(shell_texts::kTitleError), prompt::kInfoYesNo) ==
        prompt::kAnswerYes)
      given_.showPaginationSettings();  // shown while the novel goes on opening
    // False even after Yes: opening the settings page has stored nothing yet that a new pagination
    // could use.
    return false;
  }
  // The list is not empty here, and only its first entry is offered.
  const HeadingSuggestion& best = found.front();
  if (given_.prompt.Ask(FromGbk(SuggestionQuestion(prompt, best)), U(shell_texts::kTitleError),
                        prompt::kInfoYesNo) != prompt::kAnswerYes)
    return false;
  const Gbk& configPath = given_.novel.novelConfigPath;
  const FileResult stored = StoreHeadingSuggestion(NovelConfig(FsPath(configPath)), best);
  // After a failed write, paginating again would not have the suggestion to work with.
  if (!stored) {
    given_.prompt.Ask(U(shell_texts::kNovelConfigWriteFailed) + FromGbk(configPath) +
                          QStringLiteral("\r\n") + QString::fromStdString(FailureReason(stored)),
                      U(shell_texts::kTitleError), prompt::kError);
    return false;
  }
  return true;
}

}  // namespace mz
