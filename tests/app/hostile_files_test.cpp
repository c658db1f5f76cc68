// Files that are not what they seem, tried in the reader window: novels that cannot be read (gone,
// no permission, a folder, a pipe, a device, 2 GiB or more), template files that are pipes,
// template folders that are links out of the template folder, and a home folder where nothing
// can be written. The reason is said in Chinese with the path, nothing else changes, the window
// never waits on a file, and pages still show.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "app/display/reading_view.h"
#include "app/novel/first_open_dialog.h"
#include "app/reader/main_window.h"
#include "app/shell/window_parts.h"
#include "core/config/ini.h"
#include "core/text/encoding.h"
#include "gui_test_support.h"

namespace mz {
namespace {

using test::ClickButton;
using test::GbkBytes;
using test::SmallNovel;
using test::WhenModal;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
Gbk GbkOf(const QString& text) { return Utf8ToGbk(text.toStdString()); }

// Accepts FirstOpenDialog with its presets when it shows; `shown` (if given) records that it did.
void AcceptFirstOpen(bool* shown = nullptr) {
  WhenModal<FirstOpenDialog>([shown](FirstOpenDialog* dialog) {
    if (shown != nullptr) *shown = true;
    ClickButton(dialog, "按钮2");
  });
}

// The names in `folder` and below it, sorted: what an open may not have added.
QStringList Listing(const QString& folder) {
  QStringList names;
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) names << it.next().mid(folder.size());
  names.sort();
  return names;
}

void MakeFifo(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QVERIFY2(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0, qPrintable(path));
}

struct Reader : test::Reader {
  void Show(int index) const { test::ShowContentsItem(*window, index); }
  [[nodiscard]] QString Script(const QString& source) const {
    return test::RunScript(view(), source).toString();
  }
  // The prompts shown since the last call, one line each: "flags title: text".
  QStringList Said() { return test::TakePromptLines(prompt); }
};

}  // namespace

class HostileFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void UnreadableNovelsOpenNothing_data();
  void UnreadableNovelsOpenNothing();
  void AGoneRecentEntryMayBeRemoved_data();
  void AGoneRecentEntryMayBeRemoved();
  void PipesInTheTemplateHoldNothingUp();
  void TemplateFoldersLinkedOutServeAndTakeNothing();
  void AHomeFolderThatTakesNoFilesStillShowsPages();
};

void HostileFilesTest::UnreadableNovelsOpenNothing_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("reason");
  QTest::newRow("missing") << U("missing") << U("文件不存在");
  QTest::newRow("no permission") << U("no permission") << U("没有读取权限");
  QTest::newRow("folder") << U("folder") << U("是文件夹，不是文件");
  QTest::newRow("pipe") << U("pipe") << U("不是普通文件（管道或设备）");
  QTest::newRow("device") << U("device") << U("不是普通文件（管道或设备）");
  QTest::newRow("2 GiB") << U("2 GiB") << U("文件太大");
}

// From the command line with no novel open, then over an open novel: the reason with the path,
// no first-open dialog, no settings file, no recent entry, and the open novel stays as it was.
void HostileFilesTest::UnreadableNovelsOpenNothing() {
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  if (kind == u"no permission" && geteuid() == 0) QSKIP("root reads every file");
  test::TempHome home;
  QString path = home.path() + U("/novels/坏.txt");
  if (kind == u"no permission") {
    home.WriteFile(U("novels/坏.txt"), SmallNovel());
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
  } else if (kind == u"folder") {
    QVERIFY(QDir().mkpath(path));
  } else if (kind == u"pipe") {
    MakeFifo(path);
  } else if (kind == u"device") {
    path = QStringLiteral("/dev/zero");
  } else if (kind == u"2 GiB") {
    home.WriteFile(U("novels/坏.txt"), QByteArray());
    QVERIFY(::truncate(QFile::encodeName(path).constData(), off_t{1} << 31) == 0);  // sparse
  }
  home.WriteFile(U("novels/好.txt"), SmallNovel());
  const QString good = home.path() + U("/novels/好.txt");
  const QString message = U("无法打开小说 ") + path + U("：") + reason;
  const std::string config = (home.path() + QStringLiteral("/Config.ini")).toStdString();
  const Gbk history = GbkOf(U("历史"));

  Reader reader;
  MainWindow& window = *reader.window;
  bool firstOpen = false;
  AcceptFirstOpen(&firstOpen);
  QVERIFY(window.Start({path}));
  QCOMPARE(reader.Said(), QStringList{QStringLiteral("16 错误: ") + message});
  QVERIFY(!firstOpen);
  QVERIFY(window.state().novelPath.empty());
  QCOMPARE(reader.Status(1), U("字数:0"));
  QCOMPARE(window.windowTitle(), U("墨舟TXT小说下载阅读器"));
  QCOMPARE(IniRead(config, history, history + "1", "none"), Gbk("none"));
  QVERIFY(!QFileInfo::exists(home.path() + U("/novels/坏.mzcfg")));

  // Over an open novel: it stays, with its contents, bookmarks and recent entry.
  window.OpenNovel(GbkOf(good));
  reader.Show(2);
  const QString title = window.windowTitle();
  const int items = window.state().contents.Count();
  const QStringList before = Listing(home.path());
  window.OpenNovel(GbkOf(path));
  QCOMPARE(reader.Said(), QStringList{QStringLiteral("16 错误: ") + message});
  QCOMPARE(window.state().novelPath, GbkOf(good));
  QCOMPARE(window.windowTitle(), title);
  QCOMPARE(window.state().contents.Count(), items);
  QCOMPARE(window.selectedIndex(), 2);
  QVERIFY(window.bookmarkMenuEnabled());
  QCOMPARE(Listing(home.path()), before);
  QCOMPARE(IniRead(config, history, history + "1"), GbkOf(good));
  QCOMPARE(IniRead(config, history, history + "2", "none"), Gbk("none"));
  if (kind == u"no permission")
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void HostileFilesTest::AGoneRecentEntryMayBeRemoved_data() {
  QTest::addColumn<bool>("remove");
  QTest::newRow("Yes removes it") << true;
  QTest::newRow("No hides it") << false;
}

// A recent entry whose file went away: "找不到 … 请确定文件是否存在！" and the question; Yes takes
// it out of the list and the configuration (the entries after it move up), No hides it in the menu.
// An entry that is there but cannot be read says why and stays.
void HostileFilesTest::AGoneRecentEntryMayBeRemoved() {
  QFETCH(bool, remove);
  test::TempHome home;
  const QString gone = home.path() + U("/novels/没了.txt");
  const QString folder = home.path() + U("/novels/夹.txt");
  const QString kept = home.path() + U("/novels/在.txt");
  home.WriteFile(U("novels/没了.txt"), SmallNovel());
  home.WriteFile(U("novels/在.txt"), SmallNovel());
  QVERIFY(QDir().mkpath(folder));
  home.WriteFile(QStringLiteral("Config.ini"),
                 GbkBytes(U("[历史]\r\n历史1=") + gone + U("\r\n历史2=") + folder +
                          U("\r\n历史3=") + kept + U("\r\n")));
  const std::string config = (home.path() + QStringLiteral("/Config.ini")).toStdString();
  const Gbk history = GbkOf(U("历史"));

  Reader reader;
  MainWindow& window = *reader.window;
  reader.prompt.answers = {prompt::kAnswerNo};  // no restore
  QVERIFY(window.Start({}));
  auto* open1 = window.findChild<QAction*>(QStringLiteral("open1"));
  QVERIFY(open1 && open1->isVisible());
  QVERIFY(QFile::remove(gone));

  QCOMPARE(reader.Said(), QStringList{U("36 询问: 是否恢复上次阅读小说内容？")});
  reader.prompt.answers = {remove ? prompt::kAnswerYes : prompt::kAnswerNo};
  window.OnRecentItemClicked(1);
  QCOMPARE(reader.Said(),
           QStringList{U("20 错误: 找不到 ") + gone +
                       U(" 请确定文件是否存在！\r\n是否把它从最近打开的列表中删除？")});
  QVERIFY(window.state().novelPath.empty());
  if (remove) {
    QCOMPARE(IniRead(config, history, history + "1"), GbkOf(folder));
    QCOMPARE(IniRead(config, history, history + "2"), GbkOf(kept));
    QCOMPARE(IniRead(config, history, history + "3", "none"), Gbk("none"));
    QCOMPARE(open1->text(), folder);
  } else {
    QCOMPARE(IniRead(config, history, history + "1"), GbkOf(gone));
    QVERIFY(!open1->isVisible());
  }

  // The folder: its reason, and the entry stays where it is.
  const int folderEntry = remove ? 1 : 2;
  window.OnRecentItemClicked(folderEntry);
  QCOMPARE(reader.Said(),
           QStringList{U("16 错误: 无法打开小说 ") + folder + U("：是文件夹，不是文件")});
  QCOMPARE(IniRead(config, history, history + QByteArray::number(folderEntry).toStdString()),
           GbkOf(folder));
  QVERIFY(window.state().novelPath.empty());
}

// Pipes where the chosen template keeps its View.ini and a picture, and where the style sheet
// goes: the window shows at start and the page comes (the reader never opens a pipe); what could
// not be written is said once, with its path and why.
void HostileFilesTest::PipesInTheTemplateHoldNothingUp() {
  test::TempHome home;
  home.WriteFile(U("模板/管/View.htm"),
                 "<html><head><link href='../css.css' rel='stylesheet'></head><body>"
                 "<p id=banner>pipes</p><img id=pic src='pic.png'>"
                 "<span id=BookName></span><span id=BookContent></span></body></html>");
  MakeFifo(home.path() + U("/模板/管/View.ini"));
  MakeFifo(home.path() + U("/模板/管/pic.png"));
  MakeFifo(home.path() + U("/模板/css.css"));
  home.WriteFile(QStringLiteral("Config.ini"), GbkBytes(U("[程序]\r\n显示模板=管\r\n")));
  home.WriteFile(U("novels/a.txt"), SmallNovel());

  Reader reader;
  AcceptFirstOpen();
  QVERIFY(reader.window->Start({home.path() + U("/novels/a.txt")}));
  QVERIFY(reader.window->isVisible());
  reader.Show(1);
  QCOMPARE(test::ElementText(reader.view(), QStringLiteral("banner")), U("pipes"));
  QCOMPARE(test::ElementText(reader.view(), QStringLiteral("BookName")), U("第一章　山"));
  // The style sheet as generated stands in for the pipe.
  QCOMPARE(reader.Script(QStringLiteral("getComputedStyle(document.body).lineHeight")),
           QStringLiteral("24px"));
  QTRY_COMPARE_WITH_TIMEOUT(
      reader.Script(QStringLiteral("document.getElementById('pic').complete")),
      QStringLiteral("true"), 20000);
  QCOMPARE(reader.Script(QStringLiteral("document.getElementById('pic').naturalWidth")),
           QStringLiteral("0"));
  const QString notRegular = U("\r\n目标不是普通文件（管道或设备）");
  QCOMPARE(reader.Said(),
           (QStringList{
               U("16 错误: 设置写入失败：") + home.path() + U("/模板/css.css") + notRegular,
               U("16 错误: 设置写入失败：") + home.path() + U("/模板/管/View.ini") + notRegular}));
  // Written again with the next style: not said again, and the pipes stay pipes.
  reader.window->RunToolbarCommand(3);  // "加粗"
  reader.Show(2);
  QCOMPARE(reader.Said(), QStringList());
  for (const char* pipe : {"/模板/管/View.ini", "/模板/css.css"}) {
    struct stat info {};
    QVERIFY(::stat(QFile::encodeName(home.path() + U(pipe)).constData(), &info) == 0);
    QVERIFY(S_ISFIFO(info.st_mode));
  }
}

// A template folder that is a link out of the template folder is no template: the page comes
// from "默认", nothing is written where it leads, and the page cannot load its files. A link at
// "默认" becomes a real folder at start, its target left alone.
void HostileFilesTest::TemplateFoldersLinkedOutServeAndTakeNothing() {
  namespace fs = std::filesystem;
  test::TempHome home;
  QTemporaryDir elsewhere;
  const QString outside = elsewhere.path();
  const QByteArray skeleton =
      "<html><body><p id=banner>outside</p><span id=BookName></span>"
      "<span id=BookContent></span></body></html>";
  for (const char* name : {"View.htm", "secret.htm"}) {
    QFile file(outside + QLatin1Char('/') + QString::fromUtf8(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(skeleton);
  }
  QVERIFY(QDir().mkpath(home.path() + U("/模板")));
  fs::create_directory_symlink(outside.toStdString(), (home.path() + U("/模板/外")).toStdString());
  fs::create_directory_symlink(outside.toStdString(),
                               (home.path() + U("/模板/默认")).toStdString());
  home.WriteFile(QStringLiteral("Config.ini"), GbkBytes(U("[程序]\r\n显示模板=外\r\n")));
  home.WriteFile(U("novels/a.txt"), SmallNovel());
  const QStringList outsideBefore = Listing(outside);

  Reader reader;
  AcceptFirstOpen();
  QVERIFY(reader.window->Start({home.path() + U("/novels/a.txt")}));
  reader.Show(1);
  QCOMPARE(test::ElementText(reader.view(), QStringLiteral("banner")), QString());
  QCOMPARE(test::ElementText(reader.view(), QStringLiteral("BookName")), U("第一章　山"));
  QVERIFY(reader.view()->url().path().contains(U("/默认/View.htm")));
  QVERIFY(!fs::is_symlink((home.path() + U("/模板/默认")).toStdString()));
  QVERIFY(QFileInfo(home.path() + U("/模板/默认/View.ini")).isFile());
  QCOMPARE(Listing(outside), outsideBefore);
  // Neither the program's load nor a page's reaches the files there.
  for (const QString& address :
       {U("mzbook://local/模板/外/secret.htm"), U("mzbook://local/模板/外/View.htm")}) {
    QSignalSpy failed(reader.view(), &ReadingView::loadFailed);
    QSignalSpy complete(reader.view(), &ReadingView::documentComplete);
    reader.view()->Navigate(QUrl(address));
    QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty() || !complete.isEmpty(), 20000);
    QVERIFY2(test::ElementText(reader.view(), QStringLiteral("banner")).isEmpty(),
             qPrintable(address));
  }
  QVERIFY(reader.prompt.shown.empty());
}

// A home folder that cannot be made (a file stands in its path): said once, with the path and
// why; the pages still show, styled, from the built-in skeleton; turning pages says nothing more.
void HostileFilesTest::AHomeFolderThatTakesNoFilesStillShowsPages() {
  QTemporaryDir root;
  {
    QFile blocker(root.path() + QStringLiteral("/file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
  }
  const QString homePath = root.path() + QStringLiteral("/file/home");
  test::Environment env;
  env.Set("MZREADER_HOME", homePath.toUtf8());
  QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/novels")));
  {
    QFile novel(root.path() + QStringLiteral("/novels/a.txt"));
    QVERIFY(novel.open(QIODevice::WriteOnly));
    novel.write(SmallNovel());
  }

  Reader reader;
  AcceptFirstOpen();
  QVERIFY(reader.window->Start({root.path() + QStringLiteral("/novels/a.txt")}));
  QCOMPARE(reader.Said(), QStringList{U("16 错误: 设置无法保存：") + homePath +
                                      U("：文件夹不存在\r\n本次对设置的改动不会保留。")});
  for (int item : {1, 2, 3}) {
    reader.Show(item);
    QCOMPARE(test::ElementText(reader.view(), QStringLiteral("BookName")),
             QString::fromStdString(GbkToUtf8(reader.window->state().contents.Text(item))));
  }
  QVERIFY(test::ElementText(reader.view(), QStringLiteral("BookContent")).contains(U("林下。")));
  QCOMPARE(reader.Script(QStringLiteral("getComputedStyle(document.body).lineHeight")),
           QStringLiteral("24px"));
  QCOMPARE(reader.Said(), QStringList());
}

}  // namespace mz

MZ_GUI_TEST_MAIN(mz::HostileFilesTest)
#include "hostile_files_test.moc"
