/*
 * Runs reading aloud from its actions and keeps the shown page and the spoken sentence together.
 * Start asks the page where to begin, and StartAt hands that place to reading_. For each sentence
 * reported, OnSentence marks it if its page is shown; otherwise it turns the page and leaves the
 * marking to OnPageWritten. The mark's script answers with a place, which StorePlace saves as the
 * reading position. Scripts answer later, so the view's generation, markRequest_ and guarded
 * pointers serve to drop answers that have gone stale.
 */
#include "app/speech/listening_commands.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QPointer>
#include <QVariantMap>

#include "app/display/filter_menus.h"
#include "app/display/navigation.h"
#include "app/display/page_display.h"
#include "app/display/reading_view.h"
#include "app/shell/actions.h"
#include "app/shell/app_icons.h"
#include "app/shell/app_state.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/user_prompt.h"
#include "app/speech/listening_script.h"
#include "app/speech/popup_voice.h"
#include "core/config/novel_config.h"
#include "core/display/reading_position.h"
#include "core/display/text_filter.h"
#include "core/listening/shown_text.h"
#include "core/pagination/locate_page.h"
#include "core/text/encoding.h"
#include "platform/speech/voice_choice.h"

namespace mz {
namespace {

constexpr char kPauseCaption[] = "暂停听书";
constexpr char kResumeCaption[] = "继续听书";
constexpr char kNothingToRead[] = "没有可以朗读的内容！";

// The units of a start place's probe text: enough to tell the page read from another one.
constexpr std::size_t kProbeBytes = 64;

// The order of this table is also the order of actions_.sleepChoices, which UpdateActions matches
// to it by index.
struct SleepEntry {
  const char* caption;
  SleepChoice choice;
};
constexpr SleepEntry kSleepEntries[] = {
    {"不定时", SleepChoice::Off},         {"15分钟后", SleepChoice::Minutes15},
    {"30分钟后", SleepChoice::Minutes30}, {"60分钟后", SleepChoice::Minutes60},
    {"90分钟后", SleepChoice::Minutes90}, {"读完本章", SleepChoice::EndOfChapter},
};

}  // namespace

// The pages as the reading view shows them, composed from the open novel as it is at each call
// (the novel, the filter and the reflow may change while it reads); none while a novel is being
// opened.
class ListeningCommands::Pages : public ListeningPages {
 public:
  // Holds references, so the novel, the filter and the paths must outlive this object.
  Pages(const LoadedNovel& novel, const FilterMenus& filter, const AppPaths& paths)
      : novel_(novel), filter_(filter), paths_(paths) {}

  [[nodiscard]] int ItemCount() const override {
    return novel_.opening ? 0 : novel_.contents.Count();
  }

  [[nodiscard]] std::optional<ListeningPage> Page(int item, int subPage) const override {
    if (novel_.opening) return std::nullopt;
    const FilterMenus::PageOptions options = filter_.Options();
    NovelListeningPages::Source source{.novelText = novel_.novelText,
                                       .table = &novel_.contents,
                                       .store = &novel_.pageStore,
                                       .mode = novel_.paginationMode,
                                       .filterOn = options.filterOn,
                                       .filterEntries = {},
                                       .conversion = options.conversion};
    if (options.filterOn) source.filterEntries = ReadFilterEntries(paths_.filterPath());
    // Without a settings file the reflow and blank-line fields keep the defaults of Source.
    if (!novel_.novelConfigPath.empty()) {
      const NovelConfig::ReflowChoice reflow = NovelConfig(FsPath(novel_.novelConfigPath)).Reflow();
      source.reflow = reflow.reflow;
      source.foldBlankLines = reflow.foldBlankLines;
    }
    return NovelListeningPages(std::move(source)).Page(item, subPage);
  }

 private:
  const LoadedNovel& novel_;
  const FilterMenus& filter_;
  const AppPaths& paths_;
};

ListeningCommands::ListeningCommands(Given given, QObject* parent)
    : QObject(parent),
      given_(std::move(given)),
      pages_(std::make_unique<Pages>(given_.novel, given_.filter, given_.paths)) {
  // Built after pages_, which it is given to read from.
  reading_ = std::make_unique<platform::ReadAloud>(
      given_.voice, *pages_,
      platform::ReadAloud::Events{
          .sentence = [this](const PlannedSentence& sentence) { OnSentence(sentence); },
          .ended = [this](platform::ReadingEnd why) { OnEnded(why); }});
  // Utterance ends come on the engine's thread: each goes to this object's thread as an event.
  QPointer<ListeningCommands> self(this);
  // The call is posted to the application, not to this object, which may be gone by then. The
  // engine's thread just passes the guarded pointer on; it is tested in the queued call, on the
  // application's thread.
  given_.voice.SetUtteranceEndHandler([self](const platform::UtteranceEnd& end) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, end] {
          if (self) self->OnUtteranceEnd(end);
        },
        Qt::QueuedConnection);
  });

  actions_.start = MakeAction(this, "开始听书", QKeySequence(Qt::Key_F9));
  actions_.start->setIcon(icons::ToolbarPicture(icons::kPictureListen));
  connect(actions_.start, &QAction::triggered, this, &ListeningCommands::Start);
  actions_.pause = MakeAction(this, kPauseCaption, QKeySequence(Qt::Key_F10));
  connect(actions_.pause, &QAction::triggered, this, &ListeningCommands::PauseOrResume);
  actions_.stop = MakeAction(this, "停止听书", QKeySequence(Qt::Key_Escape));
  actions_.stop->setIcon(icons::ToolbarPicture(icons::kPictureStop));
  connect(actions_.stop, &QAction::triggered, this, &ListeningCommands::Stop);

  auto* group = new QActionGroup(this);
  for (const SleepEntry& entry : kSleepEntries) {
    QAction* action = MakeAction(this, entry.caption);
    action->setCheckable(true);
    action->setChecked(entry.choice == SleepChoice::Off);
    group->addAction(action);
    const SleepChoice choice = entry.choice;
    connect(action, &QAction::triggered, this, [this, choice] { SetSleep(choice); });
    actions_.sleepChoices.push_back(action);
  }

  connect(&given_.view, &ReadingView::pageWritten, this, &ListeningCommands::OnPageWritten);
  UpdateActions();
}

ListeningCommands::~ListeningCommands() {
  // The handler is removed before reading_ goes, so that an end reported during its teardown is
  // not posted. A call already queued finds the guarded pointer null.
  given_.voice.SetUtteranceEndHandler({});
  reading_.reset();
}

platform::ReadingState ListeningCommands::state() const { return reading_->state(); }

const PlannedSentence* ListeningCommands::current() const { return reading_->current(); }

// A clock that was given replaces the real one for the sleep timer and for the ends of utterances.
ListeningClock::time_point ListeningCommands::Now() const {
  return given_.clock ? given_.clock() : ListeningClock::now();
}

// Path, text size and item count stand for the novel, so the same file loaded again with another
// length counts as a different one.
ListeningCommands::NovelKey ListeningCommands::OpenNovel() const {
  const LoadedNovel& novel = given_.novel;
  return {novel.novelPath, novel.novelText.size(), novel.contents.Count()};
}

// True also while a novel is being opened, whatever the key says, since its contents cannot be
// relied on then.
bool ListeningCommands::NovelChanged() const {
  return given_.novel.opening || OpenNovel() != readingNovel_;
}

ListeningCommands::PageKey ListeningCommands::ShownPage() const {
  const int subPage = given_.info.subPage;
  // Sub-pages 0 and 1 both become 0, so that a page has one key and keys can be compared: item 7
  // gives {7, 0} for sub-page 1 and {7, 2} for sub-page 2. Calls to ShowSubPage turn 0 back into
  // 1.
  return {given_.navigation.SelectedIndex(), subPage <= 1 ? 0 : subPage};
}

// Keeps the text of one page, the last one asked for. The pointer belongs to this cache and holds
// until a later call composes a text anew. It is null when there is no such page, and that result
// is not cached: the next call asks again.
const ShownText* ListeningCommands::ShownTextOf(PageKey page) {
  if (shownTextPage_ == page && shownText_) return shownText_.get();
  shownText_.reset();
  shownTextPage_ = page;
  if (const std::optional<ListeningPage> shown = pages_->Page(page.item, page.subPage))
    shownText_ = std::make_unique<ShownText>(shown->text);
  return shownText_.get();
}

void ListeningCommands::ApplyVoiceSettings(bool force) {
  std::pair<std::string, int> wanted{GbkToUtf8(given_.config.VoiceName()),
                                     given_.config.ReadingRate()};
  // Between sentences the engine is touched just when the configured voice or rate has changed; a
  // start forces the settings through even when they are the same.
  if (!force && appliedVoice_ == wanted) return;
  platform::SpeechEngine& voice = given_.voice;
  voice.SetVolume(platform::kPopupVolume);
  voice.SetRate(wanted.second);
  // The stored voice where the engine has it, else the built-in one (as ChooseVoice chooses),
  // without listing every engine's voices: a voice service is asked only for a voice of its own.
  voice.SelectVoice(kDefaultVoiceName);
  if (wanted.first != kDefaultVoiceName) voice.SelectVoice(wanted.first);
  appliedVoice_ = std::move(wanted);
}

// Each refusal returns before the voice settings or reading_ are touched. Past the checks, the
// start place comes from the page itself, by a script that answers later.
void ListeningCommands::Start() {
  if (given_.novel.contents.Count() == 0) {
    given_.prompt.Ask(U(shell_texts::kNoNovelOpen), QString(), prompt::kInfo);
    return;
  }
  platform::SpeechEngine& voice = given_.voice;
  if (!voice.Initialise()) {
    SaySpeechProblem(given_.prompt, platform::SpeechProblem::NoEngine);
    return;
  }
  if (const platform::SpeechProblem problem = voice.Problem();
      problem != platform::SpeechProblem::None) {
    SaySpeechProblem(given_.prompt, problem);
    return;
  }
  ApplyVoiceSettings(true);
  const PageKey page = ShownPage();
  // With no item selected, or a page still being written, there is no finished page to ask.
  // Reading then starts at the title of the selected item, or of item 1 when the index is below 1.
  if (page.item < 1 || given_.display.pageWritePending()) {
    StartAt({std::max(page.item, 1), 0}, 0);
    return;
  }
  // Kept with the page key, so that the answer can be told from one about a page that has been
  // replaced since.
  const int generation = given_.view.generation();
  QPointer<ListeningCommands> self(this);
  given_.view.RunPageScript(
      listening_script::StartPlaceScript(), [self, page, generation](const QVariant& place) {
        if (!self) return;
        // A page shown meanwhile is read from its start.
        if (generation != self->given_.view.generation() || self->ShownPage() != page) {
          self->StartAt(self->ShownPage(), 0);
          return;
        }
        const QVariantMap map = place.toMap();
        const ShownText* shown = self->ShownTextOf(page);
        if (map.isEmpty() || shown == nullptr) {
          self->StartAt(page, 0);  // the title, or a page without text
          return;
        }
        // The script counts in units of the shown text while reading_ works with byte offsets, so
        // the unit is converted.
        const std::size_t offset = shown->ByteOffset(map.value(QStringLiteral("unit")).toInt());
        // The view may show another text than the page (the contents): then its start.
        const QString probe = map.value(QStringLiteral("text")).toString();
        const QString expected = QString::fromStdString(shown->Range(offset, kProbeBytes).text);
        if (!expected.startsWith(probe)) {
          self->StartAt(page, 0);
          return;
        }
        // Position 0 means the title, so a place at the very start of the text is raised from 0 to
        // 1 and the title is not read.
        self->StartAt(page, std::max<int>(1, static_cast<int>(offset)));
      });
}

void ListeningCommands::StartAt(PageKey page, int position) {
  // Both members are set before Start, in case it reports its first sentence before it returns:
  // OnSentence may then set requested_, and a reset afterwards would lose it. readingNovel_ is
  // what NovelChanged compares with from here on.
  readingNovel_ = OpenNovel();
  requested_.reset();
  if (!reading_->Start(page.item, page.subPage, position)) {
    given_.prompt.Ask(U(kNothingToRead), U(shell_texts::kTitleHint), prompt::kInfo);
  }
  UpdateActions();
}

void ListeningCommands::PauseOrResume() {
  switch (reading_->state()) {
    case platform::ReadingState::Reading:
      reading_->Pause();
      break;
    case platform::ReadingState::Paused:
      // The paused sentence belongs to the earlier novel, so it cannot be resumed over another
      // one; the reading ends instead.
      if (NovelChanged()) {
        Stop();
        return;
      }
      reading_->Resume(Now());
      break;
    case platform::ReadingState::Idle:
      return;
  }
  UpdateActions();
}

void ListeningCommands::Stop() {
  reading_->Stop();
  requested_.reset();
  // Makes the answer to a mark script still under way stale, so that it neither stores a place nor
  // emits sentenceMarked after the stop.
  ++markRequest_;
  given_.view.RunPageScript(listening_script::UnmarkScript(), {});
  UpdateActions();
}

void ListeningCommands::SetSleep(SleepChoice choice) {
  reading_->SetSleep(choice, Now());
  UpdateActions();
}

void ListeningCommands::OnSentence(const PlannedSentence& sentence) {
  // A voice or rate changed while reading takes effect here, at the next sentence.
  ApplyVoiceSettings(false);
  const PageKey page{sentence.item, sentence.subPage};
  const PageKey shown = ShownPage();
  if (shown == page) {
    requested_.reset();
    // A page being shown is marked once it is written (OnPageWritten).
    if (!given_.display.pageWritePending()) MarkCurrent();
    return;
  }
  // Set before the page is turned, since OnPageWritten uses it to tell the reading's own page turn
  // from one the user made.
  requested_ = page;
  // A move to another item may take two steps. Going from item 4 to {5, 2}, ShowItem(5) comes
  // first; if the item opens at its first sub-page, OnPageWritten sees {5, 0} and then asks for
  // sub-page 2.
  if (shown.item != page.item) {
    given_.navigation.ShowItem(page.item);
  } else {
    given_.display.ShowSubPage(page.subPage == 0 ? 1 : page.subPage);
  }
}

void ListeningCommands::OnEnded(platform::ReadingEnd why) {
  requested_.reset();
  ++markRequest_;
  given_.view.RunPageScript(listening_script::UnmarkScript(), {});
  // The actions are brought up to date before the message, which is modal and would otherwise
  // stand over buttons of the old state. Listeners hear of the end after it is closed.
  UpdateActions();
  if (why == platform::ReadingEnd::Failed) SaySpeechProblem(given_.prompt, given_.voice.Problem());
  emit ended(why);
}

void ListeningCommands::OnUtteranceEnd(const platform::UtteranceEnd& end) {
  // An end that was queued before a stop arrives after it and is dropped here.
  if (reading_->state() == platform::ReadingState::Idle) return;
  // Checked before passing the end on, because the next sentence would otherwise be taken from the
  // new novel's pages.
  if (NovelChanged()) {
    Stop();
    return;
  }
  reading_->OnUtteranceEnd(end, Now());
  UpdateActions();
}

// Sorts a finished page write into three cases: the page being read, which is marked; the right
// item at another sub-page, which is turned further; and a page the user chose, to which the
// reading moves.
void ListeningCommands::OnPageWritten(int generation) {
  if (reading_->state() == platform::ReadingState::Idle) return;
  // Only the latest write counts, once the page display it belongs to is done.
  if (generation != given_.view.generation() || given_.display.pageWritePending()) return;
  shownTextPage_.reset();  // the page may have been composed anew (filter, conversion)
  if (NovelChanged()) {
    Stop();
    return;
  }
  const PlannedSentence* sentence = reading_->current();
  if (sentence == nullptr) return;
  const PageKey page{sentence->item, sentence->subPage};
  const PageKey shown = ShownPage();
  if (shown == page) {
    requested_.reset();
    MarkCurrent();
    return;
  }
  if (requested_ == page && shown.item == page.item) {
    // The item the reading asked for is shown; the sub-page it reads comes next.
    given_.display.ShowSubPage(page.subPage == 0 ? 1 : page.subPage);
    return;
  }
  // The user turned to another page: the reading goes there.
  requested_.reset();
  // With no item selected there is nowhere to move, and the reading goes on where it is.
  if (shown.item < 1) return;
  if (!reading_->MoveTo(shown.item, shown.subPage, 0)) {
    // After a failed move the old mark and any answer still due for it no longer fit the page, so
    // both are dropped.
    ++markRequest_;
    given_.view.RunPageScript(listening_script::UnmarkScript(), {});
  }
  UpdateActions();
}

void ListeningCommands::MarkCurrent() {
  const PlannedSentence* current = reading_->current();
  if (current == nullptr) return;
  listening_script::Mark mark;
  if (current->sentence.position == 0) {
    mark.title = true;
  } else {
    const ShownText* shown = ShownTextOf({current->item, current->subPage});
    if (shown == nullptr) return;
    // Positions in the text count bytes from 1, Range from 0: position 41 with length 30 covers
    // bytes 40 to 69. The result is in the units the script counts in.
    const ShownRange range = shown->Range(static_cast<std::size_t>(current->sentence.position - 1),
                                          static_cast<std::size_t>(current->sentence.length));
    mark.start = range.start;
    mark.length = range.length;
    mark.text = QString::fromStdString(range.text);
  }
  // Each mark takes a new number, and an answer that carries an older one is ignored. The sentence
  // is copied into the callback because reading_ may have moved on by the time the script answers.
  const std::uint64_t request = ++markRequest_;
  QPointer<ListeningCommands> self(this);
  given_.view.RunPageScript(
      listening_script::MarkScript(mark),
      [self, request, sentence = *current](const QVariant& place) {
        if (!self || request != self->markRequest_ || !place.isValid() || place.isNull()) return;
        self->StorePlace(sentence, place);
        emit self->sentenceMarked(sentence.item, sentence.subPage, sentence.sentence.position);
      });
}

// Turns the mark's place into an offset in the item's page text, taken from the novel itself and
// not from the filtered or converted text on show. The title is stored as offset 0.
void ListeningCommands::StorePlace(const PlannedSentence& sentence, const QVariant& place) {
  const LoadedNovel& novel = given_.novel;
  // The script may answer after another novel was opened, and the place must not be saved to that
  // one.
  if (NovelChanged() || novel.novelConfigPath.empty()) return;
  const QVariantMap map = place.toMap();
  std::size_t offset = 0;
  if (!map.value(QStringLiteral("title")).toBool()) {
    // A missing "at" becomes -1 and is refused below. A value equal to the text's size is accepted
    // and gives an empty piece at the end.
    const qlonglong at = map.value(QStringLiteral("at"), -1).toLongLong();
    const PageLocation page = LocatePageText(novel.novelText, novel.contents, novel.pageStore,
                                             novel.paginationMode, sentence.item);
    if (at < 0 || !page.found || static_cast<std::size_t>(at) > page.pageText.size()) return;
    // The mark's line starts at `at`: one piece from there holds the characters before it.
    const auto anchor = static_cast<std::size_t>(at);
    offset = PageOffsetOf(page.pageText, {{anchor, page.pageText.size() - anchor}},
                          {anchor, map.value(QStringLiteral("characters")).toInt()});
  }
  given_.display.StoreReadingPlace(NovelPlace{sentence.item, offset});
}

// Brings the actions in line with the state of reading_. Methods that may change that state call
// it before they finish, since nothing else here refreshes the buttons.
void ListeningCommands::UpdateActions() {
  const platform::ReadingState state = reading_->state();
  // The hold lasts through a pause as well and ends when the reading is idle.
  given_.display.HoldPlaceForListening(state != platform::ReadingState::Idle);
  const bool paused = state == platform::ReadingState::Paused;
  actions_.pause->setEnabled(state != platform::ReadingState::Idle);
  actions_.pause->setText(U(paused ? kResumeCaption : kPauseCaption));
  actions_.pause->setIcon(
      icons::ToolbarPicture(paused ? icons::kPictureResume : icons::kPicturePause));
  actions_.stop->setEnabled(state != platform::ReadingState::Idle);
  // Read back from the timer, not from the action clicked, so the check mark shows the choice that
  // is in force.
  const SleepChoice sleep = reading_->sleepTimer().choice();
  for (std::size_t i = 0; i < actions_.sleepChoices.size(); ++i)
    actions_.sleepChoices[i]->setChecked(kSleepEntries[i].choice == sleep);
}

}  // namespace mz
