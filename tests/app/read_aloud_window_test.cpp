// Reading aloud in the reader window, with a fake speech engine: where the reading starts (the
// selection, the first paragraph in view, the title), the mark of each sentence in the page's
// document and the place it stores, turning pages, sub-pages and chapters, pause, resume and stop
// (Esc and the tray menu), the sleep timer, the voice and speed of the settings, a page turned
// by the user, and what is said when speech is missing.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "app/display/reading_view.h"
#include "app/reader/main_window.h"
#include "app/shell/tray_hider.h"
#include "app/speech/listening_commands.h"
#include "core/config/novel_config.h"
#include "core/config/program_config.h"
#include "core/pagination/locate_page.h"
#include "core/text/encoding.h"
#include "gui_test_support.h"
#include "platform/global_hotkey.h"
#include "platform/speech/speech_engine.h"

namespace mz {
namespace {

using platform::FakeSpeechEngine;
using platform::ReadingState;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
Gbk G(const std::string& utf8) { return Utf8ToGbk(utf8); }

// Lines of one character repeated: each line one long sentence (no punctuation to end or cut it).
std::string LongLine(const char* character) {
  std::string line = "　　";
  for (int i = 0; i < 1990; ++i) line += character;
  return line + "\r\n";
}

constexpr const char* kLongLines[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛"};

// Items: 0 正文, 1 序, 2 第一章 山, 3 第二章 海, 4 第三章 林, 5 第四章 长 (over 20000 bytes: three
// sub-pages), 6 第五章 多 (a page longer than the view).
std::string NovelText() {
  std::string text =
      "引子\r\n"
      "第一章 山\r\n"
      "　　天亮了。他走了！“好吗？”\r\n"
      "　　第二段在这里。\r\n"
      "第二章 海\r\n"
      "　　海上起风。\r\n"
      "第三章 林\r\n"
      "　　林中无人。\r\n"
      "第四章 长\r\n";
  for (const char* character : kLongLines) text += LongLine(character);
  text += "第五章 多\r\n";
  for (int i = 1; i <= 80; ++i) text += "　　这是第" + std::to_string(i) + "段。\r\n";
  return text;
}

// The reader window over that novel with fake voices, recorded prompts and a clock of its own.
struct Reader {
  test::TempHome home;
  RecordingUserPrompt prompt;
  platform::FakeHotKeyBackend keys;
  FakeSpeechEngine pinyinVoice;
  FakeSpeechEngine settingsVoice;
  FakeSpeechEngine voice;  // reads aloud
  ListeningClock::time_point now{};
  std::unique_ptr<MainWindow> window;
  QString novel;

  Reader() {
    voice.voices = {"English", "Chinese (Mandarin, latin as Pinyin)"};
    novel = home.path() + QStringLiteral("/novels/listen.txt");
    home.WriteFile(QStringLiteral("novels/listen.txt"), QByteArray::fromStdString(G(NovelText())));
    (void)config().SetPaginationMode(G("直接分页"));
    MainWindowOptions options;
    options.prompt = &prompt;
    options.endProgram = [](int) {};
    options.hotKeyBackend = &keys;
    options.pinyinVoice = &pinyinVoice;
    options.settingsVoice = &settingsVoice;
    options.readingVoice = &voice;
    options.listeningClock = [this] { return now; };
    window = std::make_unique<MainWindow>(std::move(options));
  }
  ~Reader() { window.reset(); }

  [[nodiscard]] NovelConfig config() const {
    return NovelConfig((home.path() + QStringLiteral("/novels/listen.mzcfg")).toStdString());
  }
  [[nodiscard]] ProgramConfig programConfig() const {
    return ProgramConfig((home.path() + QStringLiteral("/Config.ini")).toStdString());
  }
  [[nodiscard]] ListeningCommands& listening() const { return window->listening(); }
  [[nodiscard]] const ListeningCommands::Actions& actions() const { return listening().actions(); }

  // Starts the window and opens the novel at item `item`.
  void Open(int item) {
    QVERIFY(window->Start({}));
    window->show();
    QApplication::setActiveWindow(window.get());  // shortcuts go to the active window
    window->OpenNovel(Utf8ToGbk(novel.toStdString()));
    Show(item);
  }
  // Item `index` chosen in the contents tree, and its page on screen.
  void Show(int index) { test::ShowContentsItem(*window, index); }
  // Opens the novel at chapter 1 (item 2), starts reading and reads its title out: the engine
  // reads the first sentence.
  void ReadTheFirstChapter() {
    Open(2);
    actions().start->trigger();
    QTRY_COMPARE(Reading(), U("第一章 山"));
    Finish();
    QTRY_COMPARE(Reading(), U("天亮了。"));
  }
  // What the engine is reading now (UTF-8 as a QString); "" between two sentences.
  [[nodiscard]] QString Reading() const { return QString::fromStdString(voice.Reading()); }
  // The sentence being read has been read out.
  void Finish() { QVERIFY(voice.FinishUtterance()); }
  // The text of the reading's mark in the page's document ("" when there is none).
  [[nodiscard]] QString Marked() const {
    return test::RunScript(window->readingView(),
                           QStringLiteral("Array.from(document.querySelectorAll("
                                          "'span[data-mz-reading]')).map(e => e.textContent)"
                                          ".join('')"))
        .toString();
  }
  // The page offset of `utf8` in item `item`'s page.
  [[nodiscard]] int OffsetIn(int item, const char* utf8) const {
    const AppState& state = window->state();
    const PageLocation page = LocatePageText(state.novelText, state.contents, state.pageStore,
                                             state.paginationMode, item);
    return static_cast<int>(page.pageText.find(G(utf8)));
  }
  // Selects `length` characters from the first occurrence of `utf8` in the element `id`.
  void Select(const char* id, const char* utf8, int length) const {
    const QString script =
        QStringLiteral(
            "(function(id, text, length) {"
            "  var root = document.getElementById(id), walker = document.createTreeWalker(root, 4);"
            "  for (var n = walker.nextNode(); n; n = walker.nextNode()) {"
            "    var at = n.data.indexOf(text);"
            "    if (at < 0) continue;"
            "    var r = document.createRange(); r.setStart(n, at); r.setEnd(n, at + length);"
            "    var s = window.getSelection(); s.removeAllRanges(); s.addRange(r); return true;"
            "  }"
            "  return false;"
            "})('%1', %2, %3)")
            .arg(QString::fromUtf8(id), ReadingView::JsonString(U(utf8)))
            .arg(length);
    QVERIFY(test::RunScript(window->readingView(), script).toBool());
  }
};

}  // namespace

class ListeningTest : public QObject {
  Q_OBJECT

 private slots:
  void StartsAtTheTitleAndMarksEachSentence();
  void StartsAtTheSelection_data();
  void StartsAtTheSelection();
  void StartsAtTheFirstParagraphInView();
  void ReadsOnIntoSubPagesAndChapters();
  void PauseResumeAndStop_data();
  void PauseResumeAndStop();
  void GoesOnHiddenAndTheTrayMenuPausesAndStops();
  void SleepTimer_data();
  void SleepTimer();
  void APageTurnedMovesTheReading();
  void VoiceAndSpeedComeFromTheSettings();
  void SaysWhatIsMissing_data();
  void SaysWhatIsMissing();
};

// The page at its top: the title first, then each sentence, each marked in the page while it is
// read, and its place stored as the novel's reading position.
void ListeningTest::StartsAtTheTitleAndMarksEachSentence() {
  Reader reader;
  reader.Open(2);
  reader.actions().start->trigger();
  QTRY_COMPARE(reader.Reading(), U("第一章 山"));
  QTRY_COMPARE(reader.Marked(), U("第一章 山"));
  QCOMPARE(reader.listening().state(), ReadingState::Reading);
  QVERIFY(reader.actions().pause->isEnabled() && reader.actions().stop->isEnabled());
  const struct {
    const char* sentence;
    const char* place;  // the page text the stored place points at
  } steps[] = {{"天亮了。", "天亮了"},
               {"他走了！", "他走了"},
               {"“好吗？”", "“好吗"},
               {"第二段在这里。", "第二段"}};
  for (const auto& step : steps) {
    QSignalSpy marked(&reader.listening(), &ListeningCommands::sentenceMarked);
    reader.Finish();
    QTRY_COMPARE(reader.Reading(), U(step.sentence));
    QTRY_COMPARE(marked.size(), 1);
    QCOMPARE(reader.Marked(), U(step.sentence));
    QCOMPARE(reader.config().ReadingPosition(), Gbk("2"));
    QCOMPARE(reader.config().ReadingOffset(), reader.OffsetIn(2, step.place));
  }
}

void ListeningTest::StartsAtTheSelection_data() {
  QTest::addColumn<QString>("element");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("length");
  QTest::addColumn<QString>("first");
  QTest::newRow("a sentence's start") << U("BookContent") << U("他走了") << 2 << U("他走了！");
  QTest::newRow("inside a sentence") << U("BookContent") << U("亮了") << 1 << U("天亮了。");
  QTest::newRow("the second paragraph")
      << U("BookContent") << U("在这里") << 3 << U("第二段在这里。");
  QTest::newRow("the title") << U("BookName") << U("山") << 1 << U("第一章 山");
}

void ListeningTest::StartsAtTheSelection() {
  QFETCH(QString, element);
  QFETCH(QString, text);
  QFETCH(int, length);
  QFETCH(QString, first);
  Reader reader;
  reader.Open(2);
  reader.Select(element.toUtf8().constData(), text.toUtf8().constData(), length);
  QTest::keyClick(reader.window.get(), Qt::Key_F9);
  QTRY_COMPARE(reader.Reading(), first);
  QTRY_COMPARE(reader.Marked(), first);
}

// Scrolled down, the reading starts at the first paragraph in view, not at the title.
void ListeningTest::StartsAtTheFirstParagraphInView() {
  Reader reader;
  reader.Open(6);
  QVERIFY(
      test::RunScript(
          reader.window->readingView(),
          U("(function() { var w = document.createTreeWalker(document.getElementById("
            "'BookContent'), 4);"
            "  for (var n = w.nextNode(); n; n = w.nextNode()) if (n.data.indexOf('第40段') >= 0) {"
            "    var r = document.createRange(); r.selectNodeContents(n);"
            "    window.scrollBy(0, r.getBoundingClientRect().top - 2); return true; }"
            "  return false; })()"))
          .toBool());
  reader.actions().start->trigger();
  QTRY_COMPARE(reader.Reading(), U("这是第40段。"));
  QTRY_COMPARE(reader.Marked(), U("这是第40段。"));

  // The place is the sentence heard: scrolling away moves 进度 but stores nothing, and quitting
  // keeps it.
  const int heard = reader.OffsetIn(6, "这是第40段");
  QTRY_COMPARE(reader.config().ReadingOffset(), heard);
  QSignalSpy changed(reader.window.get(), &MainWindow::readingPlaceChanged);
  test::RunScript(reader.window->readingView(), U("window.scrollBy(0, -300)"));
  QTRY_VERIFY(!changed.isEmpty());
  reader.window.reset();
  QCOMPARE(reader.config().ReadingPosition(), Gbk("6"));
  QCOMPARE(reader.config().ReadingOffset(), heard);
}

// At the end of a page the reading shows the next sub-page, then the next chapter, and ends at
// the end of the novel, the mark gone.
void ListeningTest::ReadsOnIntoSubPagesAndChapters() {
  Reader reader;
  reader.Open(5);
  reader.actions().start->trigger();
  QTRY_COMPARE(reader.Reading(), U("第四章 长"));
  int subPage = 0;
  for (const char* character : kLongLines) {
    reader.Finish();
    const QString line = QString::fromStdString(LongLine(character)).trimmed();
    QTRY_COMPARE(reader.Reading(), line);
    QTRY_COMPARE(reader.Marked(), line);
    QCOMPARE(reader.window->selectedIndex(), 5);
    QVERIFY(reader.window->state().novel.subPage >= subPage);
    subPage = reader.window->state().novel.subPage;
  }
  QVERIFY(subPage >= 3);  // the last lines stand on the third sub-page or later
  QSignalSpy shown(reader.window.get(), &MainWindow::pageShown);
  reader.Finish();
  QTRY_COMPARE(reader.Reading(), U("第五章 多"));
  QTRY_COMPARE(reader.Marked(), U("第五章 多"));
  QCOMPARE(shown.size(), 1);
  QCOMPARE(reader.window->selectedIndex(), 6);

  QSignalSpy ended(&reader.listening(), &ListeningCommands::ended);
  for (int i = 1; i <= 80; ++i) {
    reader.Finish();
    QTRY_COMPARE(reader.Reading(), U("这是第%1段。").arg(i));
  }
  reader.Finish();
  QTRY_COMPARE(ended.size(), 1);
  QCOMPARE(ended[0][0].value<platform::ReadingEnd>(), platform::ReadingEnd::Finished);
  QCOMPARE(reader.listening().state(), ReadingState::Idle);
  QTRY_COMPARE(reader.Marked(), QString());
  QVERIFY(!reader.actions().stop->isEnabled());
}

void ListeningTest::PauseResumeAndStop_data() {
  QTest::addColumn<bool>("canPause");
  QTest::newRow("an engine that pauses") << true;
  QTest::newRow("an engine that stops instead") << false;
}

// Pause and resume (F10), an engine that cannot pause reading the sentence again; Esc stops, and
// the mark goes.
void ListeningTest::PauseResumeAndStop() {
  QFETCH(bool, canPause);
  Reader reader;
  reader.voice.canPause = canPause;
  reader.ReadTheFirstChapter();

  reader.voice.calls.clear();
  QTest::keyClick(reader.window.get(), Qt::Key_F10);
  QCOMPARE(reader.listening().state(), ReadingState::Paused);
  QCOMPARE(reader.actions().pause->text(), U("继续听书"));
  QCOMPARE(reader.voice.calls.front(), std::string("Pause"));
  QCOMPARE(reader.voice.paused, canPause);
  QTest::keyClick(reader.window.get(), Qt::Key_F10);
  QCOMPARE(reader.listening().state(), ReadingState::Reading);
  QCOMPARE(reader.actions().pause->text(), U("暂停听书"));
  QCOMPARE(reader.voice.calls.back(),
           canPause ? std::string("Resume") : std::string("Speak 天亮了。"));
  QTRY_COMPARE(reader.Reading(), U("天亮了。"));
  QTRY_COMPARE(reader.Marked(), U("天亮了。"));

  reader.voice.calls.clear();
  QTest::keyClick(reader.window.get(), Qt::Key_Escape);
  QCOMPARE(reader.listening().state(), ReadingState::Idle);
  QCOMPARE(reader.voice.calls, std::vector<std::string>{"Stop"});
  QCOMPARE(reader.Reading(), QString());
  QTRY_COMPARE(reader.Marked(), QString());
  QVERIFY(!reader.actions().pause->isEnabled() && !reader.actions().stop->isEnabled());
  // A late end of the stopped sentence reads nothing.
  QCoreApplication::processEvents();
  QCOMPARE(reader.voice.calls, std::vector<std::string>{"Stop"});
}

// Hidden, the window goes on reading into the next chapter; the tray menu pauses, resumes and
// stops.
void ListeningTest::GoesOnHiddenAndTheTrayMenuPausesAndStops() {
  Reader reader;
  reader.Open(3);
  reader.actions().start->trigger();
  QTRY_COMPARE(reader.Reading(), U("第二章 海"));
  reader.window->hide();
  reader.Finish();
  QTRY_COMPARE(reader.Reading(), U("海上起风。"));
  reader.Finish();
  QTRY_COMPARE(reader.Reading(), U("第三章 林"));
  QTRY_COMPARE(reader.Marked(), U("第三章 林"));

  QMenu* tray = reader.window->trayHider()->trayMenu();
  QVERIFY(tray && tray->actions().size() == 2);
  QCOMPARE(tray->actions()[0]->text(), U("暂停听书"));
  tray->actions()[0]->trigger();
  QCOMPARE(reader.listening().state(), ReadingState::Paused);
  QCOMPARE(tray->actions()[0]->text(), U("继续听书"));
  tray->actions()[0]->trigger();
  QCOMPARE(reader.listening().state(), ReadingState::Reading);
  QCOMPARE(tray->actions()[1]->text(), U("停止听书"));
  tray->actions()[1]->trigger();
  QCOMPARE(reader.listening().state(), ReadingState::Idle);
  QVERIFY(!tray->actions()[0]->isEnabled() && !tray->actions()[1]->isEnabled());
}

void ListeningTest::SleepTimer_data() {
  QTest::addColumn<QString>("choice");
  QTest::addColumn<int>("minutes");   // the clock's step after each sentence
  QTest::addColumn<QString>("last");  // the last sentence read
  QTest::newRow("the end of the chapter") << U("读完本章") << 0 << U("第二段在这里。");
  // Set at 0, the sentences end at 5, 10 and 15 minutes: the one ending at 15 is the last.
  QTest::newRow("15 minutes") << U("15分钟后") << 5 << U("他走了！");
}

void ListeningTest::SleepTimer() {
  QFETCH(QString, choice);
  QFETCH(int, minutes);
  QFETCH(QString, last);
  Reader reader;
  reader.Open(2);
  reader.actions().start->trigger();
  QTRY_COMPARE(reader.Reading(), U("第一章 山"));
  QAction* entry = nullptr;
  for (QAction* action : reader.actions().sleepChoices)
    if (action->text() == choice) entry = action;
  QVERIFY(entry);
  entry->trigger();
  QVERIFY(entry->isChecked());
  QSignalSpy ended(&reader.listening(), &ListeningCommands::ended);
  QString read;
  while (ended.isEmpty()) {
    QTRY_VERIFY(!reader.Reading().isEmpty());
    read = reader.Reading();
    reader.now += std::chrono::minutes(minutes);
    reader.Finish();
    QTRY_VERIFY(!reader.Reading().isEmpty() || !ended.isEmpty());
  }
  QCOMPARE(read, last);
  QCOMPARE(ended[0][0].value<platform::ReadingEnd>(), platform::ReadingEnd::SleepTimer);
  QCOMPARE(reader.listening().state(), ReadingState::Idle);
  QVERIFY(reader.actions().sleepChoices.front()->isChecked());  // "不定时" again
}

// A page turned, or a chapter chosen, while it reads moves the reading there; opening another
// novel stops it.
void ListeningTest::APageTurnedMovesTheReading() {
  Reader reader;
  reader.ReadTheFirstChapter();
  reader.voice.calls.clear();
  reader.window->RunToolbarCommand(12);  // "下页(→)"
  QTRY_COMPARE(reader.Reading(), U("第二章 海"));
  QTRY_COMPARE(reader.Marked(), U("第二章 海"));
  QCOMPARE(reader.voice.calls.front(), std::string("Stop"));
  reader.Show(4);
  QTRY_COMPARE(reader.Reading(), U("第三章 林"));
  QTRY_COMPARE(reader.Marked(), U("第三章 林"));
  // Paused, a chosen chapter becomes the place it goes on from.
  reader.actions().pause->trigger();
  reader.Show(2);
  QTRY_COMPARE(reader.Marked(), U("第一章 山"));
  QCOMPARE(reader.listening().state(), ReadingState::Paused);
  reader.actions().pause->trigger();
  QTRY_COMPARE(reader.Reading(), U("第一章 山"));

  reader.home.WriteFile(QStringLiteral("novels/other.txt"),
                        QByteArray::fromStdString(G("第一章 别\r\n　　另一部。\r\n")));
  reader.home.WriteFile(QStringLiteral("novels/other.mzcfg"),
                        QByteArray::fromStdString(G("[设定]\r\n分页方式=直接分页\r\n")));
  reader.window->OpenNovel(
      Utf8ToGbk((reader.home.path() + QStringLiteral("/novels/other.txt")).toStdString()));
  QTRY_COMPARE(reader.listening().state(), ReadingState::Idle);
  QCOMPARE(reader.Reading(), QString());
}

// The voice and the speed of "语音库名称" and "朗读语速", applied again from the sentence after a
// change; a voice the engine does not have gives the built-in one.
void ListeningTest::VoiceAndSpeedComeFromTheSettings() {
  Reader reader;
  QVERIFY(reader.programConfig().SetVoiceName("English"));
  QVERIFY(reader.programConfig().SetReadingRate(4));
  reader.Open(2);
  reader.actions().start->trigger();
  QTRY_COMPARE(reader.Reading(), U("第一章 山"));
  QCOMPARE(reader.voice.selected, std::string("English"));
  QCOMPARE(reader.voice.rate, 4);
  QVERIFY(reader.programConfig().SetReadingRate(-6));
  QVERIFY(reader.programConfig().SetVoiceName("A voice no engine has"));
  QCOMPARE(reader.voice.rate, 4);  // the sentence being read keeps its speed
  reader.Finish();
  QTRY_COMPARE(reader.Reading(), U("天亮了。"));
  QCOMPARE(reader.voice.rate, -6);
  QCOMPARE(reader.voice.selected, std::string("Chinese (Mandarin, latin as Pinyin)"));
}

void ListeningTest::SaysWhatIsMissing_data() {
  QTest::addColumn<bool>("novel");
  QTest::addColumn<bool>("usable");
  QTest::addColumn<bool>("soundOutput");
  QTest::addColumn<QString>("message");
  QTest::addColumn<int>("flags");
  QTest::newRow("no novel") << false << true << true << U("还没有打开小说！") << 64;
  QTest::newRow("no engine")
      << true << false << true
      << U("语音朗读不可用：找不到语音引擎 eSpeak NG 或它的语音数据！\r\n请安装 libespeak-ng1 和 "
           "espeak-ng-data 两个软件包（sudo apt install libespeak-ng1 espeak-ng-data）。")
      << 16;
  QTest::newRow("no sound output")
      << true << true << false
      << U("语音朗读不可用：没有可用的声音输出！\r\n请接上声音设备，或者启动声音服务（PulseAudio "
           "或 PipeWire）后再试。")
      << 16;
}

void ListeningTest::SaysWhatIsMissing() {
  QFETCH(bool, novel);
  QFETCH(bool, usable);
  QFETCH(bool, soundOutput);
  QFETCH(QString, message);
  QFETCH(int, flags);
  Reader reader;
  reader.voice.usable = usable;
  reader.voice.soundOutput = soundOutput;
  if (novel) {
    reader.Open(2);
  } else {
    QVERIFY(reader.window->Start({}));
  }
  reader.prompt.shown.clear();
  reader.actions().start->trigger();
  QCOMPARE(reader.prompt.shown.size(), std::size_t{1});
  QCOMPARE(reader.prompt.shown[0].text, message);
  QCOMPARE(reader.prompt.shown[0].flags, flags);
  QCOMPARE(reader.listening().state(), ReadingState::Idle);
  for (const std::string& call : reader.voice.calls) QVERIFY(!call.starts_with("Speak"));
}

}  // namespace mz

MZ_GUI_TEST_MAIN(mz::ListeningTest)
#include "read_aloud_window_test.moc"
