// The online check with the notice strip, the look-ups of the selection and the help links.

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "app/display/reading_view.h"
#include "app/online/update_check.h"
#include "app/reader/main_window.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/site.h"
#include "app/shell/window_parts.h"
#include "core/online/lookup.h"
#include "core/online/online_texts.h"
#include "core/online/server_reply.h"

namespace mz {

void MainWindow::SetUpOnlineServices() {
  updateCheck_ = new UpdateCheck(this, options_.onlineTimeoutMs);
  updateCheck_->setObjectName(QStringLiteral("UpdateCheck"));
  connect(updateCheck_, &UpdateCheck::finished, this, &MainWindow::ApplyServerReply);
  // The notice page relies on the body margins of the browser it was made for (15 pixels above
  // and below, 10 at the sides): with them its line sits inside the strip's window onto the view.
  // The strip shows no scroll bar.
  QWebEngineScript margins;
  margins.setName(QStringLiteral("notice-margins"));
  margins.setInjectionPoint(QWebEngineScript::DocumentReady);
  margins.setWorldId(QWebEngineScript::ApplicationWorld);
  margins.setSourceCode(
      QStringLiteral("document.body.style.margin='15px 10px';"
                     "document.documentElement.style.overflow='hidden';"));
  noticeView_->page()->scripts().insert(margins);
  const auto helpEntry = [this](const char* caption) {
    return menus_.help->findChild<QAction*>(U(caption), Qt::FindDirectChildrenOnly);
  };
  connect(helpEntry("帮助主题"), &QAction::triggered, this, &MainWindow::OpenHomePage);
  connect(menus_.getNewVersion, &QAction::triggered, this, &MainWindow::OpenHomePage);
  connect(helpEntry("问题建议提交"), &QAction::triggered, this, &MainWindow::OpenFeedbackPage);
  connect(helpEntry("在桌面创建快捷方式"), &QAction::triggered, this,
          &MainWindow::CreateDesktopShortcut);
  connect(menus_.openVerb, &QAction::triggered, this, &MainWindow::ToggleExplorerVerb);
  connect(menus_.searchBaidu, &QAction::triggered, this,
          [this] { LookUpSelection(LookupService::Search); });
  connect(menus_.translateBaidu, &QAction::triggered, this,
          [this] { LookUpSelection(LookupService::Translate); });
  connect(menus_.baike, &QAction::triggered, this,
          [this] { LookUpSelection(LookupService::Baike); });
}

void MainWindow::CheckOnline() {
  // Once per program start.
  updateTimer_->stop();
  updateCheck_->Start(QUrl(ProductSiteBase() + QString::fromUtf8(online_texts::kReplyPath)));
}

void MainWindow::ApplyServerReply(const QByteArray& body) {
  const ServerReply reply = ParseServerReply(std::string_view(body.constData(), body.size()));
  if (reply.version) {
    status_->SetPartText(3, FromGbk(VersionStatusText(*reply.version)));
    menus_.getNewVersion->setVisible(OffersNewVersion(*reply.version));
  }
  if (reply.notice) {
    noticeStrip_->show();
    noticeView_->setHtml(FromGbk(NoticePage(*reply.notice)));
  }
}

void MainWindow::OpenHomePage() {
  (void)OpenExternal(ProductSiteBase() + QString::fromUtf8(online_texts::kHomePath));
}

void MainWindow::OpenFeedbackPage() {
  view_->Navigate(QUrl(ProductSiteBase() + QString::fromUtf8(online_texts::kFeedbackPath)));
}

void MainWindow::LookUpSelection(LookupService service) {
  const Gbk selection = GetSelectionText();
  if (selection.empty()) {
    prompt_->Ask(U(shell_texts::kSelectFirst), U(shell_texts::kTitleHint), prompt::kInfo);
    return;
  }
  // The address is ASCII apart from the base, which the settings may give in any script.
  const Gbk address = LookupAddress(LookupBase(config_, service), service, selection);
  (void)OpenExternal(FromGbk(address));
}

}  // namespace mz
