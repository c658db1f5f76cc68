/*
 * Fetches one address at a time and reports the outcome through finished. The reply's signals and
 * the deadline compete to call Finish, which abandons the request before it emits, so whichever
 * comes second has no effect. reply_ marks the current request, and the handlers ignore a reply
 * that is not it.
 */
#include "app/online/update_check.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace mz {

UpdateCheck::UpdateCheck(QObject* parent, int timeoutMs)
    : QObject(parent),
      network_(new QNetworkAccessManager(this)),
      deadline_(new QTimer(this)),
      timeoutMs_(timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs) {
  deadline_->setSingleShot(true);
  connect(deadline_, &QTimer::timeout, this, [this] { Finish(false); });
}

UpdateCheck::~UpdateCheck() { Abandon(); }

void UpdateCheck::Start(const QUrl& address) {
  Abandon();
  body_.clear();
  QNetworkRequest request(address);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  QNetworkReply* reply = network_->get(request);
  reply_ = reply;
  connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
    if (reply != reply_) return;
    body_ += reply->readAll();
    // Gives up during the download, without waiting for the end; exactly kMaxReplyBytes is still
    // accepted.
    if (body_.size() > kMaxReplyBytes) Finish(false);
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    if (reply != reply_) return;
    body_ += reply->readAll();
    Finish(reply->error() == QNetworkReply::NoError && body_.size() <= kMaxReplyBytes);
  });
  deadline_->start(timeoutMs_);
}

void UpdateCheck::Finish(bool keepBody) {
  Abandon();
  // The body is taken out and the state cleared before the signal, so a slot may call Start again
  // at once.
  const QByteArray body = keepBody ? body_ : QByteArray();
  body_.clear();
  emit finished(body);
}

void UpdateCheck::Abandon() {
  deadline_->stop();
  if (QNetworkReply* reply = reply_) {
    // Cleared and disconnected before abort(), which itself emits finished and would otherwise
    // lead back into Finish. deleteLater is needed because this can run inside one of the reply's
    // own signals.
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
  }
}

}  // namespace mz
