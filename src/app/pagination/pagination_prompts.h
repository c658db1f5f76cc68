#pragma once
// PaginationPrompts: the question when the pagination of a novel finds no heading. It offers the
// headings found in the novel itself when there are any (Yes stores them in the novel's
// NovelConfig, and the novel is to be paginated again), else the pagination page of the settings
// window. A pattern stopped by its limit is said to be so first.
//
// Owns nothing. Given: the prompts port, the open novel (read: its text and NovelConfig path) and
// the way to the settings window's pagination page, shown without waiting for it.

#include <functional>

namespace mz {

class UserPrompt;
struct LoadedNovel;
struct PaginationResult;

class PaginationPrompts {
 public:
  struct Given {
    UserPrompt& prompt;
    const LoadedNovel& novel;
    std::function<void()> showPaginationSettings;
  };

  explicit PaginationPrompts(Given given) : given_(std::move(given)) {}

  // The question for the outcome of `result` (FailedPaginationMessage); true when a suggestion
  // found in the novel was stored and the novel is to be paginated again. A failed write says so
  // ("小说配置文件写入失败：" and the path).
  bool AnswerFailedPagination(const PaginationResult& result);

 private:
  Given given_;
};

}  // namespace mz
