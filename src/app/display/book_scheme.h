#pragma once
// The "mzbook" URL scheme: the reading view's pages, style sheet and script served from the
// template folder of the home folder. mzbook://local/模板/默认/View.htm is the file
// <home>/模板/默认/View.htm; a query or fragment of the address does not change the file served.
//
// A first path segment "~N" (N decimal, the style generation) names the same file as the address
// without it: mzbook://local/~3/模板/默认/View.htm is <home>/模板/默认/View.htm. A skeleton
// loaded under a new generation names its "../css.css" and "../AutoScroll.js" by addresses no
// cache of the web engine has seen, so rewritten style files are always read afresh.
//
// Only files of the template folder "模板" are served (the skeletons, their pictures, the style
// files), and besides them the one background picture the style names by a full path, at its own
// path (mzbook://local/home/u/my%20pictures/a.png), and only when it is a picture file. A file is
// served only when it is a regular file that is no link and lies, its folders' links resolved,
// inside the real template folder: a template folder that is a link out of it (模板/x -> /etc)
// serves nothing. The picture may be reached through links (the user chose it). Files are read
// on a thread of the handler's own and answered when read, so that a large picture or a slow disk
// never holds the window up, and a pipe or device is never opened.
//
// Built-in files stand in for files that cannot be read: the built-in skeleton of "默认" (a home
// folder that takes no files still shows pages), and whatever SetBuiltInFile gives (the style
// files as generated).
//
// Templates come from downloads, so the reader's pages are hostile too. What such a page may
// reach is held by these locks, each covering what another may miss:
// - a page asks the handler only for files of the template folder of the page the program loaded
//   last, for the style files and for the style's picture (the program's own loads may name any
//   file of the template folder); a file reached through a link out of that folder is never
//   served;
// - every page the handler serves carries a content security policy that lets it load only
//   mzbook addresses (and inline data) and connect nowhere: no fetch, XHR, WebSocket,
//   EventSource, beacon or worker, no form posts or frames elsewhere, no file: address;
// - BookRequestGuard, on the view's profile, refuses every request of a reader's page (a
//   subresource, a frame, a prefetch, a ping, a WebSocket) that is not for an mzbook address,
//   which also holds where the policy has no say;
// - WebRTC, which neither of the two sees, has no UDP (PrepareReaderWebEngine) and no page has a
//   peer connection (NoPeerConnectionsScript).
// Moves of the whole view are ReadingPage::MayNavigate's.

#include <QHash>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <QWebEngineScript>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>

namespace mz {

inline constexpr char kBookScheme[] = "mzbook";

// Registers the scheme with the web engine. REQUIRES: called once, before the QApplication is
// created.
void RegisterBookScheme();

// The web engine as the reader's pages need it, before the QApplication is created: the scheme
// registered (RegisterBookScheme), and WebRTC's UDP taken away. The content security policy has no
// say over RTCPeerConnection, and its traffic passes no request interceptor, so a page could
// reach any server through STUN (UDP) and TURN (UDP or TCP). The Chromium flag
//   --force-webrtc-ip-handling-policy=disable_non_proxied_udp
// appended to QTWEBENGINE_CHROMIUM_FLAGS leaves WebRTC UDP only through a proxy, and the reader
// sets none; its TCP ways stay, and NoPeerConnectionsScript closes them.
// REQUIRES: called once, before the QApplication is created.
void PrepareReaderWebEngine();

// The script that takes WebRTC's constructors (RTCPeerConnection and its prefixed name) from every
// document of the reader's view, frames included, before the document's own scripts run, and
// from the window of every frame a page makes, before the page can reach it (a frame's first,
// blank document gets no script of the profile): no page can open a peer connection, whose TCP
// ways (TURN over TCP, TCP candidates) the flag above leaves open. For the view's profile.
[[nodiscard]] QWebEngineScript NoPeerConnectionsScript();

// The address of `relativePath` (UTF-8, "/"-separated, relative to the home folder), e.g.
// BookUrl("模板/默认/View.htm"); with a `styleGeneration` above 0 under "~N/".
[[nodiscard]] QUrl BookUrl(const QString& relativePath, int styleGeneration = 0);

// The content type a file is served with: GBK text for .htm/.html/.css/.js, the picture types by
// their extension, else application/octet-stream.
[[nodiscard]] QByteArray BookContentType(const QString& fileName);

// Whether a request for an mzbook address that `initiator` (the origin of the page that asked,
// empty for the program's own loads) started may be one of the reader's own: started by the
// program or by an mzbook page (whose origin is opaque, "null"). A page of any other origin is
// refused every mzbook address; the scheme being local keeps opaque pages from the web out.
[[nodiscard]] bool IsOwnRequest(const QUrl& initiator);

// The content security policy of the reader's pages, as the <meta> element that opens every page
// the handler serves.
[[nodiscard]] QByteArray BookPagePolicy();

// `page` (the bytes of an HTML file) with BookPagePolicy() put before its content: after a
// leading byte-order mark, white space and <!DOCTYPE ...>, so that neither the encoding nor the
// document mode changes.
[[nodiscard]] QByteArray WithBookPagePolicy(const QByteArray& page);

// Refuses every request made for a page whose top document is an mzbook page, or made by such a
// page, unless it is for an mzbook address (or for data: and blob: contents, which reach nothing).
class BookRequestGuard : public QWebEngineUrlRequestInterceptor {
  Q_OBJECT

 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;
  // Whether a request for `target`, made for the page at `firstParty` by `initiator`, may go.
  [[nodiscard]] static bool MayRequest(const QUrl& firstParty, const QUrl& initiator,
                                       const QUrl& target);
};

// Serves mzbook://local/... from the template folder of `homeFolder` (a file-system path), and
// the background picture. A path that leaves the template folder (lexically, or by a link) or
// names no readable regular file fails with "not found", as does a page's request outside its
// template folder, the style files and the picture; a request that is not the reader's own
// (IsOwnRequest) fails with "denied".
class BookSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT

 public:
  BookSchemeHandler(QString homeFolder, QObject* parent);
  ~BookSchemeHandler() override;
  void requestStarted(QWebEngineUrlRequestJob* job) override;
  // The background picture of the style (a file-system path). Only a full path with a picture's
  // extension (.gif, .jpg, .jpeg, .png, .bmp) is served; anything else, or "", serves none.
  void SetBackgroundPicture(const QString& path);
  // `bytes` stand for the file at `relativePath` (below the home folder, "模板/css.css") when it
  // cannot be read.
  void SetBuiltInFile(const QString& relativePath, const QByteArray& bytes);

  // The largest file served, in bytes.
  static constexpr qint64 kMaxServedBytes = qint64{256} << 20;

 private:
  struct Served {
    QString path;          // the file-system path; "" when nothing may be served
    QString inside;        // the path below the home folder ("模板/默认/View.htm")
    QString within;        // the folder whose real folder the file's real path must lie in
    bool picture = false;  // the style's picture, which may be reached through links
  };
  // The file `requested` (the decoded address path, without the style generation) names, or none
  // when it may not be served to this request.
  [[nodiscard]] Served FileFor(const QString& requested, bool byProgram);

  QString home_;
  QString picture_;
  // The template folder ("模板/默认", below home) of the page the program loaded last; "" when
  // that page was in no template folder.
  QString templateFolder_;
  QHash<QString, QByteArray> builtIn_;
  QThreadPool reads_;  // last: it ends (waiting for its reads) before the rest goes
};

}  // namespace mz
