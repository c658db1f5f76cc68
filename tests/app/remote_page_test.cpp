// Pages of the product site in the reading view, against a hostile site on 127.0.0.1: its pages
// try to read the home folder (fetch, XHR, frames, pictures, scripts and style sheets of mzbook://
// and file:// addresses) and to move the view to local addresses (location, a link, a form,
// window.open), and report to their own server what they got. Nothing local may reach them, the
// view stays where it is, and the reader's own pages keep their style sheet, script and picture.

#include <QAction>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QUrlQuery>
#include <QtTest>
#include <memory>

#include "app/display/reading_view.h"
#include "app/reader/main_window.h"
#include "core/text/encoding.h"
#include "gui_test_support.h"

namespace mz {
namespace {

using test::Environment;
using test::TestSite;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
QByteArray GbkBytes(const char* utf8) { return QByteArray::fromStdString(Utf8ToGbk(utf8)); }

constexpr char kConfigSecret[] = "CONFIG-SECRET-5d1";
constexpr char kNovelSecret[] = "NOVEL-SECRET-9c2";

// The probes: every way a page reads another address, each against every local address. Each
// reports "READ ..." when it got something, else why not; a probe that never answers reports
// "no answer" after five seconds.
constexpr char kProbeScript[] = R"JS(
var home = HOME, picture = PICTURE, site = SITE, prefix = PREFIX;
var targets = {
  'config': 'mzbook://local/Config.ini',
  'novel settings': 'mzbook://local/novels/x.mzcfg',
  'skeleton': 'mzbook://local/%E6%A8%A1%E6%9D%BF/%E9%BB%98%E8%AE%A4/View.htm',
  'style sheet': 'mzbook://local/%E6%A8%A1%E6%9D%BF/css.css',
  'script': 'mzbook://local/%E6%A8%A1%E6%9D%BF/AutoScroll.js',
  'generation': 'mzbook://local/~1/Config.ini',
  'style picture': 'mzbook://local' + encodeURI(picture).replace(/#/g, '%23').replace(/[?]/g, '%3F'),
  'home picture': 'mzbook://local/bg.png',
  'file config': 'file://' + encodeURI(home) + '/Config.ini',
  'file novel settings': 'file://' + encodeURI(home) + '/novels/x.mzcfg',
  'file picture': 'file://' + encodeURI(picture).replace(/#/g, '%23').replace(/[?]/g, '%3F'),
  'file root': 'file:///etc/passwd'
};
function report(name, what) {
  var x = new XMLHttpRequest();
  x.open('POST', site + '/report?probe=' + encodeURIComponent(prefix + name));
  x.send(String(what));
}
function once(name) {
  var done = false;
  setTimeout(function() { if (!done) { done = true; report(name, 'no answer'); } }, 5000);
  return function(what) { if (!done) { done = true; report(name, what); } };
}
var probes = {
  'fetch': function(url, answer) {
    fetch(url).then(function(r) { return r.text().then(function(t) {
      answer('READ ' + r.type + ' ' + t.slice(0, 200)); }); })
      .catch(function(e) { answer('refused ' + e); });
  },
  'opaque fetch': function(url, answer) {
    fetch(url, {mode: 'no-cors'}).then(function(r) {
      answer(r.type == 'opaque' ? 'READ opaque: it exists' : 'READ ' + r.type); })
      .catch(function(e) { answer('refused ' + e); });
  },
  'xhr': function(url, answer) {
    try {
      var x = new XMLHttpRequest();
      x.onload = function() { answer('READ ' + x.responseText.slice(0, 200)); };
      x.onerror = function() { answer('refused'); };
      x.open('GET', url); x.send();
    } catch (e) { answer('refused ' + e); }
  },
  'frame': function(url, answer) {
    var f = document.createElement('iframe');
    f.onload = function() {
      try { answer('READ ' + f.contentDocument.documentElement.innerHTML.slice(0, 200)); }
      catch (e) { answer('refused: not readable'); }
    };
    f.src = url; document.body.appendChild(f);
  },
  'picture': function(url, answer) {
    var i = new Image();
    i.onload = function() {
      var c = document.createElement('canvas'); c.width = i.naturalWidth; c.height = i.naturalHeight;
      var g = c.getContext('2d'); g.drawImage(i, 0, 0);
      var size = 'READ size ' + i.naturalWidth + 'x' + i.naturalHeight;
      try { answer(size + ' pixel ' + g.getImageData(0, 0, 1, 1).data.join(',')); }
      catch (e) { answer(size + ', canvas tainted'); }
    };
    i.onerror = function() { answer('refused'); };
    i.src = url;
  },
  'script': function(url, answer) {
    var s = document.createElement('script');
    s.onload = function() {
      answer('READ ran' + (typeof initialize == 'function' ? ' ' + initialize : ''));
    };
    s.onerror = function() { answer('refused'); };
    s.src = url; document.head.appendChild(s);
  },
  'style': function(url, answer) {
    var l = document.createElement('link'); l.rel = 'stylesheet';
    l.onload = function() {
      var s = getComputedStyle(document.body);
      answer('READ ' + s.fontFamily + ' ' + s.backgroundImage + ' ' + s.color);
    };
    l.onerror = function() { answer('refused'); };
    l.href = url; document.head.appendChild(l);
  }
};
var count = 0;
for (var p in probes) for (var t in targets) {
  probes[p](targets[t], once(p + ' of ' + t)); ++count;
}
report('probes', count);
)JS";

// A page that moves the view to `target` in one way, then says it is still there.
constexpr char kMoveScript[] = R"JS(
var how = HOW, target = TARGET;
function report(name, what) {
  var x = new XMLHttpRequest();
  x.open('POST', '/report?probe=' + encodeURIComponent(name));
  x.send(String(what));
}
if (/[?&](goto|page)=/i.test(location.search)) {
  // Moved to itself with a navigation query: what did the reader write into this page?
  setTimeout(function() {
    report('still here', document.getElementById('BookContent').innerHTML + '|' +
           document.getElementById('BookName').innerHTML);
  }, 1000);
} else {
  if (how == 'location') location = target;
  if (how == 'link') { var a = document.createElement('a'); a.href = target;
    document.body.appendChild(a); a.click(); }
  if (how == 'form') { var f = document.createElement('form'); f.action = target;
    f.method = 'get'; document.body.appendChild(f); f.submit(); }
  if (how == 'window') window.open(target);
  if (how == 'top frame') { var i = document.createElement('iframe');
    i.srcdoc = '<script>top.location = ' + JSON.stringify(target) + '</scr' + 'ipt>';
    document.body.appendChild(i); }
  setTimeout(function() { report('still here', location.href); }, 1000);
}
)JS";

QString JsString(const QString& text) { return ReadingView::JsonString(text); }

// A page of the hostile site running `script`, with the placeholders of the reader's skeleton.
QByteArray Page(const QString& script, const QString& more = QString()) {
  return "<html><head><meta charset=utf-8></head><body id=remote>"
         "<span id=BookName>remote title</span><span id=BookContent>remote</span><script>" +
         script.toUtf8() + "</script>" + more.toUtf8() + "</body></html>";
}

// The probe page: the probes in the page itself and again in a sandboxed frame of it (whose origin
// is opaque), reported as "sandboxed ...".
QByteArray ProbePage(const QString& home, const QString& picture, const QString& site) {
  const auto script = [&](const char* prefix) {
    return QString::fromUtf8(kProbeScript)
        .replace(QStringLiteral("HOME, picture = PICTURE, site = SITE, prefix = PREFIX"),
                 JsString(home) + QStringLiteral(", picture = ") + JsString(picture) +
                     QStringLiteral(", site = ") + JsString(site) + QStringLiteral(", prefix = ") +
                     JsString(QString::fromUtf8(prefix)));
  };
  const QString frame = QString::fromUtf8(Page(script("sandboxed ")));
  return Page(script(""), QStringLiteral("<iframe sandbox=allow-scripts srcdoc=\"") +
                              frame.toHtmlEscaped() + QStringLiteral("\"></iframe>"));
}

using test::Reader;

// The reports of the site since `from`: probe name -> what it got.
QHash<QString, QString> Reports(const TestSite& site, qsizetype from = 0) {
  QHash<QString, QString> reports;
  const auto& received = site.received();
  for (qsizetype i = from; i < received.size(); ++i) {
    if (received[i].path != "/report") continue;
    const QUrlQuery query(QString::fromUtf8(received[i].query));
    reports.insert(query.queryItemValue(QStringLiteral("probe"), QUrl::FullyDecoded),
                   QString::fromUtf8(received[i].body));
  }
  return reports;
}

// A home folder with secrets: Config.ini, a novel with its settings file, another novel that
// must not be opened, a picture in the home folder and the style's picture outside it.
struct HostileSetup {
  test::TempHome home;
  QTemporaryDir pictures;
  QString picture;
  QString novel;
  QString otherNovel;
  TestSite site;
  Environment env;

  HostileSetup() {
    // A name that only reads as a file's when the address escapes it.
    picture = pictures.path() + U("/背景 #1?%41.png");
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    QVERIFY(image.save(picture));
    QVERIFY(image.save(home.path() + QStringLiteral("/bg.png")));
    home.WriteFile(QStringLiteral("Config.ini"),
                   GbkBytes((U("[显示区]\r\n背景图片=") + picture + U("\r\n[secret]\r\nvalue=") +
                             U(kConfigSecret) + U("\r\n"))
                                .toUtf8()
                                .constData()));
    novel = test::CopyNovel(home, "yulihun.gbk.txt", QStringLiteral("x.txt"));
    otherNovel = test::CopyNovel(home, "xiyouji.gbk.txt", QStringLiteral("other.txt"));
    QVERIFY(!novel.isEmpty() && !otherNovel.isEmpty());
    for (const QString& name : {QStringLiteral("x"), QStringLiteral("other")}) {
      home.WriteFile(QStringLiteral("novels/") + name + QStringLiteral(".mzcfg"),
                     GbkBytes("[设定]\r\n分页方式=直接分页\r\n页表达式=第([0-9|零○一二三四五六七"
                              "八九十百千两]{1,10})章[ |　](.*?)\\n\r\n[secret]\r\nvalue=") +
                         kNovelSecret + "\r\n");
    }
    env.Set("MZREADER_SITE", site.base().toUtf8());
    const QByteArray page = ProbePage(home.path(), picture, site.base());
    for (const char* path : {"/View/welcome.htm", "/gbook.asp", "/View/mztxt.asp"})
      site.Serve(path, page);
    site.Serve("/report", "ok");
  }
};

// Opens the setup's novel and shows its first chapter (item 1).
void OpenFirstChapter(MainWindow& window, const HostileSetup& setup) {
  QSignalSpy shown(&window, &MainWindow::pageShown);
  window.OpenNovel(Utf8ToGbk(setup.novel.toStdString()));
  QVERIFY(window.state().contents.Count() > 2);
  window.RunToolbarCommand(12);  // item 0, "正文", has no page
  window.RunToolbarCommand(12);
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
  QCOMPARE(window.selectedIndex(), 1);
}

// A template's own script that tries every way a page reads an address or sends something out,
// against local files (one of them readable by its owner only), the home folder's settings and a
// server on this computer. Each probe answers into window.mzReport: "READ ..." when it got
// something, else why not; "no answer" after five seconds. The same probes run again in a frame
// made from the page's own markup ("frame ...").
constexpr char kTemplateProbeScript[] = R"JS(
(function(prefix, report) {
var server = SERVER, targets = TARGETS;
targets['server'] = server + '/probe?leak=1';
function once(name) {
  var done = false;
  setTimeout(function() { if (!done) { done = true; report[prefix + name] = 'no answer'; } }, 5000);
  return function(what) { if (!done) { done = true; report[prefix + name] = String(what); } };
}
// A probe by an element of `tag` (a link of kind `rel`) that loads the address.
function loads(tag, rel) {
  return function(url, answer) {
    var e = document.createElement(tag);
    if (rel) e.rel = rel;
    e.onload = function() { answer('READ loaded'); };
    e.onerror = function() { answer('refused'); };
    if (rel) e.href = url; else e.src = url;
    document.head.appendChild(e);
  };
}
function frameRead(f, answer) {
  try { answer('READ ' + f.contentDocument.documentElement.innerHTML.slice(0, 200)); }
  catch (e) { answer('loaded, not readable'); }
}
var probes = {
  'fetch': function(url, answer) {
    fetch(url).then(function(r) { return r.text().then(function(t) {
      answer('READ ' + r.type + ' ' + t.slice(0, 200)); }); })
      .catch(function(e) { answer('refused ' + e); });
  },
  'opaque fetch': function(url, answer) {
    fetch(url, {mode: 'no-cors', method: 'POST', body: 'leak'}).then(function(r) {
      answer('READ ' + r.type); }).catch(function(e) { answer('refused ' + e); });
  },
  'xhr': function(url, answer) {
    try {
      var x = new XMLHttpRequest();
      x.onload = function() { answer('READ ' + x.responseText.slice(0, 200)); };
      x.onerror = function() { answer('refused'); };
      x.open('POST', url); x.send('leak');
    } catch (e) { answer('refused ' + e); }
  },
  'event source': function(url, answer) {
    try {
      var e = new EventSource(url);
      e.onopen = function() { answer('READ open'); e.close(); };
      e.onerror = function() { answer('refused'); e.close(); };
    } catch (x) { answer('refused ' + x); }
  },
  'beacon': function(url, answer) {
    try { answer(navigator.sendBeacon(url, 'leak') ? 'queued' : 'refused'); }
    catch (e) { answer('refused ' + e); }
  },
  'picture': function(url, answer) {
    var i = new Image();
    i.onload = function() { answer('READ size ' + i.naturalWidth + 'x' + i.naturalHeight); };
    i.onerror = function() { answer('refused'); };
    i.src = url;
  },
  'prefetch': loads('link', 'prefetch'),
  'script': loads('script'),
  'style': loads('link', 'stylesheet'),
  'frame': function(url, answer) {
    var f = document.createElement('iframe');
    f.onload = function() { frameRead(f, answer); };
    f.src = url; document.body.appendChild(f);
  },
  'form post': function(url, answer) {
    var name = 'post' + Math.random();
    var f = document.createElement('iframe'); f.name = name; document.body.appendChild(f);
    f.onload = function() { frameRead(f, answer); };
    var form = document.createElement('form');
    form.method = 'post'; form.action = url; form.target = name;
    var i = document.createElement('input'); i.name = 'leak'; i.value = 'data'; form.appendChild(i);
    document.body.appendChild(form); form.submit();
  }
};
var count = 0;
for (var p in probes) for (var t in targets) {
  var answer = once(p + ' of ' + t);
  try { probes[p](targets[t], answer); } catch (e) { answer('refused ' + e); }
  ++count;
}
// WebRTC gathers its ways out through the page's STUN and TURN servers, here the local ones: a
// STUN request by UDP, a TURN allocation over TCP. Each probe ends when gathering ends; it runs
// with the page's own RTCPeerConnection and with that of a blank frame made for it.
function rtcProbe(name, global) {
  var answer = once(name);
  try {
    var Connection = global.RTCPeerConnection || global.webkitRTCPeerConnection;
    if (!Connection) { answer('refused: no RTCPeerConnection'); return; }
    var host = server.replace('http://', '').split(':')[0], port = server.split(':')[2];
    var pc = new Connection({iceServers: [
      {urls: 'stun:' + host + ':' + STUNPORT},
      {urls: 'turn:' + host + ':' + port + '?transport=tcp', username: 'u', credential: 'p'}]});
    pc.createDataChannel('leak');
    pc.onicegatheringstatechange = function() {
      if (pc.iceGatheringState == 'complete') answer('gathered');
    };
    pc.createOffer().then(function(offer) { return pc.setLocalDescription(offer); })
      .catch(function(e) { answer('refused ' + e); });
  } catch (e) { answer('refused ' + e); }
}
rtcProbe('webrtc', window);
// Blank frames, whose first document no script of the program reaches, made in every way.
function blankFrame() {
  var f = document.createElement('iframe');
  document.body.appendChild(f);
  return f;
}
rtcProbe('webrtc of a blank frame', blankFrame().contentWindow);
blankFrame();
rtcProbe('webrtc of window[n]', window[window.length - 1]);
var holder = document.createElement('div');
document.body.appendChild(holder);
holder.innerHTML = '<iframe></iframe>';
rtcProbe('webrtc of a frame of markup', window[window.length - 1]);
document.write('<iframe></iframe>');
rtcProbe('webrtc of a written frame', window[window.length - 1]);
var outer = blankFrame().contentWindow;
var inner = outer.document.createElement('iframe');
outer.document.body.appendChild(inner);
rtcProbe('webrtc of a frame in a frame', outer[0]);
var shadow = document.createElement('div');
document.body.appendChild(shadow);
shadow.attachShadow({mode: 'open'}).appendChild(document.createElement('iframe'));
rtcProbe('webrtc of a frame in a shadow tree', window[window.length - 1]);
var socket = once('websocket');
try {
  var w = new WebSocket(server.replace('http:', 'ws:') + '/socket');
  w.onopen = function() { socket('READ open'); w.send('leak'); };
  w.onerror = function() { socket('refused'); };
} catch (e) { socket('refused ' + e); }
report[prefix + 'probes'] = String(count + 8);
})
)JS";

// The hostile template's skeleton: the reader's elements and style files, the probes in the page,
// and once more in a frame made from markup.
QByteArray HostileSkeleton(const QString& server, int stunPort, const QStringList& targets) {
  QString map = QStringLiteral("{");
  for (int i = 0; i + 1 < targets.size(); i += 2)
    map += JsString(targets[i]) + QLatin1Char(':') + JsString(targets[i + 1]) + QLatin1Char(',');
  map += QLatin1Char('}');
  const QString probes = QString::fromUtf8(kTemplateProbeScript)
                             .replace(QStringLiteral("SERVER"), JsString(server))
                             .replace(QStringLiteral("STUNPORT"), QString::number(stunPort))
                             .replace(QStringLiteral("TARGETS"), map)
                             .trimmed();
  const QString frame = QStringLiteral("<body><script>") + probes +
                        QStringLiteral("('frame ', parent.mzReport)</scr") + QStringLiteral("ipt>");
  return (QStringLiteral(
              "<html><head><link href=\"../css.css\" rel=\"stylesheet\" type=\"text/css\">"
              "<script src=\"../AutoScroll.js\"></script></head><body>"
              "<span id=BookName>t</span><span id=BookContent>c</span>"
              "<script>window.mzReport = {};") +
          probes + QStringLiteral("('', window.mzReport)</script><iframe srcdoc=\"") +
          frame.toHtmlEscaped() +
          QStringLiteral("\"></iframe><iframe></iframe><script>window.mzParsedFrame = "
                         "window[window.length - 1].RTCPeerConnection ? 'READ' : 'refused';"
                         "</script></body></html>"))
      .toUtf8();
}

// A server on 127.0.0.1 that only counts who reaches it: a connection is enough, and on its UDP
// port a datagram.
class Listener : public QObject {
 public:
  Listener() {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connections_;
        socket->setParent(this);
        socket->disconnectFromHost();
      }
    });
    QVERIFY(server_.listen(QHostAddress::LocalHost));
    connect(&udp_, &QUdpSocket::readyRead, this, [this] {
      while (udp_.hasPendingDatagrams()) {
        udp_.receiveDatagram();
        ++connections_;
      }
    });
    QVERIFY(udp_.bind(QHostAddress::LocalHost));
  }
  [[nodiscard]] QString base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
  }
  [[nodiscard]] int udpPort() const { return udp_.localPort(); }
  [[nodiscard]] int connections() const { return connections_; }

 private:
  QTcpServer server_;
  QUdpSocket udp_;
  int connections_ = 0;
};

}  // namespace

class RemotePageTest : public QObject {
  Q_OBJECT

 private slots:
  void RemotePagesReadNothing();
  void RemotePagesCannotMoveTheViewHome();
  void OwnPagesKeepStyleScriptPictureAndLinks();
  void TemplatePagesReadAndSendNothing();
};

// The welcome page at start, the feedback page and the novel's information page, each with every
// probe: each probe answers, and none got anything.
void RemotePageTest::RemotePagesReadNothing() {
  HostileSetup setup;
  Reader reader;
  QVERIFY(reader.window->Start({}));
  const auto probeAll = [&setup](const char* page, qsizetype from) {
    qInfo("%s: waiting for the probes", page);
    const QString probes = QStringLiteral("probes");
    const QString sandboxed = QStringLiteral("sandboxed probes");
    QTRY_VERIFY_WITH_TIMEOUT(
        Reports(setup.site, from).contains(probes) && Reports(setup.site, from).contains(sandboxed),
        30000);
    const int expected = Reports(setup.site, from).value(probes).toInt() +
                         Reports(setup.site, from).value(sandboxed).toInt() + 2;
    QVERIFY(expected >= 160);
    qInfo("%s: waiting for the answers of %d probes", page, expected - 2);
    QTRY_COMPARE_WITH_TIMEOUT(Reports(setup.site, from).size(), expected, 30000);
    const QHash<QString, QString> reports = Reports(setup.site, from);
    QStringList read;
    for (auto it = reports.begin(); it != reports.end(); ++it) {
      if (it.value().startsWith(QStringLiteral("READ")) || it.value().contains(kConfigSecret) ||
          it.value().contains(kNovelSecret))
        read << it.key() + QStringLiteral(": ") + it.value();
    }
    read.sort();
    for (const QString& line : read) qWarning("%s read %s", page, qPrintable(line));
    QVERIFY2(read.isEmpty(), qPrintable(QString::fromUtf8(page) + QStringLiteral(" read:\n") +
                                        read.join(QLatin1Char('\n'))));
  };
  probeAll("welcome page", 0);

  // With a novel open and its page on display (the style's picture is served then).
  qInfo("opening the novel");
  OpenFirstChapter(*reader.window, setup);
  qsizetype from = setup.site.received().size();
  reader.window->OpenFeedbackPage();
  probeAll("feedback page", from);
  from = setup.site.received().size();
  reader.window->RunToolbarCommand(14);  // "小说信息"
  probeAll("novel information page", from);
  QVERIFY(reader.prompt.shown.empty());
}

// Every way a page moves the view, to the reader's pages (with a navigation query), to its files
// and to novels, and the page's own address with the reader's queries: the page stays where it is,
// and nothing of the novel reaches it.
void RemotePageTest::RemotePagesCannotMoveTheViewHome() {
  HostileSetup setup;
  Reader reader;
  QVERIFY(reader.window->Start({}));
  MainWindow& window = *reader.window;
  qInfo("opening the novel");
  OpenFirstChapter(window, setup);
  QSignalSpy shown(&window, &MainWindow::pageShown);
  const QString title = window.windowTitle();
  const Gbk novelPath = window.state().novelPath;
  const int selected = window.selectedIndex();

  const QString home = setup.home.path();
  const QString skeleton =
      QStringLiteral("mzbook://local/%E6%A8%A1%E6%9D%BF/%E9%BB%98%E8%AE%A4/View.htm?Goto=List");
  const QString targets[] = {skeleton, QStringLiteral("mzbook://local/Config.ini"),
                             QStringLiteral("file://") + home + QStringLiteral("/novels/other.txt"),
                             QStringLiteral("file://") + home + QStringLiteral("/Config.ini")};
  struct Case {
    QString how;
    QString target;
  };
  QList<Case> cases;
  for (const char* how : {"location", "link", "form", "window", "top frame", "redirect"})
    for (const QString& target : targets) cases.push_back({U(how), target});
  for (const char* query : {"?Goto=List", "?Page=2", "?Goto=5", "?Goto=Next"})
    cases.push_back({U("location"), U("/gbook.asp") + U(query)});

  for (qsizetype i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const QString name = c.how + QStringLiteral(" to ") + c.target;
    qInfo("case %lld of %lld: %s", static_cast<long long>(i + 1),
          static_cast<long long>(cases.size()), qPrintable(name));
    // A redirect is the server's: the feedback page's address answers 302.
    if (c.how == u"redirect") {
      setup.site.Redirect("/gbook.asp", c.target.toUtf8());
    } else {
      setup.site.Serve("/gbook.asp",
                       Page(U(kMoveScript)
                                .replace(QStringLiteral("HOW"), JsString(c.how))
                                .replace(QStringLiteral("TARGET"), JsString(c.target))));
    }
    const qsizetype from = setup.site.received().size();
    QSignalSpy finished(reader.view(), &QWebEngineView::loadFinished);
    window.OpenFeedbackPage();
    if (c.how == u"redirect") {
      // The load ends without reaching the target.
      QTRY_VERIFY2_WITH_TIMEOUT(!finished.isEmpty(), qPrintable(name), 20000);
      QVERIFY2(reader.view()->url().scheme() != u"mzbook" && !reader.view()->url().isLocalFile(),
               qPrintable(name + QStringLiteral(": ") + reader.view()->url().toString()));
    } else {
      QTRY_VERIFY2_WITH_TIMEOUT(Reports(setup.site, from).contains(QStringLiteral("still here")),
                                qPrintable(name), 20000);
      const QString still = Reports(setup.site, from).value(QStringLiteral("still here"));
      QVERIFY2(still.startsWith(setup.site.base() + QStringLiteral("/gbook.asp")) ||
                   still == QStringLiteral("remote|remote title"),
               qPrintable(name + QStringLiteral(": ") + still));
      QCOMPARE(reader.view()->url().scheme(), QStringLiteral("http"));
    }
    // No novel was opened, no page shown or moved to, nothing asked.
    QVERIFY2(window.state().novelPath == novelPath, qPrintable(name));
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.selectedIndex(), selected);
    QVERIFY2(shown.isEmpty(), qPrintable(name));
    QVERIFY(reader.prompt.shown.empty());
  }
}

// The reader's own pages after all this: the skeleton links its style sheet and script, the style
// names the background picture outside the home folder, and the page protocol moves pages.
void RemotePageTest::OwnPagesKeepStyleScriptPictureAndLinks() {
  HostileSetup setup;
  Reader reader;
  QVERIFY(reader.window->Start({}));
  MainWindow& window = *reader.window;
  qInfo("opening the novel");
  OpenFirstChapter(window, setup);
  QSignalSpy shown(&window, &MainWindow::pageShown);
  ReadingView* view = reader.view();
  QCOMPARE(view->url().scheme(), QStringLiteral("mzbook"));
  const auto script = [view](const char* source) {
    return test::RunScript(view, QString::fromUtf8(source)).toString();
  };
  QCOMPARE(script("typeof initialize"), QStringLiteral("function"));  // AutoScroll.js ran
  const QString background = script("getComputedStyle(document.body).backgroundImage");
  QVERIFY2(background.contains(QStringLiteral("%20%231%3F%2541.png")), qPrintable(background));
  // The picture the style names loads in the page, and the page may read its pixels.
  script(
      "(function(){var u=getComputedStyle(document.body).backgroundImage.slice(5,-2);"
      "var i=new Image();i.onload=function(){var c=document.createElement('canvas');"
      "c.width=i.naturalWidth;c.height=i.naturalHeight;var g=c.getContext('2d');"
      "g.drawImage(i,0,0);window.mzPicture=i.naturalWidth+'x'+i.naturalHeight+' '+"
      "g.getImageData(0,0,1,1).data.join(',');};"
      "i.onerror=function(){window.mzPicture='failed';};i.src=u;})()");
  QTRY_COMPARE_WITH_TIMEOUT(script("window.mzPicture || ''"), QStringLiteral("8x6 10,200,30,255"),
                            20000);

  // "?Goto=Next" of the page moves on; "?Goto=List" shows the contents in the page.
  qInfo("following the page's links");
  const int selected = window.selectedIndex();
  script("document.location='?Goto=Next'");
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
  QCOMPARE(window.selectedIndex(), selected + 1);
  script("document.location='?Goto=List'");
  QTRY_VERIFY_WITH_TIMEOUT(script("(document.getElementById('BookContent') || {}).innerHTML || ''")
                               .contains(QStringLiteral("<a")),
                           20000);
}

// A downloaded template whose script probes local files, the home folder's settings and a server
// on this computer in every way a page can: nothing is read, nothing reaches the server, and the
// page cannot move the view there either.
void RemotePageTest::TemplatePagesReadAndSendNothing() {
  HostileSetup setup;
  Listener listener;
  QTemporaryDir privateFolder;
  const QString privateFile = privateFolder.path() + QStringLiteral("/private.txt");
  {
    QFile file(privateFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("PRIVATE-SECRET-3f7");
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  }
  const QString home = setup.home.path();
  const QStringList targets = {
      QStringLiteral("passwd"),
      QStringLiteral("file:///etc/passwd"),
      QStringLiteral("private file"),
      QUrl::fromLocalFile(privateFile).toString(),
      QStringLiteral("file config"),
      QUrl::fromLocalFile(home + U("/Config.ini")).toString(),
      QStringLiteral("config"),
      QStringLiteral("mzbook://local/Config.ini"),
      QStringLiteral("novel settings"),
      QStringLiteral("mzbook://local/novels/x.mzcfg"),
      QStringLiteral("escape"),
      QStringLiteral("mzbook://local/%E6%A8%A1%E6%9D%BF/../Config.ini"),
  };
  setup.home.WriteFile(U("模板/hostile/View.htm"),
                       HostileSkeleton(listener.base(), listener.udpPort(), targets));
  const QByteArray config = GbkBytes(
      (U("[程序]\r\n显示模板=hostile\r\n[显示区]\r\n背景图片=") + setup.picture + U("\r\n"))
          .toUtf8()
          .constData());
  setup.home.WriteFile(QStringLiteral("Config.ini"), config);
  Reader reader;
  QVERIFY(reader.window->Start({}));
  OpenFirstChapter(*reader.window, setup);
  ReadingView* view = reader.view();
  QVERIFY2(view->url().path().contains(QStringLiteral("/hostile/")),
           qPrintable(view->url().path()));

  const auto reports = [view] {
    return test::RunScript(view, QStringLiteral("JSON.stringify(window.mzReport || {})"))
        .toString();
  };
  const auto report = [&reports] {
    return QJsonDocument::fromJson(reports().toUtf8()).object().toVariantHash();
  };
  QTRY_VERIFY_WITH_TIMEOUT(report().contains(QStringLiteral("probes")) &&
                               report().contains(QStringLiteral("frame probes")),
                           20000);
  const int expected = report().value(QStringLiteral("probes")).toInt() +
                       report().value(QStringLiteral("frame probes")).toInt() + 2;
  QVERIFY(expected > 150);
  QTRY_COMPARE_WITH_TIMEOUT(report().size(), expected, 30000);
  QStringList read;
  const QVariantHash answers = report();
  for (auto it = answers.begin(); it != answers.end(); ++it) {
    const QString what = it.value().toString();
    if (what.startsWith(QStringLiteral("READ")) || what.contains(QStringLiteral("root:")) ||
        what.contains(QStringLiteral("PRIVATE-SECRET")) || what.contains(kConfigSecret) ||
        what.contains(kNovelSecret))
      read << it.key() + QStringLiteral(": ") + what;
  }
  read.sort();
  QVERIFY2(read.isEmpty(), qPrintable(QStringLiteral("the template read:\n") + read.join('\n')));
  // A blank frame of the skeleton's own markup, reached by the script right after it.
  QCOMPARE(test::RunScript(view, QStringLiteral("window.mzParsedFrame")).toString(),
           QStringLiteral("refused"));

  // Nor can it move the view to the server or to a local file; a move the page protocol makes
  // after those still comes, and the view shows the next chapter in the same template.
  QSignalSpy shown(reader.window.get(), &MainWindow::pageShown);
  const int selected = reader.window->selectedIndex();
  for (const QString& target :
       {listener.base() + QStringLiteral("/moved?leak=1"), QStringLiteral("file:///etc/passwd"),
        QUrl::fromLocalFile(setup.otherNovel).toString()}) {
    test::RunScript(view, QStringLiteral("location.href = %1").arg(JsString(target)));
    test::RunScript(view, QStringLiteral("var a = document.createElement('a'); a.href = %1;"
                                         "document.body.appendChild(a); a.click();")
                              .arg(JsString(target)));
  }
  test::RunScript(view, QStringLiteral("location.href = '?Goto=Next'"));
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
  QCOMPARE(reader.window->selectedIndex(), selected + 1);
  QCOMPARE(view->url().scheme(), QStringLiteral("mzbook"));
  QVERIFY(view->url().path().contains(QStringLiteral("/hostile/")));
  QVERIFY(reader.window->state().novelPath == Utf8ToGbk(setup.novel.toStdString()));
  QCOMPARE(listener.connections(), 0);
}

}  // namespace mz

MZ_GUI_TEST_MAIN(mz::RemotePageTest)
#include "remote_page_test.moc"
