// The reading view: GBK skeletons through the mzbook scheme and page writes by generation.

#include <QApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include "app/display/book_scheme.h"
#include "app/display/reading_view.h"
#include "gui_test_support.h"

namespace mz {

class ReadingViewTest : public QObject {
  Q_OBJECT

 private slots:
  void WritesGbkPageAfterLoad();
  void NewerDisplayWins();
  void APageFollowsASiteThatDoesNotAnswerYet();
  void PreloadedSkeletonTakesThePageInOneLoad();
  void RefusesPathsOutsideHome();
  void ServesOnlyTheStylesPictureOutsideHome();
  void NavigationRule();
  void PagesReachOnlyTheirTemplateFolder();
  void RequestRuleAndPagePolicy();
};

namespace {
// A skeleton in GBK: "标题" and "内容" as placeholders.
const QByteArray kSkeleton =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\" />"
    "</head><body><span id=\"BookName\">\xB1\xEA\xCC\xE2</span>"
    "<span id=\"BookContent\">\xC4\xDA\xC8\xDD</span></body></html>";
}  // namespace

void ReadingViewTest::WritesGbkPageAfterLoad() {
  test::TempHome home;
  home.WriteFile(QStringLiteral("模板/默认/View.htm"), kSkeleton);
  ReadingView view(home.path(), nullptr);
  view.resize(400, 300);
  view.show();
  QSignalSpy written(&view, &ReadingView::pageWritten);
  const int generation = view.ShowPage(BookUrl(QStringLiteral("模板/默认/View.htm")),
                                       QStringLiteral("第一章"), QStringLiteral("正文&lt;b&gt;"));
  QTRY_COMPARE_WITH_TIMEOUT(view.writtenGeneration(), generation, 20000);
  QCOMPARE(test::ElementText(&view, QStringLiteral("BookName")), QStringLiteral("第一章"));
  QCOMPARE(test::ElementText(&view, QStringLiteral("BookContent")), QStringLiteral("正文<b>"));

  // The placeholders of the skeleton itself decode as GBK.
  view.Navigate(BookUrl(QStringLiteral("模板/默认/View.htm")));
  QTRY_COMPARE_WITH_TIMEOUT(test::ElementText(&view, QStringLiteral("BookName")),
                            QStringLiteral("标题"), 20000);
}

void ReadingViewTest::NewerDisplayWins() {
  test::TempHome home;
  home.WriteFile(QStringLiteral("模板/默认/View.htm"), kSkeleton);
  ReadingView view(home.path(), nullptr);
  view.show();
  const QUrl skeleton = BookUrl(QStringLiteral("模板/默认/View.htm"));
  view.ShowPage(skeleton, QStringLiteral("旧"), QStringLiteral("旧页"));
  const int newer = view.ShowPage(skeleton, QStringLiteral("新"), QStringLiteral("新页"));
  QTRY_COMPARE_WITH_TIMEOUT(view.writtenGeneration(), newer, 20000);
  QCOMPARE(test::ElementText(&view, QStringLiteral("BookContent")), QStringLiteral("新页"));
}

// The welcome page comes from a site that cannot be reached (offline) or has not answered yet
// when the first page of a novel is shown: the page is written all the same, whenever the site's
// failure comes (tried at several points of that load).
void ReadingViewTest::APageFollowsASiteThatDoesNotAnswerYet() {
  test::TempHome home;
  home.WriteFile(QStringLiteral("模板/默认/View.htm"), kSkeleton);
  QTcpServer closed;  // a port nothing listens on: the connection is refused
  QVERIFY(closed.listen(QHostAddress::LocalHost));
  const QUrl site(QStringLiteral("http://127.0.0.1:%1/welcome.htm").arg(closed.serverPort()));
  closed.close();
  ReadingView view(home.path(), nullptr);
  view.show();
  for (int delayMs = 0; delayMs <= 40; delayMs += 2) {
    view.NavigateWithFallback(
        site, [] { return QStringLiteral("<p id=x>fallback</p>"); },
        QUrl(QStringLiteral("about:blank")));
    QTest::qWait(delayMs);
    const int shown = view.ShowPage(BookUrl(QStringLiteral("模板/默认/View.htm")),
                                    QStringLiteral("第一章"), QStringLiteral("甲"));
    QTRY_COMPARE_WITH_TIMEOUT(view.writtenGeneration(), shown, 10000);
    QCOMPARE(test::ElementText(&view, QStringLiteral("BookContent")), QStringLiteral("甲"));
  }
}

void ReadingViewTest::PreloadedSkeletonTakesThePageInOneLoad() {
  test::TempHome home;
  home.WriteFile(QStringLiteral("模板/默认/View.htm"), kSkeleton);
  ReadingView view(home.path(), nullptr);
  view.show();
  const QUrl skeleton = BookUrl(QStringLiteral("模板/默认/View.htm"));
  QSignalSpy complete(&view, &ReadingView::documentComplete);

  // The page comes while the preload is loading, and after it has loaded: one load each time.
  for (const bool waitForLoad : {false, true}) {
    complete.clear();
    const int preload = view.Preload(skeleton);
    QVERIFY(view.preloadUnused());
    if (waitForLoad) QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 1, 20000);
    const int shown = view.ShowPage(skeleton, QStringLiteral("第一章"), QStringLiteral("甲"));
    QCOMPARE(shown, preload);
    QVERIFY(!view.preloadUnused());
    QTRY_COMPARE_WITH_TIMEOUT(view.writtenGeneration(), shown, 20000);
    QCOMPARE(test::ElementText(&view, QStringLiteral("BookContent")), QStringLiteral("甲"));
    QCOMPARE(complete.count(), 1);
  }

  // The next page loads the skeleton afresh, and so does a page after another load.
  complete.clear();
  const int next = view.ShowPage(skeleton, QStringLiteral("第二章"), QStringLiteral("乙"));
  QVERIFY(next > view.writtenGeneration());
  QTRY_COMPARE_WITH_TIMEOUT(view.writtenGeneration(), next, 20000);
  QCOMPARE(complete.count(), 1);
  view.Preload(skeleton);
  view.Navigate(BookUrl(QStringLiteral("模板/默认/View.htm?Goto=List")));
  QVERIFY(!view.preloadUnused());
  const int after = view.ShowPage(skeleton, QStringLiteral("第三章"), QStringLiteral("丙"));
  QTRY_COMPARE_WITH_TIMEOUT(view.writtenGeneration(), after, 20000);
  QCOMPARE(test::ElementText(&view, QStringLiteral("BookContent")), QStringLiteral("丙"));
}

// Only the template folder of the home folder is served: neither what lies beside the home
// folder nor the home folder's other files (its settings).
void ReadingViewTest::RefusesPathsOutsideHome() {
  test::TempHome root;
  root.WriteFile(QStringLiteral("secret.htm"), "<p id=x>secret</p>");
  root.WriteFile(QStringLiteral("home/settings.htm"), "<p id=x>settings</p>");
  root.WriteFile(QStringLiteral("home/模板/inside.htm"), "<p id=x>in</p>");
  ReadingView view(root.path() + QStringLiteral("/home"), nullptr);
  for (const QString& address :
       {QStringLiteral("mzbook://local/%2e%2e/secret.htm"),
        QStringLiteral("mzbook://local/settings.htm"),
        QStringLiteral("mzbook://local/%E6%A8%A1%E6%9D%BF/../settings.htm")}) {
    QSignalSpy failed(&view, &ReadingView::loadFailed);
    QSignalSpy complete(&view, &ReadingView::documentComplete);
    view.Navigate(QUrl(address));
    QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty() || !complete.isEmpty(), 20000);
    QVERIFY2(test::ElementText(&view, QStringLiteral("x")).isEmpty(), qPrintable(address));
  }
  view.Navigate(BookUrl(QStringLiteral("模板/inside.htm")));
  QTRY_COMPARE_WITH_TIMEOUT(test::ElementText(&view, QStringLiteral("x")), QStringLiteral("in"),
                            20000);
}

void ReadingViewTest::ServesOnlyTheStylesPictureOutsideHome() {
  test::TempHome root;
  for (const char* name : {"pics/a b.png", "pics/other.png", "pics/notes.htm"})
    root.WriteFile(QString::fromUtf8(name), "<p id=x>file</p>");
  ReadingView view(root.path() + QStringLiteral("/home"), nullptr);
  // Whether the view is served `path` (a full file-system path) at its own address.
  const auto served = [&view](const QString& path) {
    QSignalSpy failed(&view, &ReadingView::loadFailed);
    QSignalSpy complete(&view, &ReadingView::documentComplete);
    QUrl url(QStringLiteral("mzbook://local"));
    url.setPath(path);
    view.Navigate(url);
    if (!QTest::qWaitFor([&] { return !failed.isEmpty() || !complete.isEmpty(); }, 20000))
      return false;
    return !complete.isEmpty();
  };
  const QString picture = root.path() + QStringLiteral("/pics/a b.png");
  QVERIFY(!served(picture));
  view.StyleChanged(picture);
  QVERIFY(served(picture));
  QVERIFY(served(root.path() + QStringLiteral("/pics/./a b.png")));
  QVERIFY(!served(root.path() + QStringLiteral("/pics/other.png")));
  // A style picture that is no picture file is never served.
  view.StyleChanged(root.path() + QStringLiteral("/pics/notes.htm"));
  QVERIFY(!served(root.path() + QStringLiteral("/pics/notes.htm")));
  QVERIFY(!served(picture));
  // A new style generation names the same home-folder files under "~N/".
  QCOMPARE(view.styleGeneration(), 2);
  root.WriteFile(QStringLiteral("home/模板/a.htm"), "<p id=x>in</p>");
  view.Navigate(BookUrl(QStringLiteral("模板/a.htm"), view.styleGeneration()));
  QTRY_COMPARE_WITH_TIMEOUT(test::ElementText(&view, QStringLiteral("x")), QStringLiteral("in"),
                            20000);
}

// Where the view may go from where: the reader's pages only on the program's own loads or from
// its own pages; never to a local address by a redirect; a file (a dropped novel) from anywhere.
void ReadingViewTest::NavigationRule() {
  using Type = QWebEnginePage::NavigationType;
  const QUrl web(QStringLiteral("http://site.test/gbook.asp"));
  const QUrl skeleton = BookUrl(QStringLiteral("模板/默认/View.htm"));
  const QUrl query(QStringLiteral("mzbook://local/x/View.htm?Goto=List"));
  const QUrl novel = QUrl::fromLocalFile(QStringLiteral("/books/a.txt"));
  struct Case {
    const char* name;
    QUrl current;
    QUrl target;
    Type type;
    bool allowed;
  };
  const Case cases[] = {
      {"the program loads a skeleton over a web page", web, skeleton, Type::NavigationTypeTyped,
       true},
      {"the program loads a web page", skeleton, web, Type::NavigationTypeTyped, true},
      {"a link of the reader's page", skeleton, query, Type::NavigationTypeLinkClicked, true},
      {"a script of the reader's page", skeleton, query, Type::NavigationTypeOther, true},
      {"the first load", QUrl(), skeleton, Type::NavigationTypeTyped, true},
      {"a web page's link home", web, query, Type::NavigationTypeLinkClicked, false},
      {"a web page's form home", web, query, Type::NavigationTypeFormSubmitted, false},
      {"a web page's history home", web, skeleton, Type::NavigationTypeBackForward, false},
      {"a web page's script home", web, skeleton, Type::NavigationTypeOther, false},
      {"a server's redirect home", skeleton, query, Type::NavigationTypeRedirect, false},
      {"a server's redirect to a file", web, novel, Type::NavigationTypeRedirect, false},
      {"a redirect on the web", web, web, Type::NavigationTypeRedirect, true},
      {"a file dropped on a web page", web, novel, Type::NavigationTypeLinkClicked, true},
      {"a web page's own link", web, web, Type::NavigationTypeLinkClicked, true},
      {"the reader's page links to the web", skeleton, web, Type::NavigationTypeLinkClicked, false},
      {"the reader's page's script to the web", skeleton, web, Type::NavigationTypeOther, false},
      {"the reader's page's form to the web", skeleton, web, Type::NavigationTypeFormSubmitted,
       false},
      {"the reader's page's history to the web", skeleton, web, Type::NavigationTypeBackForward,
       false},
      {"the reader's page to a file", skeleton, novel, Type::NavigationTypeLinkClicked, false},
      {"the reader's page's frame of its own markup", skeleton,
       QUrl(QStringLiteral("about:srcdoc")), Type::NavigationTypeOther, true},
      {"the reader's page reloads", skeleton, skeleton, Type::NavigationTypeReload, true},
  };
  for (const Case& c : cases)
    QVERIFY2(ReadingPage::MayNavigate(c.current, c.target, c.type) == c.allowed, c.name);
}

// What a page the program loaded may load itself: its own template folder and the style files,
// never another template's files, the home folder's settings or a file a link in its folder
// leads to. Each script the page loads names itself in window.mzRan.
void ReadingViewTest::PagesReachOnlyTheirTemplateFolder() {
  test::TempHome root;
  const QString home = root.path() + QStringLiteral("/home");
  const auto script = [](const char* name) {
    return QByteArray("window.mzRan = (window.mzRan || '') + '") + name + " ';";
  };
  root.WriteFile(QStringLiteral("outside.js"), script("outside"));
  root.WriteFile(QStringLiteral("home/settings.js"), script("settings"));
  root.WriteFile(QStringLiteral("home/模板/AutoScroll.js"), script("style"));
  root.WriteFile(QStringLiteral("home/模板/other.js"), script("templates"));
  root.WriteFile(QStringLiteral("home/模板/b/x.js"), script("other-template"));
  root.WriteFile(QStringLiteral("home/模板/a/own.js"), script("own"));
  root.WriteFile(QStringLiteral("home/模板/a/sub/deep.js"), script("deep"));
  QVERIFY(QFile::link(root.path() + QStringLiteral("/outside.js"),
                      home + QStringLiteral("/模板/a/link.js")));
  QByteArray page = "<html><head>";
  for (const char* src : {"own.js", "sub/deep.js", "../AutoScroll.js", "../other.js", "../b/x.js",
                          "link.js", "../../settings.js", "mzbook://local/settings.js"})
    page += QByteArray("<script src=\"") + src + "\"></script>";
  page += "</head><body><p id=x>page</p></body></html>";
  root.WriteFile(QStringLiteral("home/模板/a/View.htm"), page);
  ReadingView view(home, nullptr);
  QSignalSpy complete(&view, &ReadingView::documentComplete);
  view.Navigate(BookUrl(QStringLiteral("模板/a/View.htm"), 1));
  QTRY_VERIFY_WITH_TIMEOUT(!complete.isEmpty(), 20000);
  QCOMPARE(test::RunScript(&view, QStringLiteral("window.mzRan")).toString(),
           QStringLiteral("own deep style "));
}

// The request guard's rule and the policy every reader's page opens with.
void ReadingViewTest::RequestRuleAndPagePolicy() {
  const QUrl page = BookUrl(QStringLiteral("模板/默认/View.htm"));
  const QUrl web(QStringLiteral("http://127.0.0.1:8080/x"));
  const QUrl file(QStringLiteral("file:///etc/passwd"));
  const QUrl socket(QStringLiteral("ws://127.0.0.1:8080/"));
  struct Case {
    const char* name;
    QUrl firstParty;
    QUrl initiator;
    QUrl target;
    bool allowed;
  };
  const Case cases[] = {
      {"the reader's page loads its style", page, page, BookUrl(QStringLiteral("模板/css.css")),
       true},
      {"the reader's page reads a file", page, QUrl(), file, false},
      {"the reader's page calls the web", page, page, web, false},
      {"the reader's page opens a socket", page, page, socket, false},
      {"a frame of the reader's page", page, QUrl(QStringLiteral("null")), web, false},
      {"inline contents", page, page, QUrl(QStringLiteral("data:image/png;base64,AAAA")), true},
      {"the program opens a web page", web, QUrl(), web, true},
      {"a web page loads its own", web, web, web, true},
      {"a web page's sandboxed frame", web, QUrl(QStringLiteral("null")), web, true},
  };
  for (const Case& c : cases)
    QVERIFY2(BookRequestGuard::MayRequest(c.firstParty, c.initiator, c.target) == c.allowed,
             c.name);

  const QByteArray policy = BookPagePolicy();
  QVERIFY(policy.contains("connect-src 'none'"));
  const struct {
    const char* name;
    QByteArray page;
    QByteArray expected;
  } pages[] = {
      {"a page", "<html>x", policy + "<html>x"},
      {"after a byte-order mark and blanks", "\xEF\xBB\xBF \r\n<html>",
       "\xEF\xBB\xBF \r\n" + policy + "<html>"},
      {"after the document type", "<!DOCTYPE html>\r\n<html>",
       "<!DOCTYPE html>" + policy + "\r\n<html>"},
      {"after a lower-case one", " <!doctype html><p>", " <!doctype html>" + policy + "<p>"},
      {"an empty page", "", policy},
  };
  for (const auto& c : pages) QVERIFY2(WithBookPagePolicy(c.page) == c.expected, c.name);
}

}  // namespace mz

MZ_GUI_TEST_MAIN(mz::ReadingViewTest)
#include "reading_view_test.moc"
