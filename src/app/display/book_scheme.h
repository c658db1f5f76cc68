#pragma once
// The "mzbook" URL scheme: the reading view's pages, style sheet and script served from the home
// folder. mzbook://local/模板/默认/View.htm is the file <home>/模板/默认/View.htm; a query or
// fragment of the address does not change the file served.
//
// A first path segment "~N" (N decimal, the style generation) names the same file as the address
// without it: mzbook://local/~3/模板/默认/View.htm is <home>/模板/默认/View.htm. A skeleton
// loaded under a new generation names its "../css.css" and "../AutoScroll.js" by addresses no
// cache of the web engine has seen, so rewritten style files are always read afresh.
//
// Besides the home folder, the one background picture the style names by a full path is served
// at its own path (mzbook://local/home/u/my%20pictures/a.png), and only when it is a picture
// file.

#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace mz {

inline constexpr char kBookScheme[] = "mzbook";

// Registers the scheme with the web engine. REQUIRES: called once, before the QApplication is
// created.
void RegisterBookScheme();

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

// Serves mzbook://local/... from `homeFolder` (a file-system path), and the background picture.
// A path that leaves the home folder or names no readable file fails with "not found"; a request
// that is not the reader's own (IsOwnRequest) fails with "denied".
class BookSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT

 public:
  BookSchemeHandler(QString homeFolder, QObject* parent);
  void requestStarted(QWebEngineUrlRequestJob* job) override;
  // The background picture of the style (a file-system path). Only a full path with a picture's
  // extension (.gif, .jpg, .jpeg, .png, .bmp) is served; anything else, or "", serves none.
  void SetBackgroundPicture(const QString& path);

 private:
  QString home_;
  QString picture_;
};

}  // namespace mz
