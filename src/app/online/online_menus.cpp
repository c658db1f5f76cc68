/*
 * Connects the menu items and the start-up check with the product site, the web browser and the
 * reading view. A timer tick starts UpdateCheck, whose finished signal carries the body to
 * ApplyServerReply, and that spreads its parts over the status bar, the version item and the
 * notice strip. The three look-up actions share LookUpSelection and differ only in the service
 * they pass.
 */
#include "app/online/online_menus.h"

#include <QAction>
#include <QTimer>

#include "app/display/page_view.h"
#include "app/online/notice_ticker.h"
#include "app/online/update_check.h"
#include "app/shell/actions.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/site.h"
#include "app/shell/user_prompt.h"
#include "app/shell/window_parts.h"
#include "core/config/program_config.h"
#include "core/online/lookup.h"
#include "core/online/online_texts.h"
#include "core/online/server_reply.h"

namespace mz {

// given_ copies the struct, but nearly all its members are references, so the strip, the view and
// the others must outlive this object. debugMode is a reference too: its value counts when a reply
// arrives, not when the menus are made.
OnlineMenus::OnlineMenus(const Given& given, QObject* parent) : QObject(parent), given_(given) {
  check_ = new UpdateCheck(this, given_.timeoutMs);
  check_->setObjectName(QStringLiteral("UpdateCheck"));
  connect(check_, &UpdateCheck::finished, this, &OnlineMenus::ApplyServerReply);
  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("时钟_读新版本"));
  connect(timer_, &QTimer::timeout, this, &OnlineMenus::CheckOnline);

  ticker_ = new NoticeTicker(&given_.noticeStrip);

  actions_.helpTopics = MakeAction(this, "帮助主题");
  connect(actions_.helpTopics, &QAction::triggered, this, &OnlineMenus::OpenHomePage);
  actions_.newVersion = MakeAction(this, "获取新版本");
  actions_.newVersion->setVisible(false);
  connect(actions_.newVersion, &QAction::triggered, this, &OnlineMenus::OpenHomePage);
  actions_.feedback = MakeAction(this, "问题建议提交");
  connect(actions_.feedback, &QAction::triggered, this, &OnlineMenus::OpenFeedbackPage);
  actions_.searchBaidu = MakeAction(this, "百度“搜索”选中内容");
  connect(actions_.searchBaidu, &QAction::triggered, this,
          [this] { LookUpSelection(LookupService::Search); });
  actions_.translateBaidu = MakeAction(this, "百度“翻译”选中内容");
  connect(actions_.translateBaidu, &QAction::triggered, this,
          [this] { LookUpSelection(LookupService::Translate); });
  actions_.baike = MakeAction(this, "百度“百科”选中内容");
  connect(actions_.baike, &QAction::triggered, this,
          [this] { LookUpSelection(LookupService::Baike); });
}

// An empty text also stops the ticker's timer; whether the strip itself shows is left alone.
void OnlineMenus::ClearNotice() { ticker_->SetText(QString()); }

// The timer is a repeating one and relies on CheckOnline to stop it. A second call within the
// second starts the wait again.
void OnlineMenus::CheckOnlineSoon() { timer_->start(1000); }

void OnlineMenus::CheckOnline() {
  // Once per program start.
  timer_->stop();
  check_->Start(QUrl(ProductSiteBase() + QString::fromUtf8(online_texts::kReplyPath)));
}

void OnlineMenus::ApplyServerReply(const QByteArray& body) {
  // UpdateCheck reports a failure as an empty body, which takes this same path. Version and notice
  // are tested separately, so a reply with just one of them still has its effect.
  const ServerReply reply = ParseServerReply(std::string_view(body.constData(), body.size()));
  if (reply.version) {
    given_.status.SetPartText(3, FromGbk(VersionStatusText(*reply.version)));
    // Set both ways: a later reply whose version is no offer hides the item again.
    actions_.newVersion->setVisible(OffersNewVersion(*reply.version));
  }
  // In the diagnostic mode the address box takes the strip's place.
  if (reply.notice && !given_.debugMode) {
    // The text goes in before the strip is shown. While hidden the ticker only stores it and
    // places it at the right edge; its showEvent then starts the scrolling.
    ticker_->SetText(FromGbk(NoticeLine(*reply.notice)));
    given_.noticeStrip.show();
  }
}

void OnlineMenus::OpenHomePage() {
  (void)OpenExternal(ProductSiteBase() + QString::fromUtf8(online_texts::kHomePath));
}

void OnlineMenus::OpenFeedbackPage() {
  // Offline, a short page says in Chinese that it cannot be loaded.
  given_.view.ShowSitePage(QUrl(ProductSiteBase() + QString::fromUtf8(online_texts::kFeedbackPath)),
                           actions_.feedback->text());
}

void OnlineMenus::LookUpSelection(LookupService service) {
  const Gbk selection = given_.view.SelectionText();
  // Without a selection there is nothing to look up: the hint is shown and no browser is opened.
  if (selection.empty()) {
    given_.prompt.Ask(U(shell_texts::kSelectFirst), U(shell_texts::kTitleHint), prompt::kInfo);
    return;
  }
  // The address is ASCII apart from the base, which the settings may give in any script.
  const Gbk address = LookupAddress(LookupBase(given_.config, service), service, selection);
  (void)OpenExternal(FromGbk(address));
}

}  // namespace mz
