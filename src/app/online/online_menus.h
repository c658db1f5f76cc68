#pragma once
// OnlineMenus: the online check with its notice strip, the help links and the look-ups of the
// selection on web services.
//
// Owns: the check (UpdateCheck, asked once a second after start-up by the timer `时钟_读新版本`),
// the notice's line in the strip (NoticeTicker `互联网浏览器_滚动公告`) and the actions "帮助主题",
// "获取新版本" (hidden until the product site offers a newer version) and "问题建议提交" (Help
// menu) and "百度“搜索”选中内容", "百度“翻译”选中内容", "百度“百科”选中内容" (context menu, acting
// on the selection). Given: the notice strip `外形框_滚动广告`, the start mode (in the diagnostic
// mode the address box stands where the strip would, and no notice shows), the status bar (part 3
// shows the version), the reading view (the selection, the feedback page), the program
// configuration (the look-up services' addresses), the prompts port, and the check's deadline.

#include <QByteArray>
#include <QObject>

class QAction;
class QTimer;
class QWidget;

namespace mz {

class NoticeTicker;
class PageView;
class ProgramConfig;
class StatusBar;
class UpdateCheck;
class UserPrompt;
enum class LookupService;

class OnlineMenus : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    QAction* helpTopics;      // "帮助主题"
    QAction* newVersion;      // "获取新版本"
    QAction* feedback;        // "问题建议提交"
    QAction* searchBaidu;     // "百度“搜索”选中内容"
    QAction* translateBaidu;  // "百度“翻译”选中内容"
    QAction* baike;           // "百度“百科”选中内容"
  };
  struct Given {
    QWidget& noticeStrip;
    const bool& debugMode;
    StatusBar& status;
    PageView& view;
    const ProgramConfig& config;
    UserPrompt& prompt;
    int timeoutMs = 0;  // the request's deadline in ms; 0: UpdateCheck::kDefaultTimeoutMs
  };

  OnlineMenus(const Given& given, QObject* parent);
  [[nodiscard]] const Actions& actions() const { return actions_; }

  // The notice strip's line empty (start-up).
  void ClearNotice();
  // The online check a second from now (start-up).
  void CheckOnlineSoon();
  // The tick of `时钟_读新版本`: stops the timer and asks the product site once for its version
  // and notice; the answer arrives later and goes through ApplyServerReply.
  void CheckOnline();
  // Shows what a reply body of "/data.asp" says: part 3 of the status bar, the item "获取新版本"
  // and the notice strip. A failed or garbled reply changes nothing.
  void ApplyServerReply(const QByteArray& body);
  void OpenHomePage();  // "获取新版本", "帮助主题": the product site in the web browser
  // "问题建议提交": the feedback page in the reading view (a short page in Chinese when it cannot
  // be loaded).
  void OpenFeedbackPage();
  // The context menu's look-ups of the selection on a web service, in the web browser;
  // "该功能使用前请先选中待操作内容！" without a selection.
  void LookUpSelection(LookupService service);

 private:
  Given given_;
  Actions actions_{};
  UpdateCheck* check_;
  QTimer* timer_;  // 时钟_读新版本
  NoticeTicker* ticker_;
};

}  // namespace mz
