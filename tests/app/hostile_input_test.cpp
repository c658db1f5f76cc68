// What a user's files may hold, tried in the reader window: novels named with the characters that
// mean something in addresses and menus, or with characters outside GBK; template folders and
// stored template names that climb out of the template folder; novel text full of markup and a
// chapter that is one line of a megabyte. Names and texts show as they are, nothing loads from
// anywhere, and every novel opens again from the recent files.

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "app/display/reading_view.h"
#include "app/novel/first_open_dialog.h"
#include "app/reader/main_window.h"
#include "app/shell/window_parts.h"
#include "core/text/encoding.h"
#include "gui_test_support.h"

namespace mz {
namespace {

using test::ClickButton;
using test::WhenModal;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
QByteArray Gbk18030(const QString& text) {
  return QByteArray::fromStdString(Utf8ToGbk(text.toStdString()));
}
Gbk GbkOf(const QString& text) { return Utf8ToGbk(text.toStdString()); }

// A reader window, and what the tests here read of it.
struct Reader : test::Reader {
  [[nodiscard]] QString Script(const QString& source) const {
    return test::RunScript(view(), source).toString();
  }
  // Shows contents item `index` through the tree and waits for its page.
  void Show(int index) const {
    QSignalSpy shown(window.get(), &MainWindow::pageShown);
    QTreeWidget* tree = window->contentsTree();
    QTreeWidgetItemIterator it(tree);
    for (; *it; ++it)
      if ((*it)->data(0, Qt::UserRole).toInt() == index) tree->setCurrentItem(*it);
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 30000);
    QCOMPARE(shown.last().at(0).toInt(), index);
  }
};

// Accepts FirstOpenDialog with its presets as soon as it shows.
void AcceptFirstOpen() {
  WhenModal<FirstOpenDialog>([](FirstOpenDialog* dialog) { ClickButton(dialog, "按钮2"); });
}

// "第一章 山" heads a small novel of three chapters.
QByteArray SmallNovel() {
  return Gbk18030(
      U("第一章　山\r\n　　山中。\r\n第二章　水\r\n　　水边。\r\n第三章　林\r\n　　林下。\r\n"));
}

}  // namespace

class HostileInputTest : public QObject {
  Q_OBJECT

 private slots:
  void NovelNames_data();
  void NovelNames();
  void TemplateNames();
  void MarkupAndLongLines();
  void MessagesShowTheirTextAsItIs();
};

void HostileInputTest::NovelNames_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("name");  // the novel's name as caption and status bar show it
  QTest::newRow("address characters") << U("a#b?c%41&e'f g.txt") << U("a#b?c%41&e'f g");
  QTest::newRow("an emoji, outside GBK") << U("笑😀脸.txt") << U("笑😀脸");
  QTest::newRow("a character outside GBK") << U("𠀀古字.txt") << U("𠀀古字");
  QTest::newRow("a percent escape") << U("百分%E4%B8%AD.txt") << U("百分%E4%B8%AD");
  QTest::newRow("markup") << U("<b>粗<b>&amp;.txt") << U("b粗b&amp;");
}

// Opened from the command line, the recent files and the open dialog: caption, status bar, the
// settings file beside the novel, the recent item, and the novel's information address on the
// product site.
void HostileInputTest::NovelNames() {
  QFETCH(QString, file);
  QFETCH(QString, name);
  test::TempHome home;
  test::TestSite site;
  test::Environment env;
  env.Set("MZREADER_SITE", site.base().toUtf8());
  home.WriteFile(QStringLiteral("novels/") + file, SmallNovel());
  home.WriteFile(QStringLiteral("novels/plain.txt"), SmallNovel());
  const QString path = home.path() + QStringLiteral("/novels/") + file;
  const QString stem = file.chopped(4);

  Reader reader;
  AcceptFirstOpen();
  QVERIFY(reader.window->Start({path}));
  MainWindow& window = *reader.window;
  QCOMPARE(window.state().novelPath, GbkOf(path));
  QCOMPARE(window.windowTitle(), name + U(" - 墨舟TXT小说阅读器 v4.203"));
  QCOMPARE(reader.Status(0), U("小说名:") + name);
  QVERIFY(QFileInfo::exists(home.path() + QStringLiteral("/novels/") + stem +
                            QStringLiteral(".mzcfg")));
  reader.Show(1);
  QCOMPARE(window.windowTitle(),
           U("第一章　山 - 正文 - ") + name + U(" - 墨舟TXT小说阅读器 v4.203"));

  // The name goes to the site as its GBK (GB18030) bytes, each one that is no letter or digit
  // escaped: the address keeps its structure.
  window.RunToolbarCommand(14);  // "小说信息"
  QTRY_VERIFY_WITH_TIMEOUT(site.Requests("/View/mztxt.asp") == 1, 20000);
  QCOMPARE(site.received().back().query, "book=" + Gbk18030(name).toPercentEncoding());

  // Another novel, then this one again from the recent files; the item shows the path as it is.
  AcceptFirstOpen();
  window.OpenNovel(GbkOf(home.path() + QStringLiteral("/novels/plain.txt")));
  auto* recent = window.findChild<QAction*>(QStringLiteral("open2"));
  QVERIFY(recent && recent->isVisible());
  QCOMPARE(recent->text().replace(QStringLiteral("&&"), QStringLiteral("&")), path);
  recent->trigger();
  QCOMPARE(window.state().novelPath, GbkOf(path));
  QCOMPARE(window.windowTitle(), name + U(" - 墨舟TXT小说阅读器 v4.203"));

  // And from the open dialog, its path typed into the file name box.
  window.OpenNovel(GbkOf(home.path() + QStringLiteral("/novels/plain.txt")));
  WhenModal<QFileDialog>([&path](QFileDialog* dialog) {
    if (auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      fileName->setText(path);
    static_cast<QDialog*>(dialog)->accept();
    if (dialog->isVisible()) dialog->reject();
  });
  window.OnOpenMenu();
  QCOMPARE(window.state().novelPath, GbkOf(path));
  QVERIFY(reader.prompt.shown.empty());
}

// Template folders named with "..", "#", "?" and "%", and stored names that climb out of the
// template folder: the page comes from the named folder, or from "默认".
void HostileInputTest::TemplateNames() {
  struct Case {
    const char* stored;  // "程序"/"显示模板"
    const char* shown;   // the template whose skeleton the page shows; "": the built-in one
  };
  const Case cases[] = {
      {"..红", "..红"},
      {"a b#c?%41", "a b#c?%41"},
      {"A B#C?%41", "a b#c?%41"},
      {"..", ""},
      {"../..", ""},
      {"../模板/..红", ""},
      {"/tmp", ""},
      {"默认/../..红", ""},
  };
  for (const Case& c : cases) {
    test::TempHome home;
    // (Falling back to "默认", the reader writes its built-in skeleton there.)
    for (const char* folder : {"..红", "a b#c?%41", "默认"}) {
      home.WriteFile(U("模板/") + U(folder) + U("/View.htm"),
                     Gbk18030(U("<html><head><link href='../css.css' rel='stylesheet'></head>"
                                "<body><p id=banner>") +
                              U(folder) +
                              U("</p><span id=BookName></span><span id=BookContent></span>"
                                "</body></html>")));
    }
    home.WriteFile(QStringLiteral("Config.ini"),
                   Gbk18030(U("[程序]\r\n显示模板=") + U(c.stored) + U("\r\n")));
    home.WriteFile(QStringLiteral("novels/a.txt"), SmallNovel());
    Reader reader;
    AcceptFirstOpen();
    QVERIFY(reader.window->Start({home.path() + QStringLiteral("/novels/a.txt")}));
    reader.Show(1);
    QCOMPARE(test::ElementText(reader.view(), QStringLiteral("banner")), U(c.shown));
    QCOMPARE(test::ElementText(reader.view(), QStringLiteral("BookName")), U("第一章　山"));
    // The skeleton's "../css.css" is the generated style sheet.
    QCOMPARE(reader.Script(QStringLiteral("getComputedStyle(document.body).lineHeight")),
             QStringLiteral("24px"));
    QVERIFY(reader.prompt.shown.empty());
  }
}

// A chapter of markup shows as text, with the title too; nothing of it runs or loads; a chapter
// that is one line of more than a megabyte shows whole.
void HostileInputTest::MarkupAndLongLines() {
  test::TempHome home;
  test::TestSite site;
  const QString web = site.base();
  const QStringList lines = {
      U("</script><script>document.title='pwned'</script><iframe src='") + web +
          U("/frame'></iframe>"),
      U("<img src=x onerror=\"document.title='pwned'\"><img src='") + web +
          U("/img.png'><link rel=stylesheet href='") + web + U("/s.css'>"),
      U("<a href='javascript:document.title=1'>点我</a><b>粗体</b>&amp;&lt;&#x41;"),
      U("<style>body{display:none}</style><object data='") + web + U("/o'></object>"),
  };
  QString text = U("第一章　<i>标签</i>&amp;\r\n");
  for (const QString& line : lines) text += U("　　") + line + U("\r\n");
  const QString longLine = U("　　") + QString(549990, QChar(0x957F)) + U("完");  // 长…完
  text += U("第二章　长行\r\n") + longLine + U("\r\n第三章　结尾\r\n　　全书完。\r\n");
  home.WriteFile(QStringLiteral("novels/markup.txt"), Gbk18030(text));

  Reader reader;
  AcceptFirstOpen();
  QVERIFY(reader.window->Start({home.path() + QStringLiteral("/novels/markup.txt")}));
  QCOMPARE(reader.window->state().contents.Count(), 4);
  reader.Show(1);
  const QString title = reader.Script(QStringLiteral("document.title"));
  const QString shown = test::ElementText(reader.view(), QStringLiteral("BookContent"));
  for (QString line : lines) {
    // The page shows double quotes as single ones.
    line.replace(QLatin1Char('"'), QLatin1Char('\''));
    QVERIFY2(shown.contains(line), qPrintable(line + QStringLiteral("\nnot in\n") + shown));
  }
  QCOMPARE(test::ElementText(reader.view(), QStringLiteral("BookName")),
           U("第一章　<i>标签</i>&amp;"));
  // Only line breaks and the shown lines' own elements are elements of the text; no script ran.
  QCOMPARE(reader.Script(QStringLiteral(
               "Array.from(document.querySelectorAll('#BookContent *, #BookName *'))"
               ".filter(function(e){return e.tagName!='BR' && !(e.tagName=='SPAN' && "
               "e.attributes.length==1 && /^[0-9]+$/.test(e.getAttribute('data-at')))})"
               ".map(function(e){return e.tagName}).join()")),
           QString());
  QCOMPARE(reader.Script(QStringLiteral("document.title")), title);
  QVERIFY(title != u"pwned");
  // The contents page shows the title as text too.
  (void)reader.Script(QStringLiteral("document.location='?Goto=List'"));
  QTRY_VERIFY_WITH_TIMEOUT(
      reader.Script(QStringLiteral("(document.getElementById('BookContent')||{}).innerText||''"))
          .contains(U("第一章　<i>标签</i>&amp;")),
      20000);

  // One line of 1.1 MB: shown whole as the first of two sub-pages.
  reader.Show(2);
  const QString longShown = test::ElementText(reader.view(), QStringLiteral("BookContent"));
  QVERIFY2(longShown.contains(longLine.mid(2)), qPrintable(longShown.left(40)));
  QCOMPARE(reader.Script(QStringLiteral(
               "document.querySelectorAll(\"#BookContent a[href='?Page=2']\").length")),
           QStringLiteral("1"));
  // Nothing loaded from the site the text names.
  QCOMPARE(site.received().size(), 0);
  QVERIFY(reader.prompt.shown.empty());
}

// A message quoting a path or a title with markup in it (a recent file gone missing, a stale
// bookmark) shows it as it is. A message without a title of its own carries the program's name.
void HostileInputTest::MessagesShowTheirTextAsItIs() {
  WidgetUserPrompt prompt(nullptr);
  Qt::TextFormat format = Qt::AutoText;
  QString title;
  const auto answer = [&format, &title] {
    WhenModal<QMessageBox>([&format, &title](QMessageBox* box) {
      format = box->textFormat();
      title = box->windowTitle();
      box->button(QMessageBox::Ok)->click();
    });
  };
  answer();
  QCOMPARE(
      prompt.Ask(U("找不到 /书/<b>粗<b>&amp;.txt 请确定文件是否存在！"), U("错误"), prompt::kError),
      prompt::kAnswerOk);
  QCOMPARE(format, Qt::PlainText);
  QCOMPARE(title, U("错误"));
  answer();
  QCOMPARE(prompt.Ask(U("创建快捷方式完成！"), QString(), prompt::kInfo), prompt::kAnswerOk);
  QCOMPARE(title, U("墨舟TXT小说阅读器"));
}

}  // namespace mz

MZ_GUI_TEST_MAIN(mz::HostileInputTest)
#include "hostile_input_test.moc"
