// What the reader looks like: the contrast of the page's texts measured on screen for the day
// colours, the night palette and a dark pair of the user's; the tree and the control panel in the
// same colours; a title of any length in its box; English text that wraps; the reflow; and pages
// that always have their real title and content.

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>
#include <map>

#include "app/display/reading_view.h"
#include "app/settings/settings_window.h"
#include "app/shell/qt_text.h"
#include "app/shell/window_parts.h"
#include "core/config/ini.h"
#include "core/config/novel_config.h"
#include "core/display/page_colors.h"
#include "core/files/paths.h"
#include "core/text/encoding.h"
#include "gui_test_support.h"

namespace mz {
namespace {

using test::CopyNovel;
using test::MenuEntry;
using test::Reader;
using test::RunScript;
using test::WhenModal;

Gbk G(const char* utf8) { return Utf8ToGbk(utf8); }

void SetProgramKey(const test::TempHome& home, const char* section, const char* key,
                   const std::string& value) {
  QVERIFY(IniWrite((home.path() + U("/Config.ini")).toStdString(), G(section), G(key), value).ok);
}

// The page goes to `query` by its own link, as a click does.
void FollowLink(Reader& reader, const char* query) {
  RunScript(reader.view(), QStringLiteral("document.location='%1'").arg(U(query)));
}

QString Html(Reader& reader, const char* id) {
  return RunScript(reader.view(), QStringLiteral("(function(){var e=document.getElementById('%1');"
                                                 "return e?e.innerHTML:'';})()")
                                      .arg(U(id)))
      .toString();
}

int ColorNumber(QRgb pixel) { return qRed(pixel) + qGreen(pixel) * 256 + qBlue(pixel) * 65536; }

// The text and background of a rectangle of the screen: the background is its most frequent
// colour, the text the colour that stands furthest from it (the glyphs' fully covered pixels).
struct Measured {
  int text = -1;
  int back = -1;
  [[nodiscard]] double contrast() const { return text < 0 ? 0 : ContrastRatio(text, back); }
};

Measured Measure(const QImage& image, const QRect& area) {
  std::map<QRgb, int> counts;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[image.pixel(x, y) & 0xFFFFFF];
  if (counts.size() < 2) return {};
  Measured measured;
  int most = 0;
  for (const auto& [pixel, count] : counts) {
    if (count > most) {
      most = count;
      measured.back = ColorNumber(pixel);
    }
  }
  double best = 0;
  for (const auto& [pixel, count] : counts) {
    const double ratio = ContrastRatio(ColorNumber(pixel), measured.back);
    if (ratio > best) {
      best = ratio;
      measured.text = ColorNumber(pixel);
    }
  }
  return measured;
}

// The rectangle (view pixels) of the first element `selector` matches, scrolled into view.
QRect ElementRect(Reader& reader, const QString& selector) {
  const QVariantList r =
      RunScript(reader.view(),
                QStringLiteral("(function(){var e=document.querySelector(%1);if(!e)return [];"
                               "e.scrollIntoView({block:'center'});var b=e.getBoundingClientRect();"
                               "return [b.left,b.top,b.width,b.height];})()")
                    .arg(ReadingView::JsonString(selector)))
          .toList();
  if (r.size() != 4) return {};
  return QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
}

// What the screen shows of the reading view.
QImage Screenshot(Reader& reader) {
  QWidget* view = reader.view();
  const QPoint origin = view->mapToGlobal(QPoint(0, 0));
  return view->screen()
      ->grabWindow(0, origin.x(), origin.y(), view->width(), view->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// The contrast of the element `selector` on screen, measured once the page has painted it on the
// background `back`.
Measured MeasureOnScreen(Reader& reader, const QString& selector, int back) {
  const QRect area = ElementRect(reader, selector);
  Measured measured;
  (void)QTest::qWaitFor(
      [&] {
        measured = Measure(Screenshot(reader), area);
        return measured.back == back;
      },
      10000);
  return measured;
}

// A window test's own prompt: it sees what the view shows while the restore question is up.
class LookingPrompt : public RecordingUserPrompt {
 public:
  std::function<void()> whileAsked;
  int Ask(const QString& text, const QString& title, int flags) override {
    if (whileAsked) std::exchange(whileAsked, nullptr)();
    return RecordingUserPrompt::Ask(text, title, flags);
  }
};

}  // namespace

class PageLookTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { home_ = std::make_unique<test::TempHome>(); }
  void cleanup() { home_.reset(); }

  void textsStayReadableOnScreen_data();
  void textsStayReadableOnScreen();
  void aLongTitleStaysInItsBoxAndEnglishWraps();
  void reflowChangesOnlyWhatIsShown();
  void everyPageHasItsTitleAndContent();
  void theRestoreQuestionStandsOverTheWelcomePage();
  void settingsOkShowsWhatWasShownRestyled_data();
  void settingsOkShowsWhatWasShownRestyled();
  void aSitePageThatCannotLoadSaysSoInChinese();

 private:
  std::unique_ptr<test::TempHome> home_;
};

void PageLookTest::textsStayReadableOnScreen_data() {
  QTest::addColumn<QString>("colours");
  QTest::addColumn<int>("text");
  QTest::addColumn<int>("back");
  QTest::newRow("the default colours") << U("default") << 0 << 16641761;
  QTest::newRow("the night palette") << U("night") << kNightFontColor << kNightBackColor;
  QTest::newRow("#C0C0C0 on #202020") << U("dark pair") << 0xC0C0C0 << 0x202020;
}

// Body text, links and the contents page's cells keep 4.5 : 1 against their background, as the
// screen shows them; the tree and the control panel take the page's colours.
void PageLookTest::textsStayReadableOnScreen() {
  QFETCH(QString, colours);
  QFETCH(int, text);
  QFETCH(int, back);
  if (colours == u"dark pair") {
    SetProgramKey(*home_, "显示区", "字体颜色", std::to_string(text));
    SetProgramKey(*home_, "显示区", "背景颜色", std::to_string(back));
  }
  // The control panel shows.
  home_->WriteFile(U("模板/默认/View.ini"),
                   QByteArray::fromStdString(G("[设定]\r\n控制键面板=可视\r\n")));
  const QString novel = test::XiyoujiByChapters(*home_);
  Reader reader;
  QVERIFY(reader.window->Start({novel}));
  reader.window->resize(900, 700);
  test::ShowContentsItem(*reader.window, reader.ItemStartingWith(U("第三回")));
  if (colours == u"night") {
    // "夜间模式": the page again in the night palette, the choice stored.
    QSignalSpy shown(reader.window.get(), &MainWindow::pageShown);
    MenuEntry(*reader.window, {"查看(&V)", "夜间模式"})->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
    QCOMPARE(IniRead((home_->path() + U("/Config.ini")).toStdString(), G("显示区"), G("夜间模式")),
             G("启用"));
    // The day colours stay the style's.
    QCOMPARE(reader.window->state().style.backColor, 16641761);
  }
  const PageColors colors = PageColorsFor(text, back);
  QPalette tree = reader.tree()->palette();
  QCOMPARE(tree.color(QPalette::Base), FromColorNumber(back));
  QCOMPARE(tree.color(QPalette::Text), FromColorNumber(text));
  QWidget* panel = reader.window->controlPanel();
  QVERIFY(panel->height() > 0);
  QCOMPARE(panel->palette().color(QPalette::Window), FromColorNumber(back));
  for (LinkLabel* link : panel->findChildren<LinkLabel*>())
    QCOMPARE(link->palette().color(QPalette::WindowText), FromColorNumber(colors.link));

  const struct {
    const char* what;
    const char* selector;
    bool contents;  // on the contents page
    int back;
  } parts[] = {
      {"body text", "#BookContent span[data-at]", false, back},
      {"a footer link", "#Foot a", false, back},
      {"a link of the contents", "#BookContent td:not([bgcolor]) a", true, back},
      {"a link in a contents cell", "#BookContent td[bgcolor] a", true, colors.cell},
  };
  for (const auto& part : parts) {
    if (part.contents && !Html(reader, "BookContent").contains(U("?Goto=1"))) {
      FollowLink(reader, "?Goto=List");
      QTRY_VERIFY_WITH_TIMEOUT(Html(reader, "BookContent").contains(U("?Goto=1")), 20000);
    }
    const Measured measured = MeasureOnScreen(reader, U(part.selector), part.back);
    QVERIFY2(measured.back == part.back, part.what);
    QVERIFY2(measured.contrast() >= kReadableContrast,
             qPrintable(U(part.what) + QStringLiteral(": %1").arg(measured.contrast())));
  }
}

// A 200-character heading keeps to its box above the text at 800 pixels; an English novel wraps
// at the window's width, without a horizontal scroll bar.
void PageLookTest::aLongTitleStaysInItsBoxAndEnglishWraps() {
  const QByteArray heading =
      QByteArray::fromStdString(G("第一章 ")) + QByteArray::fromStdString(G("长")).repeated(200);
  home_->WriteFile(U("novels/长题.txt"),
                   heading + "\r\n" + QByteArray::fromStdString(G("　　正文。\r\n")).repeated(40));
  const QString novel = home_->path() + U("/novels/长题.txt");
  QVERIFY(NovelConfig((home_->path() + U("/novels/长题.mzcfg")).toStdString())
              .SetPaginationMode(G("直接分页"))
              .ok);
  Reader reader;
  QVERIFY(reader.window->Start({novel}));
  reader.window->resize(800, 600);
  test::ShowContentsItem(*reader.window, 1);
  const QVariantList boxes =
      RunScript(reader.view(),
                QStringLiteral("(function(){var t=document.getElementById('BookName')"
                               ".getBoundingClientRect(),c=document.getElementById('BookContent')"
                               ".getBoundingClientRect(),e=document.getElementById('BookName');"
                               "return [t.bottom,c.top,e.scrollWidth<=e.clientWidth+1,"
                               "e.scrollHeight<=e.clientHeight+1,t.height];})()"))
          .toList();
  QCOMPARE(boxes.size(), 5);
  QVERIFY2(boxes[0].toDouble() <= boxes[1].toDouble(), "the title box runs into the text");
  QVERIFY2(boxes[2].toBool() && boxes[3].toBool(), "the title overflows its box");
  QVERIFY(boxes[4].toDouble() > 60);  // it grew with the title

  const QString english = CopyNovel(*home_, "frankenstein.gbk.txt", U("frankenstein.txt"));
  QVERIFY(NovelConfig((home_->path() + U("/novels/frankenstein.mzcfg")).toStdString())
              .SetPaginationMode(G("按字数分"))
              .ok);
  reader.window->OpenNovel(GbkPath(english.toStdString()));
  test::ShowContentsItem(*reader.window, 2);
  const QString scroll = QStringLiteral(
      "(function(){var s=document.scrollingElement;"
      "return [s.scrollWidth,s.clientWidth];})()");
  const QVariantList widths = RunScript(reader.view(), scroll).toList();
  QCOMPARE(widths.size(), 2);
  QVERIFY2(widths[0].toInt() <= widths[1].toInt(),
           qPrintable(QStringLiteral("%1 > %2").arg(widths[0].toInt()).arg(widths[1].toInt())));
}

// "段落重排" joins the hard-wrapped lines of an English novel into paragraphs and "合并空行" folds
// blank lines, per novel; the place inside the page stays.
void PageLookTest::reflowChangesOnlyWhatIsShown() {
  const QString english = CopyNovel(*home_, "frankenstein.gbk.txt", U("frankenstein.txt"));
  const NovelConfig config((home_->path() + U("/novels/frankenstein.mzcfg")).toStdString());
  QVERIFY(config.SetPaginationMode(G("按字数分")).ok);
  Reader reader;
  QVERIFY(reader.window->Start({}));
  QAction* reflow = MenuEntry(*reader.window, {"查看(&V)", "段落重排"});
  QAction* fold = MenuEntry(*reader.window, {"查看(&V)", "合并空行"});
  QVERIFY(!reflow->isEnabled() && !fold->isEnabled());
  reader.window->OpenNovel(GbkPath(english.toStdString()));
  QVERIFY(reflow->isEnabled() && !reflow->isChecked() && !fold->isEnabled());
  test::ShowContentsItem(*reader.window, 3);
  const QString lines = reader.Status(4);
  const QString spans = QStringLiteral("document.querySelectorAll('span[data-at]').length");
  const int shownLines = RunScript(reader.view(), spans).toInt();
  const QString text = RunScript(reader.view(), QStringLiteral("document.getElementById("
                                                               "'BookContent').innerText"))
                           .toString();

  QSignalSpy shown(reader.window.get(), &MainWindow::pageShown);
  reflow->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
  QCOMPARE(config.Reflow(), (NovelConfig::ReflowChoice{true, false}));
  QVERIFY(fold->isEnabled());
  QCOMPARE(reader.window->selectedIndex(), 3);
  // The same lines of the file, fewer paragraphs.
  QCOMPARE(RunScript(reader.view(), spans).toInt(), shownLines);
  QVERIFY(reader.Status(4) != lines);
  const QString joined = RunScript(reader.view(), QStringLiteral("document.getElementById("
                                                                 "'BookContent').innerText"))
                             .toString();
  QVERIFY(joined.count(QLatin1Char('\n')) < text.count(QLatin1Char('\n')));

  shown.clear();
  fold->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
  QCOMPARE(config.Reflow(), (NovelConfig::ReflowChoice{true, true}));
  // Off again: the page as the file has it.
  shown.clear();
  reflow->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
  QVERIFY(!fold->isEnabled());
  QCOMPARE(reader.Status(4), lines);
}

// The contents page, the root item and every page show their real title and content; the
// skeleton's placeholders never stay on screen.
void PageLookTest::everyPageHasItsTitleAndContent() {
  const QString novel = test::XiyoujiByChapters(*home_);
  Reader reader;
  QVERIFY(reader.window->Start({novel}));
  const auto title = [&reader] { return test::ElementText(reader.view(), U("BookName")); };
  // A novel opened for the first time shows its contents under its name.
  QTRY_VERIFY_WITH_TIMEOUT(Html(reader, "BookContent").contains(U("?Goto=1")), 20000);
  QTRY_COMPARE_WITH_TIMEOUT(title(), U("西游记"), 20000);

  test::ShowContentsItem(*reader.window, 0);
  QCOMPARE(title(), U("正文"));
  QVERIFY(Html(reader, "BookContent").contains(U("?Goto=100")));

  test::ShowContentsItem(*reader.window, 5);
  QSignalSpy shown(reader.window.get(), &MainWindow::pageShown);
  FollowLink(reader, "?Goto=Next");
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
  QVERIFY(title().startsWith(U("第六回")));

  FollowLink(reader, "?Goto=List");
  QTRY_VERIFY_WITH_TIMEOUT(Html(reader, "BookContent").contains(U("?Goto=1")), 20000);
  QCOMPARE(title(), U("西游记"));
  for (const char* id : {"BookName", "BookContent"})
    QVERIFY(!test::ElementText(reader.view(), U(id)).contains(U("载入中")));
}

// With Yes to come, the novel's page loads behind the question, and the question stands over the
// welcome page meanwhile.
void PageLookTest::theRestoreQuestionStandsOverTheWelcomePage() {
  const QString novel = test::XiyoujiByChapters(*home_);
  QVERIFY(NovelConfig((home_->path() + U("/novels/西游记.mzcfg")).toStdString())
              .SetReadingPlace(3, 0)
              .ok);
  SetProgramKey(*home_, "历史", "历史1", GbkPath(novel.toStdString()));
  LookingPrompt prompt;
  platform::FakeHotKeyBackend keys;
  MainWindowOptions options;
  options.prompt = &prompt;
  options.hotKeyBackend = &keys;
  MainWindow window(std::move(options));
  bool welcomeSeen = false;
  prompt.whileAsked = [&] {
    // What is on screen while the question waits: the welcome page over the loading skeleton.
    welcomeSeen = QTest::qWaitFor(
        [&] {
          return RunScript(window.readingView(),
                           QStringLiteral("(function(){var f=document.getElementById('mz-cover');"
                                          "var d=f&&f.contentDocument;return !!(d&&"
                                          "d.getElementById('welcome'));})()"))
              .toBool();
        },
        20000);
  };
  QSignalSpy shown(&window, &MainWindow::pageShown);
  QVERIFY(window.Start({}));
  QVERIFY(welcomeSeen);
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
  QVERIFY(test::ElementText(window.readingView(), U("BookName")).startsWith(U("第三回")));
  QCOMPARE(RunScript(window.readingView(), QStringLiteral("!!document.getElementById('mz-cover')"))
               .toBool(),
           false);
}

void PageLookTest::settingsOkShowsWhatWasShownRestyled_data() {
  QTest::addColumn<QString>("shown");
  QTest::newRow("the welcome page") << U("welcome");
  QTest::newRow("the contents page") << U("contents");
  QTest::newRow("a page") << U("page");
}

// OK on "常规" shows what was on screen before, in the new style: never the bare skeleton.
void PageLookTest::settingsOkShowsWhatWasShownRestyled() {
  QFETCH(QString, shown);
  const QString novel = test::XiyoujiByChapters(*home_);
  Reader reader;
  QVERIFY(reader.window->Start(shown == u"welcome" ? QStringList{} : QStringList{novel}));
  if (shown == u"welcome") {
    QTRY_VERIFY_WITH_TIMEOUT(test::ElementText(reader.view(), U("welcome")).contains(U("欢迎")),
                             20000);
  } else {
    QTRY_VERIFY_WITH_TIMEOUT(Html(reader, "BookContent").contains(U("?Goto=1")), 20000);
    if (shown == u"page") test::ShowContentsItem(*reader.window, 7);
  }
  const int styleGeneration = reader.view()->styleGeneration();
  WhenModal<SettingsWindow>([](SettingsWindow* window) {
    window->findChild<QLineEdit*>(U("编辑框_常规_行间距"))->setText(U("2"));
    test::ClickButton(window, "按钮2");
  });
  MenuEntry(*reader.window, {"查看(&V)", "显示选项(&O)"})->trigger();
  QCOMPARE(reader.view()->styleGeneration(), styleGeneration + 1);
  if (shown == u"welcome") {
    QTRY_VERIFY_WITH_TIMEOUT(test::ElementText(reader.view(), U("welcome")).contains(U("欢迎")),
                             20000);
    return;
  }
  const QString lineHeight =
      QStringLiteral("getComputedStyle(document.getElementById('BookContent')).lineHeight");
  QTRY_VERIFY_WITH_TIMEOUT(RunScript(reader.view(), lineHeight).toString() == U("32px"), 20000);
  // The restyled skeleton shows its new line height as soon as it has loaded; what was shown is
  // written into it a moment later.
  if (shown == u"contents") {
    QTRY_VERIFY_WITH_TIMEOUT(Html(reader, "BookContent").contains(U("?Goto=1")), 20000);
    QCOMPARE(test::ElementText(reader.view(), U("BookName")), U("西游记"));
  } else {
    QTRY_VERIFY_WITH_TIMEOUT(
        test::ElementText(reader.view(), U("BookName")).startsWith(U("第七回")), 20000);
  }
}

// "问题建议提交" offline: a short page in Chinese instead of the engine's own error page.
void PageLookTest::aSitePageThatCannotLoadSaysSoInChinese() {
  Reader reader;
  QVERIFY(reader.window->Start({}));
  reader.window->OpenFeedbackPage();
  QTRY_COMPARE_WITH_TIMEOUT(test::ElementText(reader.view(), U("unreachable")),
                            U("无法打开“问题建议提交”"), 20000);
  QVERIFY(reader.view()->url().scheme() != u"mzbook");
}

}  // namespace mz

MZ_GUI_TEST_MAIN(mz::PageLookTest)
#include "page_look_test.moc"
