#pragma once
// ListeningCommands: reading the novel aloud (听书), sentence by sentence, the text as the page
// shows it (after the filter and the conversion), from the selection or from the first paragraph
// in view, on across pages, sub-pages, chapters and volumes to the end of the novel.
//
// - The sentence being read is marked in the page and kept in view (listening_script.h); its place
//   is the novel's reading position ("阅读位置" and "页内位置" of its settings file), so that a
//   restart shows it again.
// - At the end of a page the reading shows the next one; a page the user turns to, or a chapter
//   chosen, while it reads moves the reading there (to that page's start).
// - Pause, resume and stop (Esc) act at once; the reading goes on while the window is hidden in the
//   tray, whose menu holds pause/resume and stop. The sleep timer ("定时停止") stops it after 15,
//   30, 60 or 90 minutes or at the end of the chapter.
// - The voice and the speed are those of the voice page ("语音库名称", "朗读语速"), applied from
//   the next sentence when they change. A missing engine or sound output is said when reading
//   starts (SpeechProblemMessage); opening another novel stops the reading.
//
// Threads: the engine reports the end of each utterance on its own thread; the end is posted to
// the window's thread and handed to the reading there. Nothing here waits for the engine.
//
// Owns: the reading (platform::ReadAloud over the pages as the window composes them) and the
// actions "开始听书" [F9], "暂停听书"/"继续听书" [F10], "停止听书" [Esc] (View menu "听书...", the
// tool bar, the context menu and the tray menu) and the sleep choices of "定时停止".
// Given: the prompts port, the reading voice, the program configuration, the open novel and the
// hand-over record (read: the sub-page on display), the home folder (the filter file), the reading
// view (its scripts and page writes), the page display, the navigation, the filter menus (the
// options of a page) and the clock of the sleep timer.

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/listening/sleep_timer.h"
#include "platform/speech/read_aloud.h"

class QAction;
class QVariant;

namespace mz {

class FilterMenus;
class Navigation;
class PageDisplay;
class ProgramConfig;
class ReadingView;
class ShownText;
class UserPrompt;
struct AppPaths;
struct LoadedNovel;
struct NovelInfo;

class ListeningCommands : public QObject {
  Q_OBJECT

 public:
  struct Actions {
    QAction* start;  // "开始听书" [F9]: from the selection, else the first paragraph in view
    QAction* pause;  // "暂停听书" [F10] while reading, "继续听书" while paused; disabled when idle
    QAction* stop;  // "停止听书" [Esc]; disabled when idle
    // "定时停止": "不定时" (checked at first), "15分钟后", "30分钟后", "60分钟后", "90分钟后",
    // "读完本章", one of them checked.
    std::vector<QAction*> sleepChoices;
  };
  struct Given {
    UserPrompt& prompt;
    platform::SpeechEngine& voice;
    const ProgramConfig& config;
    const LoadedNovel& novel;
    const NovelInfo& info;
    const AppPaths& paths;
    ReadingView& view;
    PageDisplay& display;
    Navigation& navigation;
    const FilterMenus& filter;
    // The clock of the sleep timer (tests give their own); empty: ListeningClock::now.
    std::function<ListeningClock::time_point()> clock;
  };

  ListeningCommands(Given given, QObject* parent);
  ~ListeningCommands() override;  // stops the reading
  [[nodiscard]] const Actions& actions() const { return actions_; }

  // "开始听书": from the start of the selection when there is one in the page, else from the first
  // character in view (the title when it is in view); the page of the selected item when the view
  // shows no page of it. "还没有打开小说！" without a novel.
  void Start();
  // "暂停听书" / "继续听书".
  void PauseOrResume();
  // "停止听书": silent within 100 ms, the mark removed.
  void Stop();
  // A choice of "定时停止".
  void SetSleep(SleepChoice choice);

  [[nodiscard]] platform::ReadingState state() const;
  // The sentence being read (or paused in); nullptr when idle.
  [[nodiscard]] const PlannedSentence* current() const;

 signals:
  // The sentence is marked in the page on display (after its page is shown).
  void sentenceMarked(int item, int subPage, int position);
  // The reading ended by itself (the end of the novel, the sleep timer, a failure).
  void ended(platform::ReadingEnd why);

 private:
  class Pages;
  struct PageKey {
    int item = 0;
    int subPage = 0;
    bool operator==(const PageKey&) const = default;
  };

  void StartAt(PageKey page, int position);
  void OnSentence(const PlannedSentence& sentence);
  void OnEnded(platform::ReadingEnd why);
  void OnUtteranceEnd(const platform::UtteranceEnd& end);
  void OnPageWritten(int generation);
  void MarkCurrent();
  void StorePlace(const PlannedSentence& sentence, const QVariant& place);
  // Voice and speed from the settings when they changed (or when `force`).
  void ApplyVoiceSettings(bool force);
  void UpdateActions();
  // The page the view shows: the selected item and its sub-page (1 counts as 0).
  [[nodiscard]] PageKey ShownPage() const;
  // The shown text of a page's text (cached for the page last asked).
  [[nodiscard]] const ShownText* ShownTextOf(PageKey page);
  // The open novel as far as reading it goes: its path, size and number of contents items.
  struct NovelKey {
    std::string path;
    std::size_t size = 0;
    int items = 0;
    bool operator==(const NovelKey&) const = default;
  };
  [[nodiscard]] NovelKey OpenNovel() const;
  // True when the novel read is no longer the one open (or one is being opened).
  [[nodiscard]] bool NovelChanged() const;
  [[nodiscard]] ListeningClock::time_point Now() const;

  Given given_;
  Actions actions_{};
  std::unique_ptr<Pages> pages_;
  std::unique_ptr<platform::ReadAloud> reading_;
  NovelKey readingNovel_;             // the novel being read
  std::optional<PageKey> requested_;  // the page the reading asked the view for
  std::optional<PageKey> shownTextPage_;
  std::unique_ptr<ShownText> shownText_;
  std::optional<std::pair<std::string, int>> appliedVoice_;  // voice name and rate in force
  std::uint64_t markRequest_ = 0;  // the mark script last run; older results are dropped
};

}  // namespace mz
