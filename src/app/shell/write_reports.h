#pragma once
// WriteReports: how the reader window tells the user that a settings file could not be written.
// Every failed write of a settings file, the program configuration, a novel's settings, a
// template's View.ini, the style files and the filter list, is said as
//   "设置写入失败：" + the file's path + "\r\n" + the reason in Chinese (FailureReason)
// with the error icon (flags 16) and the title "错误"; a success says nothing.
//
// Writes the user asked for are said every time (Report). Writes that follow from something else,
// such as the reading position kept at every page or the layout saved with the style, are said
// once per file, until a write of that file succeeds again (ReportOnce), so that turning pages on
// a full disk does not bring a message per page. A folder where settings cannot be saved at all
// (the home folder that cannot be written) is said once (AnnounceUnwritable), and failures of its
// files are not said again.
//
// While held (start-up, before the window shows), messages wait and are shown by Release, each
// file once, in the order they came.

#include <QString>
#include <set>
#include <string>
#include <vector>

#include "core/files/file_io.h"

namespace mz {

class UserPrompt;

class WriteReports {
 public:
  explicit WriteReports(UserPrompt& prompt) : prompt_(prompt) {}

  // Says `result` when it failed.
  void Report(const FileResult& result);
  // Says `result` when it failed and the failure of its file has not been said since the last
  // success; a success makes the next failure of the file said again.
  void ReportOnce(const FileResult& result);
  // Settings cannot be saved in `folder` (a file-system path) because of `why`:
  //   "设置无法保存：" + FailureText(why) + "\r\n本次对设置的改动不会保留。"
  // said once; failures of files below `folder` are not said afterwards.
  void AnnounceUnwritable(const std::string& folder, const FileResult& why);
  [[nodiscard]] bool unwritableAnnounced() const { return !quietFolder_.empty(); }

  // Messages wait from Hold to Release.
  void Hold() { holding_ = true; }
  void Release();

  // The text of a failed write as Report says it (for windows that say it themselves).
  [[nodiscard]] static QString FailureMessage(const FileResult& result);

 private:
  [[nodiscard]] bool Quiet(const FileResult& result) const;
  void Say(const std::string& path, const QString& text);

  UserPrompt& prompt_;
  std::set<std::string> saidOnce_;  // files whose failure ReportOnce has said
  std::string quietFolder_;
  bool holding_ = false;
  struct Waiting {
    std::string path;
    QString text;
  };
  std::vector<Waiting> waiting_;
};

}  // namespace mz
