// The main window's question when pagination finds no heading: it offers the headings found in
// the novel, when there are any.

#include "app/shell/main_window.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "core/config/novel_config.h"
#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/pagination/detect_headings.h"
#include "core/pagination/paginate.h"

namespace mz {

bool MainWindow::AnswerFailedPagination(PaginationOutcome outcome) {
  const Gbk prompt = OutcomeMessage(outcome);
  const std::vector<HeadingSuggestion> found = DetectHeadings(state_.novelText);
  if (found.empty()) {
    if (prompt_->Ask(FromGbk(prompt), U(shell_texts::kTitleError), prompt::kInfoYesNo) ==
        prompt::kAnswerYes)
      OpenSettingsWindow(1, false);  // shown while the novel goes on opening
    return false;
  }
  const HeadingSuggestion& best = found.front();
  if (prompt_->Ask(FromGbk(SuggestionQuestion(prompt, best)), U(shell_texts::kTitleError),
                   prompt::kInfoYesNo) != prompt::kAnswerYes)
    return false;
  const FileResult stored =
      StoreHeadingSuggestion(NovelConfig(FsPath(state_.novelConfigPath)), best);
  if (!stored) {
    prompt_->Ask(U(shell_texts::kNovelConfigWriteFailed) + FromGbk(state_.novelConfigPath) +
                     QStringLiteral("\r\n") + QString::fromStdString(FailureReason(stored)),
                 U(shell_texts::kTitleError), prompt::kError);
    return false;
  }
  return true;
}

}  // namespace mz
