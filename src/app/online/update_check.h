#pragma once
// The one HTTP GET of the online check: asynchronous, with a total deadline and a cap on the
// reply's size, so a slow or hostile server can neither freeze the window nor fill the memory.

#include <QByteArray>
#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace mz {

class UpdateCheck : public QObject {
  Q_OBJECT

 public:
  static constexpr int kDefaultTimeoutMs = 10000;        // the whole request, answer included
  static constexpr qint64 kMaxReplyBytes = 1024 * 1024;  // a longer reply counts as no reply

  // `timeoutMs` <= 0 gives kDefaultTimeoutMs.
  explicit UpdateCheck(QObject* parent, int timeoutMs = kDefaultTimeoutMs);
  ~UpdateCheck() override;

  // Starts the GET of `address`; a request still running is abandoned without `finished`.
  void Start(const QUrl& address);
  [[nodiscard]] bool running() const { return reply_ != nullptr; }

 signals:
  // Once per Start: the body of a successful reply (no network or HTTP error, at most
  // kMaxReplyBytes), or an empty body for a failure, a time-out or a reply that is too long.
  void finished(const QByteArray& body);

 private:
  void Finish(bool keepBody);
  void Abandon();

  QNetworkAccessManager* network_;
  QTimer* deadline_;
  QNetworkReply* reply_ = nullptr;  // the request running, owned until abandoned
  QByteArray body_;
  int timeoutMs_;
};

}  // namespace mz
