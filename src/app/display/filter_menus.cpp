// The menu items of the text filter and of the simplified/traditional conversion.

#include <QAction>

#include "app/reader/main_window.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "core/display/display_texts.h"
#include "core/display/text_filter.h"

namespace mz {

void MainWindow::SetConversionMode(ConversionMode mode) {
  QAction* item = menus_.convertNone;
  Gbk setting = display_texts::ConversionNone();
  if (mode == ConversionMode::Simplified) {
    item = menus_.convertSimplified;
    setting = display_texts::ConversionSimplified();
  } else if (mode == ConversionMode::Traditional) {
    item = menus_.convertTraditional;
    setting = display_texts::ConversionTraditional();
  }
  item->setChecked(true);  // the menu's group unchecks the other two
  (void)config_.SetConversion(setting);
  // "不改变" leaves a page already shown converted as it is until the next page.
  if (mode != ConversionMode::None) ShowSelectedPage();
}

void MainWindow::OnContextConversion(ConversionMode mode) {
  SetConversionMode(mode);
  QAction* item = mode == ConversionMode::Simplified    ? menus_.contextSimplified
                  : mode == ConversionMode::Traditional ? menus_.contextTraditional
                                                        : menus_.contextNone;
  item->setChecked(true);
}

void MainWindow::OnFilterToggled(bool fromContextMenu) {
  const bool on =
      fromContextMenu ? menus_.contextFilter->isChecked() : menus_.filterOn->isChecked();
  // The View item follows the context item at once; the context item catches up with the View
  // item at the next page display.
  if (fromContextMenu) menus_.filterOn->setChecked(on);
  (void)config_.SetTextFilter(on ? display_texts::FilterOn() : display_texts::FilterOff());
}

void MainWindow::AddSelectionToFilter() {
  const Gbk selection = GetSelectionText();
  if (selection.empty()) {
    prompt_->Ask(U(shell_texts::kSelectFirst), U(shell_texts::kTitleHint), prompt::kInfo);
    return;
  }
  const std::optional<QString> entry =
      prompt_->AskText(U(shell_texts::kAddToFilterPrompt), U(shell_texts::kAddToFilterTitle),
                       FromGbk(ProposeFilterEntry(selection)));
  if (!entry) return;
  // A failed write of the filter file is not reported; the next page simply keeps the text.
  (void)AppendFilterEntry(state_.paths.filterPath(), ToGbk(*entry));
}

}  // namespace mz
