/*
 * Builds two sets of checkable items for text conversion and character filtering, one for the View
 * menu and one for the page's context menu, and ties them to the stored settings. A click passes
 * through a shared handler that moves the marks and writes the setting, handing the write's result
 * to the reports. The View marks are also the working state: page options are read from them and
 * not from the settings, so stored values count only once they have been synced into those marks.
 * Selected text can also be proposed as a filter entry, edited by the user and appended to the
 * filter file.
 */
#include "app/display/filter_menus.h"

#include <QAction>
#include <QActionGroup>
#include <array>
#include <functional>
#include <utility>

#include "app/display/page_view.h"
#include "app/shell/actions.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/user_prompt.h"
#include "app/shell/write_reports.h"
#include "core/config/program_config.h"
#include "core/display/display_texts.h"
#include "core/display/text_filter.h"
#include "core/files/paths.h"

namespace mz {
namespace {

// The three items "不改变", "始终简体", "始终繁体" of one conversion menu, "不改变" checked; each
// gives its mode to `choose`.
std::array<QAction*, 3> MakeConversionItems(QObject* owner,
                                            const std::function<void(ConversionMode)>& choose) {
  // A QActionGroup is exclusive by default, so checking one item clears the other two. Each call
  // makes its own group, which keeps the View and context marks independent of each other.
  auto* group = new QActionGroup(owner);
  const std::pair<const char*, ConversionMode> items[] = {
      {"不改变", ConversionMode::None},
      {"始终简体", ConversionMode::Simplified},
      {"始终繁体", ConversionMode::Traditional}};
  std::array<QAction*, 3> made{};
  for (std::size_t i = 0; i < made.size(); ++i) {
    QAction* item = MakeAction(owner, items[i].first);
    item->setCheckable(true);
    group->addAction(item);
    // Connected to triggered, which setChecked does not emit, so the sync methods can move marks
    // without writing settings back. The lambda copies `choose`, because the reference ends with
    // the caller's temporary.
    QObject::connect(item, &QAction::triggered, owner,
                     [choose, mode = items[i].second] { choose(mode); });
    made[i] = item;
  }
  made[0]->setChecked(true);
  return made;
}

}  // namespace

FilterMenus::FilterMenus(const Given& given, QObject* parent) : QObject(parent), given_(given) {
  const auto view = MakeConversionItems(this, [this](ConversionMode m) { SetConversionMode(m); });
  actions_.convertNone = view[0];
  actions_.convertSimplified = view[1];
  actions_.convertTraditional = view[2];

  actions_.filterOn = MakeAction(this, "启用字符过滤功能");
  actions_.filterOn->setCheckable(true);
  // Checked until SyncViewMarks runs, so Options reports the filter as on before then.
  actions_.filterOn->setChecked(true);
  connect(actions_.filterOn, &QAction::triggered, this, [this] { OnFilterToggled(false); });

  const auto context =
      MakeConversionItems(this, [this](ConversionMode m) { OnContextConversion(m); });
  actions_.contextNone = context[0];
  actions_.contextSimplified = context[1];
  actions_.contextTraditional = context[2];

  actions_.contextFilter = MakeAction(this, "启用过滤器");
  actions_.contextFilter->setCheckable(true);
  actions_.contextFilter->setChecked(true);
  connect(actions_.contextFilter, &QAction::triggered, this, [this] { OnFilterToggled(true); });

  actions_.addToFilter = MakeAction(this, "加入到“过滤器”");
  connect(actions_.addToFilter, &QAction::triggered, this, &FilterMenus::AddSelectionToFilter);
}

// Reads the View marks alone; with neither conversion item checked, the conversion keeps the
// default of PageOptions.
FilterMenus::PageOptions FilterMenus::Options() const {
  PageOptions options;
  options.filterOn = actions_.filterOn->isChecked();
  if (actions_.convertSimplified->isChecked()) {
    options.conversion = ConversionMode::Simplified;
  } else if (actions_.convertTraditional->isChecked()) {
    options.conversion = ConversionMode::Traditional;
  }
  return options;
}

void FilterMenus::SyncViewMarks() {
  switch (ConversionModeFromSetting(given_.config.Conversion())) {
    case ConversionMode::Simplified:
      actions_.convertSimplified->setChecked(true);
      break;
    case ConversionMode::Traditional:
      actions_.convertTraditional->setChecked(true);
      break;
    case ConversionMode::None:
      actions_.convertNone->setChecked(true);
      break;
  }
  // Only the "on" text, spaces removed, checks the item; any other stored value unchecks it.
  actions_.filterOn->setChecked(RemoveSpaces(given_.config.TextFilter()) ==
                                display_texts::FilterOn());
}

void FilterMenus::SyncContextMarks() {
  // After a page the stored values are compared as they are (the View menu's marks, set at
  // start-up, ignore spaces in them).
  const Gbk conversion = given_.config.Conversion();
  if (conversion == display_texts::ConversionSimplified()) {
    actions_.contextSimplified->setChecked(true);
  } else if (conversion == display_texts::ConversionTraditional()) {
    actions_.contextTraditional->setChecked(true);
  } else {
    // Any value that is not exactly one of the two conversion texts ends here, even one that
    // differs only by a space.
    actions_.contextNone->setChecked(true);
  }
  actions_.contextFilter->setChecked(given_.config.TextFilter() == display_texts::FilterOn());
}

void FilterMenus::SetConversionMode(ConversionMode mode) {
  QAction* item = actions_.convertNone;
  Gbk setting = display_texts::ConversionNone();
  if (mode == ConversionMode::Simplified) {
    item = actions_.convertSimplified;
    setting = display_texts::ConversionSimplified();
  } else if (mode == ConversionMode::Traditional) {
    item = actions_.convertTraditional;
    setting = display_texts::ConversionTraditional();
  }
  item->setChecked(true);  // the menu's group unchecks the other two
  // The mark is already set, so when the write fails Options still follows the user's choice while
  // the settings may not.
  given_.writeReports.Report(given_.config.SetConversion(setting));
  // "不改变" leaves a page already shown converted as it is until the next page.
  if (mode != ConversionMode::None) emit pageToShowAgain();
}

// SetConversionMode moves only the View group, so the context group's mark is set separately here.
void FilterMenus::OnContextConversion(ConversionMode mode) {
  SetConversionMode(mode);
  QAction* item = mode == ConversionMode::Simplified    ? actions_.contextSimplified
                  : mode == ConversionMode::Traditional ? actions_.contextTraditional
                                                        : actions_.contextNone;
  item->setChecked(true);
}

void FilterMenus::OnFilterToggled(bool fromContextMenu) {
  // Qt flips a checkable action before it emits triggered, so isChecked is already the new state.
  const bool on =
      fromContextMenu ? actions_.contextFilter->isChecked() : actions_.filterOn->isChecked();
  // The View item follows the context item at once; the context item catches up with the View
  // item at the next page display.
  if (fromContextMenu) actions_.filterOn->setChecked(on);
  given_.writeReports.Report(
      given_.config.SetTextFilter(on ? display_texts::FilterOn() : display_texts::FilterOff()));
}

void FilterMenus::AddSelectionToFilter() {
  const Gbk selection = given_.view.SelectionText();
  if (selection.empty()) {
    given_.prompt.Ask(U(shell_texts::kSelectFirst), U(shell_texts::kTitleHint), prompt::kInfo);
    return;
  }
  // The prompt starts with the entry derived from the selection, and what the user leaves in it is
  // what gets stored.
  const std::optional<QString> entry =
      given_.prompt.AskText(U(shell_texts::kAddToFilterPrompt), U(shell_texts::kAddToFilterTitle),
                            FromGbk(ProposeFilterEntry(selection)));
  // No value ends the action with the file untouched; an empty string is still a value and goes on
  // to AppendFilterEntry.
  if (!entry) return;
  // A failed write of the filter file is said; the next page then keeps the text.
  given_.writeReports.Report(AppendFilterEntry(given_.paths.filterPath(), ToGbk(*entry)));
}

}  // namespace mz
