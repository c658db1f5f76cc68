// The pinyin and speech windows: PinyinPopup (cells, geometry, messages, reading a cell), the input
// window and the expression help, and the main window's commands that open them. Speech goes to
// fake engines.

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "app/display/reading_view.h"
#include "app/pinyin/pinyin_input_window.h"
#include "app/pinyin/pinyin_popup.h"
#include "app/pinyin/regex_help_window.h"
#include "app/reader/main_window.h"
#include "app/shell/user_prompt.h"
#include "core/config/novel_config.h"
#include "core/config/program_config.h"
#include "core/text/encoding.h"
#include "gui_test_support.h"
#include "platform/global_hotkey.h"
#include "platform/speech/speech_engine.h"

namespace mz {
namespace {

using platform::FakeSpeechEngine;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
QString Repeat(const char* utf8, int n) { return U(utf8).repeated(n); }

// The voice both harnesses offer. A popup opened with it in the list raises no missing-voice
// message; with "Greek" alone it does, as PopupMessages checks.
constexpr char kMandarin[] = "Chinese (Mandarin, latin as Pinyin)";

// A popup opened directly, with recorded prompts and a fake voice.
struct PopupBench {
  // Declared before config on purpose: members are initialised in declaration order, and the path
  // of config is built from home.
  test::TempHome home;
  RecordingUserPrompt prompt;
  FakeSpeechEngine voice;
  ProgramConfig config{(home.path() + QStringLiteral("/Config.ini")).toStdString()};
  // Open() fills this and the popup rewrites it in its full-width form, so a test can read the
  // converted text here afterwards.
  Gbk text;

  PopupBench() { voice.voices = {"Greek", kMandarin}; }
  // Passes nullptr as the last argument and returns a raw pointer, which the tests put in a
  // unique_ptr. The result is null when the text yields no cell, as for a bare line break. Each
  // call overwrites text, even while an earlier popup is still open.
  PinyinPopup* Open(const QString& shown, bool debugMode = false) {
    text = Utf8ToGbk(shown.toStdString());
    return PinyinPopup::Open(text, {prompt, voice, config, debugMode}, nullptr);
  }
};

// One reader window with recorded prompts and fake hot keys and voices.
struct Reader {
  // The fakes stand before window because the options carry their addresses: members are destroyed
  // in reverse order, so the window goes first and never outlives what it points to.
  RecordingUserPrompt prompt;
  platform::FakeHotKeyBackend keys;
  // Two separate fakes, so a test can tell whether a call came from the popup or from the voice
  // tab of the settings.
  FakeSpeechEngine pinyinVoice;
  FakeSpeechEngine settingsVoice;
  std::unique_ptr<MainWindow> window;

  Reader() {
    pinyinVoice.voices = {kMandarin};
    MainWindowOptions options;
    options.prompt = &prompt;
    // Replaces the ending of the program with nothing, so that a window which asks for it cannot
    // end the test process.
    options.endProgram = [](int) {};
    options.hotKeyBackend = &keys;
    options.pinyinVoice = &pinyinVoice;
    options.settingsVoice = &settingsVoice;
    window = std::make_unique<MainWindow>(std::move(options));
  }
};

// A cell's text is its reading, a line feed and the character. Without a reading it starts with
// the line feed, as in "\nａ".
QStringList CellTexts(const PinyinPopup* popup) {
  QStringList texts;
  for (const QLabel* cell : popup->cells()) texts << cell->text();
  return texts;
}

}  // namespace

// Qt Test runs a slot once per row of the slot with the same name and "_data". Each test builds
// its own bench or reader, so none relies on what another left behind.
class PinyinWindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void PopupGeometry_data();
  void PopupGeometry();
  void PopupCellsAreTheFullWidthCharacters();
  void PopupMessages();
  void RightClickReadsTheCell_data();
  void RightClickReadsTheCell();
  void InputWindowFromTheViewMenu();
  void SelectionFromTheContextMenuAndTheToolbar();
  void HelpMenuOpensTheExpressionHelp();
};

void PinyinWindowsTest::PopupGeometry_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("outerWidth");
  QTest::addColumn<int>("outerHeight");
  QTest::addColumn<bool>("limitMessage");
  // The sizes follow from 42 x 32 cells, 15 to a row, with a margin of 8 on every side and a frame
  // of 6 x 22. One cell gives 8 + 42 + 8 + 6 = 64 by 8 + 32 + 8 + 22 = 70; a full row is 15 * 42 +
  // 16 + 6 = 652 wide.
  QTest::newRow("one") << 1 << 64 << 70 << false;
  QTest::newRow("one full row") << 15 << 652 << 70 << false;
  QTest::newRow("a second row") << 16 << 652 << 102 << false;
  // 255 cells are exactly 17 rows of 15: 17 * 32 + 16 + 22 = 582. The row with 300 is cut to the
  // same 255, so it has the same size and differs only by the message.
  QTest::newRow("17 rows") << 255 << 652 << 582 << false;
  QTest::newRow("over the limit") << 300 << 652 << 582 << true;
}

void PinyinWindowsTest::PopupGeometry() {
  QFETCH(int, count);
  QFETCH(int, outerWidth);
  QFETCH(int, outerHeight);
  QFETCH(bool, limitMessage);
  PopupBench bench;
  // "好" is already full-width, so each repetition makes one cell and count is the number of cells
  // up to the limit.
  std::unique_ptr<PinyinPopup> popup(bench.Open(Repeat("好", count)));
  QVERIFY(popup);
  QCOMPARE(popup->windowTitle(), U("汉字拼音标注及发音"));
  QCOMPARE(int(popup->cells().size()), std::min(count, 255));
  // The outer size less the frame of the design (6 x 22) is the client size.
  QCOMPARE(popup->size(), QSize(outerWidth - 6, outerHeight - 22));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The outer size is centred, not the client size. On a screen 1920 wide one cell gives x = (1920
  // - 64) / 2 = 928. The maximum with 0 covers a screen smaller than the popup.
  QCOMPARE(popup->pos(), QPoint(std::max(0, (screen.width() - outerWidth) / 2),
                                std::max(0, (screen.height() - outerHeight) / 2)));
  if (limitMessage) {
    QCOMPARE(bench.prompt.shown.size(), std::size_t{1});
    QCOMPARE(bench.prompt.shown[0].text, U("程序限制最多显示255全角字符！"));
    QCOMPARE(bench.prompt.shown[0].title, U("信息"));
    QCOMPARE(bench.prompt.shown[0].flags, 64);
  } else {
    QVERIFY(bench.prompt.shown.empty());
  }
  // Row 0 black on white, row 1 white on blue, 42 x 32 cells from (8, 8).
  const QLabel* first = popup->cells().front();
  QCOMPARE(first->geometry(), QRect(8, 8, 42, 32));
  QCOMPARE(first->palette().color(QPalette::Window), QColor(Qt::white));
  QCOMPARE(first->palette().color(QPalette::WindowText), QColor(Qt::black));
  // Cells count from 0, so index 15 is the first of the second row, at y = 8 + 32 = 40. With 15
  // cells or fewer it does not exist.
  if (count > 15) {
    const QLabel* second = popup->cells()[15];
    QCOMPARE(second->geometry(), QRect(8, 40, 42, 32));
    QCOMPARE(second->palette().color(QPalette::Window), QColor(Qt::blue));
    QCOMPARE(second->palette().color(QPalette::WindowText), QColor(Qt::white));
    QVERIFY(second->isVisible());
  }
  // The template label 标签1 (the first child of that name) stays hidden.
  QVERIFY(popup->findChild<QLabel*>(U("标签1")) != popup->cells().front());
  QVERIFY(!popup->findChild<QLabel*>(U("标签1"))->isVisible());
}

void PinyinWindowsTest::PopupCellsAreTheFullWidthCharacters() {
  PopupBench bench;
  // Half-width letter, digit and space each become a full-width cell without a reading. The CR LF
  // makes no cell, so 說 and 重 follow each other and five cells result.
  std::unique_ptr<PinyinPopup> popup(bench.Open(U("a1 說\r\n重")));
  QVERIFY(popup);
  QCOMPARE(CellTexts(popup.get()),
           QStringList({U("\nａ"), U("\n１"), U("\n　"), U("shuō\n說"), U("zhòng\n重")}));
  // The hand-over text keeps its full-width form; each cell's caption is reading CR LF character.
  QCOMPARE(bench.text, Utf8ToGbk("ａ１　說\r\n重"));
  // The property holds GBK bytes with CR LF, while the label's own text has a line feed alone.
  QCOMPARE(popup->cells()[3]->property("caption").toByteArray().toStdString(),
           Utf8ToGbk("shuō\r\n說"));

  // The debug mode shows its own sentence.
  std::unique_ptr<PinyinPopup> debug(bench.Open(U("好"), true));
  QVERIFY(debug);
  // The text given was the single character "好", so more than ten cells show that the debug
  // sentence took its place.
  QVERIFY(debug->cells().size() > 10);
  QVERIFY(GbkToUtf8(bench.text).find("拼音测试") != std::string::npos);
}

void PinyinWindowsTest::PopupMessages() {
  {
    // Neither voice installed: the message, then the popup all the same.
    PopupBench bench;
    bench.voice.voices = {"Greek"};
    // The missing voice is put as a question and needs an answer ready; with No the popup still
    // opens.
    bench.prompt.answers = {prompt::kAnswerNo};
    std::unique_ptr<PinyinPopup> popup(bench.Open(U("好")));
    QVERIFY(popup);
    QCOMPARE(bench.prompt.shown.size(), std::size_t{1});
    QCOMPARE(bench.prompt.shown[0].title, U("找不到语音库"));
    QCOMPARE(bench.prompt.shown[0].flags, 20);
    QVERIFY(bench.prompt.shown[0].text.startsWith(U("找不到指定语音库")));
  }
  {
    // Nothing to show.
    PopupBench bench;
    QVERIFY(!bench.Open(QStringLiteral("\r\n")));
    QCOMPARE(bench.prompt.shown.size(), std::size_t{1});
    QCOMPARE(bench.prompt.shown[0].text, U("无内容"));
    QCOMPARE(bench.prompt.shown[0].title, U("信息"));
    QCOMPARE(bench.prompt.shown[0].flags, 64);
  }
}

// A right click reads the cell: its character, or its reading for a voice that reads pinyin.
// Without an engine or a sound output the popup shows all the same, and the click says, in
// Chinese, what is missing.
void PinyinWindowsTest::RightClickReadsTheCell_data() {
  // The first three columns set up the fake engine. A row fills either spoken or message, and the
  // test chooses its branch by whether message is empty.
  QTest::addColumn<bool>("usable");
  QTest::addColumn<bool>("soundOutput");
  QTest::addColumn<bool>("readsPinyin");
  QTest::addColumn<QString>("spoken");
  QTest::addColumn<QString>("message");
  QTest::newRow("the character") << true << true << false << U("好") << QString();
  QTest::newRow("the reading") << true << true << true << U("hǎo") << QString();
  QTest::newRow("no engine") << false << true << false << QString()
                             << U("语音朗读不可用：找不到语音引擎 eSpeak NG 或它的语音数据！");
  QTest::newRow("no sound output")
      << true << false << false << QString() << U("语音朗读不可用：没有可用的声音输出！");
}

void PinyinWindowsTest::RightClickReadsTheCell() {
  QFETCH(bool, usable);
  QFETCH(bool, soundOutput);
  QFETCH(bool, readsPinyin);
  QFETCH(QString, spoken);
  QFETCH(QString, message);
  PopupBench bench;
  bench.voice.usable = usable;
  bench.voice.soundOutput = soundOutput;
  bench.voice.readsPinyin = readsPinyin;
  std::unique_ptr<PinyinPopup> popup(bench.Open(U("你好")));
  QVERIFY(popup);
  // An unusable engine is not reported on opening; the trouble comes up only with the right click
  // below.
  QVERIFY(bench.prompt.shown.empty());
  QVERIFY(QTest::qWaitForWindowExposed(popup.get()));
  // Drops the calls made while the popup opened, so that the lists compared below hold those of
  // the clicks alone.
  bench.voice.calls.clear();
  QTest::mouseClick(popup->cells()[1], Qt::LeftButton);
  QVERIFY(bench.voice.calls.empty());
  QTest::mouseClick(popup->cells()[1], Qt::RightButton);
  if (message.isEmpty()) {
    // The engine is asked for a problem before every reading, and "Speak" follows only when it has
    // none. Cell 1 is 好, so a voice that reads pinyin gets "Speak hǎo".
    QCOMPARE(bench.voice.calls,
             (std::vector<std::string>{"Problem", "Speak " + spoken.toStdString()}));
    QVERIFY(bench.prompt.shown.empty());
  } else {
    QCOMPARE(bench.voice.calls, std::vector<std::string>{"Problem"});
    QCOMPARE(bench.prompt.shown.size(), std::size_t{1});
    const QStringList lines = bench.prompt.shown[0].text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], message);
    QCOMPARE(bench.prompt.shown[0].title, U("错误"));
    QCOMPARE(bench.prompt.shown[0].flags, 16);
  }
}

void PinyinWindowsTest::InputWindowFromTheViewMenu() {
  test::TempHome home;
  Reader reader;
  QVERIFY(reader.window->Start({}));
  // Must be set before the menu entry is triggered, since the window comes up with the clipboard's
  // text already in its edit.
  QGuiApplication::clipboard()->setText(Repeat("字", 300));
  // Shows that the handler ran at all. The checks inside it return only from the lambda, so
  // without this flag a window that never opened would go unnoticed.
  bool checked = false;
  test::WhenModal<PinyinInputWindow>([&](PinyinInputWindow* window) {
    checked = true;
    QCOMPARE(window->windowTitle(), U("汉字注音输入"));
    QCOMPARE(window->findChild<QLabel*>(U("标签1"))->text(),
             U("输入要显示汉字拼音及发声的内容(250字符以内)"));
    QLineEdit* edit = window->edit();
    QCOMPARE(edit->text(), Repeat("字", 250));  // the clipboard, cut to the limit
    edit->setFocus();
    // Puts the cursor at the end without selecting, so the key would append; over a selection it
    // would replace text and the limit would not be tested.
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_A);
    QCOMPARE(edit->text().size(), 250);  // nothing more can be typed
    test::ClickButton(window, "按钮1");  // 清空
    QCOMPARE(edit->text(), QString());
    QTest::keyClicks(edit, QStringLiteral("Ab"));
    QCOMPARE(test::SettingsPageOpenedBy([window] { test::ClickButton(window, "按钮3"); }),
             4);  // 语音设置
    // The voice tab lists the voices with its own speech object.
    QCOMPARE(reader.settingsVoice.calls, (std::vector<std::string>{"Initialise", "VoiceNames"}));
    // Emptied so that the check after the popup has opened proves that the popup leaves this voice
    // alone.
    reader.settingsVoice.calls.clear();
    test::ClickButton(window, "按钮2");  // 确定
  });
  // The handler has to be in place before this call, which returns only after the modal window has
  // closed.
  test::MenuEntry(*reader.window, {"查看(&V)", "汉字拼音标注及发声"})->trigger();
  QVERIFY(checked);
  PinyinPopup* popup = reader.window->pinyinPopup();
  QVERIFY(popup);
  QCOMPARE(CellTexts(popup), QStringList({U("\nＡ"), U("\nｂ")}));
  // The text goes to the popup widened but with its case kept: "Ab" becomes "Ａｂ", also in the
  // reader's state.
  QCOMPARE(reader.window->state().novel.pinyinText, Utf8ToGbk("Ａｂ"));
  // The popup's voice is the pinyin one, prepared for this popup.
  QCOMPARE(reader.pinyinVoice.calls,
           (std::vector<std::string>{"Initialise", "SetVolume 100", "SetRate 2", "VoiceNames",
                                     std::string("SelectVoice ") + kMandarin}));
  QVERIFY(reader.settingsVoice.calls.empty());

  // "语音库设置" of "程序设置" opens the voice tab too.
  QCOMPARE(test::SettingsPageOpenedBy([&reader] {
             test::MenuEntry(*reader.window, {"程序设置", "语音库设置"})->trigger();
           }),
           4);
}

void PinyinWindowsTest::SelectionFromTheContextMenuAndTheToolbar() {
  test::TempHome home;
  const QString novel = test::CopyNovel(home, "yulihun.gbk.txt", QStringLiteral("yulihun.txt"));
  const NovelConfig novelConfig(
      (home.path() + QStringLiteral("/novels/yulihun.mzcfg")).toStdString());
  // Stored before Start, so that opening the novel already finds its pagination mode.
  QVERIFY(novelConfig.SetPaginationMode(Utf8ToGbk("直接分页")).ok);
  Reader reader;
  QVERIFY(reader.window->Start({novel}));
  // Set up before the item is chosen, so that the signal cannot be missed. The script further down
  // needs the page it announces.
  QSignalSpy shown(reader.window.get(), &MainWindow::pageShown);
  QTreeWidget* tree = reader.window->contentsTree();
  QTreeWidgetItemIterator it(tree);
  while (*it && !(*it)->text(0).startsWith(U("第一章"))) ++it;
  // The iterator goes through nested items too and ends as null when no heading matches, which
  // must be caught before it is used.
  QVERIFY(*it);
  tree->setCurrentItem(*it);
  QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);

  // Nothing selected.
  QAction* annotate = test::MenuEntry(*reader.window, {"右键菜单", "拼音标注及发音"});
  annotate->trigger();
  QCOMPARE(reader.prompt.shown.back().text, U("该功能使用前请先选中待操作内容！"));
  QCOMPARE(reader.prompt.shown.back().title, U("提示"));
  QCOMPARE(reader.prompt.shown.back().flags, 64);
  QVERIFY(!reader.window->pinyinPopup());

  // The page title selected: one cell per character of it.
  test::RunScript(reader.window->readingView(),
                  QStringLiteral("var r = document.createRange();"
                                 "r.selectNodeContents(document.getElementById('BookName'));"
                                 "window.getSelection().removeAllRanges();"
                                 "window.getSelection().addRange(r);"));
  // The selection made by the script reaches the view with a delay, so it is polled.
  QTRY_VERIFY_WITH_TIMEOUT(!reader.window->readingView()->selectedText().isEmpty(), 10000);
  const QString title = reader.window->readingView()->selectedText();
  // The message from the attempt without a selection is still in the list, so the count is
  // compared instead of expecting it empty.
  const std::size_t prompts = reader.prompt.shown.size();
  annotate->trigger();
  QCOMPARE(reader.prompt.shown.size(), prompts);
  // A QPointer turns null when its object is deleted, which is how the replacement by the toolbar
  // is noticed below.
  QPointer<PinyinPopup> first = reader.window->pinyinPopup();
  QVERIFY(first);
  QVERIFY(first->cells().size() >= 3);
  QCOMPARE(first->cells()[0]->text(), U("dì\n第"));
  QCOMPARE(first->cells()[1]->text(), U("yī\n一"));
  QCOMPARE(first->cells()[2]->text(), U("zhāng\n章"));
  QVERIFY(title.startsWith(U("第一章")));

  // The toolbar's "注音及发声" opens a new popup in place of the first.
  reader.window->toolbarEntry(16)->trigger();
  // Polled because the old popup may be deleted only once the event loop runs.
  QTRY_VERIFY(!first);
  QVERIFY(reader.window->pinyinPopup());
  QCOMPARE(reader.window->pinyinPopup()->cells()[2]->text(), U("zhāng\n章"));
}

void PinyinWindowsTest::HelpMenuOpensTheExpressionHelp() {
  test::TempHome home;
  Reader reader;
  QVERIFY(reader.window->Start({}));
  bool checked = false;
  test::WhenModal<RegexHelpWindow>([&checked](RegexHelpWindow* window) {
    checked = true;
    QCOMPARE(window->windowTitle(), U("关于正则表达式"));
    // The edit covers the whole client area; the resize below checks that it follows the window at
    // once.
    QCOMPARE(window->edit()->geometry(), window->rect());
    const QString help = window->edit()->toPlainText();
    for (const char* part : {"(第.*?章.*?\\n)", "(第[0-9]{1,5}章 .*?\\n)", "严格区分大小写",
                             "{m,n}", "\\b", "其他字符"})
      QVERIFY2(help.contains(U(part)), part);
    window->resize(700, 500);
    QCOMPARE(window->edit()->geometry(), QRect(0, 0, 700, 500));
    // Ends the modal window, without which the trigger below would not return.
    window->close();
  });
  test::MenuEntry(*reader.window, {"帮助(&H)", "关于表达式"})->trigger();
  QVERIFY(checked);
}

}  // namespace mz

MZ_GUI_TEST_MAIN(mz::PinyinWindowsTest)
#include "pinyin_windows_test.moc"
