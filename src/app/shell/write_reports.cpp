/*
 * Turns failed file writes into error boxes and limits how many appear. Report and ReportOnce drop
 * successes and files of the quiet folder, ReportOnce also those in saidOnce_, and pass the rest
 * to Say. Say shows the box at once, or queues it in waiting_ while messages are held, until
 * Release shows the queue.
 */
#include "app/shell/write_reports.h"

#include <algorithm>

#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/user_prompt.h"

namespace mz {

QString WriteReports::FailureMessage(const FileResult& result) {
  return U(shell_texts::kSettingsWriteFailed) + QString::fromStdString(result.path) +
         QStringLiteral("\r\n") + QString::fromStdString(FailureReason(result));
}

bool WriteReports::Quiet(const FileResult& result) const {
  // The slash keeps similar names apart: with "/a/b" quiet, "/a/b/c.ini" is quiet and "/a/bc.ini"
  // is not.
  return !quietFolder_.empty() && result.path.starts_with(quietFolder_ + "/");
}

void WriteReports::Report(const FileResult& result) {
  if (result.ok || Quiet(result)) return;
  Say(result.path, FailureMessage(result));
}

void WriteReports::ReportOnce(const FileResult& result) {
  if (result.ok) {
    saidOnce_.erase(result.path);
    return;
  }
  // insert() reports false for a path already in the set. Quiet is tested first, so quiet files
  // are not recorded.
  if (Quiet(result) || !saidOnce_.insert(result.path).second) return;
  Say(result.path, FailureMessage(result));
}

void WriteReports::AnnounceUnwritable(const std::string& folder, const FileResult& why) {
  if (!quietFolder_.empty()) return;
  quietFolder_ = folder;
  // What waits about the folder's files is said by this message.
  std::erase_if(waiting_,
                [this](const Waiting& w) { return w.path.starts_with(quietFolder_ + "/"); });
  Say(folder, U(shell_texts::kSettingsNotSaved) + QString::fromStdString(FailureText(why)) +
                  U(shell_texts::kSettingsNotSavedEnd));
}

void WriteReports::Say(const std::string& path, const QString& text) {
  if (!holding_) {
    prompt_.Ask(text, U(shell_texts::kTitleError), prompt::kError);
    return;
  }
  const bool waits = std::any_of(waiting_.begin(), waiting_.end(),
                                 [&path](const Waiting& w) { return w.path == path; });
  if (waits) return;
  waiting_.push_back({path, text});
}

void WriteReports::Release() {
  holding_ = false;
  // The boxes are modal, and code run while one is open may hold and queue again, so the loop
  // walks a list of its own.
  std::vector<Waiting> waiting = std::move(waiting_);
  waiting_.clear();
  for (const Waiting& w : waiting) prompt_.Ask(w.text, U(shell_texts::kTitleError), prompt::kError);
}

}  // namespace mz
