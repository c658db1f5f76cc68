#pragma once
// The "mzbook" URL scheme: the reading view's pages, style sheet and script served from the home
// folder. mzbook://local/模板/默认/View.htm is the file <home>/模板/默认/View.htm; a query or
// fragment of the address does not change the file served.

#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

namespace mz {

inline constexpr char kBookScheme[] = "mzbook";

// Registers the scheme with the web engine. REQUIRES: called once, before the QApplication is
// created.
void RegisterBookScheme();

// The address of `relativePath` (UTF-8, "/"-separated, relative to the home folder), e.g.
// BookUrl("模板/默认/View.htm").
[[nodiscard]] QUrl BookUrl(const QString& relativePath);

// The content type a file is served with: GBK text for .htm/.html/.css/.js, the picture types by
// their extension, else application/octet-stream.
[[nodiscard]] QByteArray BookContentType(const QString& fileName);

// Serves mzbook://local/... from `homeFolder` (a file-system path). A path that leaves the home
// folder or names no readable file fails with "not found".
class BookSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT

 public:
  BookSchemeHandler(QString homeFolder, QObject* parent);
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  QString home_;
};

}  // namespace mz
