/*
 * Keeps the working state of a pagination settings page and turns it into the four values to
 * store. Load sets the controls from the stored mode and then fills the texts, the Choose and
 * Toggle calls adjust both as the user clicks, and Accept reads them without changing anything.
 * The control flags are shared with the heading box helpers, which is why the order of steps
 * matters in several methods.
 */
#include "core/settings/pagination_page.h"

#include "core/config/ini.h"
#include "core/config/program_config.h"
#include "core/text/encoding.h"

namespace mz {

using namespace mz::literals;

const std::array<Gbk, 3>& PaginationPagePresets() {
  static const std::array<Gbk, 3> presets{"第X章 *"_gbk, "第X节 *"_gbk, "第X篇 *"_gbk};
  return presets;
}

const std::array<Gbk, 3>& PaginationVolumePresets() {
  static const std::array<Gbk, 3> presets{"第X卷 *"_gbk, "第X集 *"_gbk, "第X部 *"_gbk};
  return presets;
}

void PaginationPageForm::Load(const PaginationValues& program,
                              const std::optional<PaginationValues>& novel) {
  PaginationPageControls& c = controls_;
  // The novel's values replace the program's as a whole; nothing is merged key by key here, so the
  // caller must already have filled in keys the novel lacks.
  const PaginationValues& shown = novel ? *novel : program;
  if (shown.mode == ModeBySize()) {
    c.bySizeChecked = true;
    c.byExpressionChecked = false;
    c.sizeEditEnabled = true;
    c.advancedEnabled = false;
    c.volumesEnabled = false;
    c.pageComboEnabled = false;
    c.volumeComboEnabled = false;
    c.pageLinkEnabled = false;
    c.volumeLinkEnabled = false;
  } else if (shown.mode == ModeDirect()) {
    c.bySizeChecked = false;
    c.byExpressionChecked = true;
    c.sizeEditEnabled = false;
    c.volumeComboEnabled = false;
    c.volumeLinkEnabled = false;
    c.advancedEnabled = true;
    c.volumesEnabled = true;
    c.volumesChecked = false;
    c.pageComboEnabled = true;
    // This branch does not assign advancedChecked, so the link follows the state left from before
    // the load.
    c.pageLinkEnabled = !c.advancedChecked;
  } else {
    c.bySizeChecked = false;
    c.byExpressionChecked = true;
    c.sizeEditEnabled = false;
    c.advancedChecked = false;
    c.advancedEnabled = true;
    c.volumesEnabled = true;
    c.volumesChecked = true;
    c.pageComboEnabled = true;
    c.volumeComboEnabled = true;
    c.pageLinkEnabled = true;
    c.volumeLinkEnabled = true;
  }

  // Passing through a number normalises only the loaded size; later edits are kept as typed.
  pageSize_ = DecimalText(ToInt(shown.pageSize));
  // Must follow the mode branches, because the advanced flag they leave decides whether the boxes
  // receive expressions or patterns.
  LoadHeadingBoxes(BoxControls(), boxes_, shown.pagePattern, shown.volumePattern);
}

// The check states of the advanced mode and the volumes are left alone while disabled, so
// ChooseByExpression can restore the links and the volume box from them.
void PaginationPageForm::ChooseBySize() {
  PaginationPageControls& c = controls_;
  c.bySizeChecked = true;
  c.byExpressionChecked = false;
  c.volumesEnabled = false;
  c.advancedEnabled = false;
  c.pageComboEnabled = false;
  c.volumeComboEnabled = false;
  c.pageLinkEnabled = false;
  c.volumeLinkEnabled = false;
  c.sizeEditEnabled = true;
}

void PaginationPageForm::ChooseByExpression() {
  PaginationPageControls& c = controls_;
  c.bySizeChecked = false;
  c.byExpressionChecked = true;
  c.volumesEnabled = true;
  c.advancedEnabled = true;
  c.pageComboEnabled = true;
  c.pageLinkEnabled = !c.advancedChecked;
  ToggleVolumes(c.volumesChecked);
  c.sizeEditEnabled = false;
}

// The toggles change the page's flags through this bundle, so its members have to refer to
// controls_ itself, not to copies.
HeadingBoxControls PaginationPageForm::BoxControls() {
  PaginationPageControls& c = controls_;
  return {c.advancedChecked, c.volumesChecked, c.pageLinkEnabled, c.volumeLinkEnabled,
          c.volumeComboEnabled};
}

void PaginationPageForm::ToggleVolumes(bool checked) { ToggleVolumeBox(BoxControls(), checked); }

void PaginationPageForm::ToggleAdvanced(bool checked) {
  ToggleAdvancedMode(BoxControls(), boxes_, checked);
}

// The text goes in before the toggle, because unchecking the advanced mode is what rewrites the
// box's text into its shown form.
void PaginationPageForm::ChoosePagePreset(std::string_view preset) {
  boxes_.SetPageText(preset);
  ToggleAdvanced(false);
}

void PaginationPageForm::ChooseVolumePreset(std::string_view preset) {
  boxes_.SetVolumeText(preset);
  ToggleAdvanced(false);
}

PaginationChoice PaginationPageForm::Accept() const {
  PaginationChoice choice;
  // The size radio is tested first because volumesChecked can still be true while its box is
  // disabled; testing it earlier would store the volume mode for a page set to split by size.
  if (controls_.bySizeChecked) {
    choice.mode = ModeBySize();
  } else if (controls_.volumesChecked) {
    choice.mode = ModeVolumes();
  } else {
    choice.mode = ModeDirect();
  }
  // Both patterns are filled in for each mode, so choosing the size mode does not lose the
  // headings.
  choice.pagePattern = boxes_.PagePattern(controls_.advancedChecked);
  choice.volumePattern = boxes_.VolumePattern(controls_.advancedChecked);
  choice.pageSize = pageSize_;
  return choice;
}

FileResult WritePaginationChoice(const std::string& path, std::string_view section,
                                 const PaginationChoice& choice, Links links) {
  // All four keys go in one call, since separate writes could leave a new mode beside old patterns
  // if one of them failed.
  return IniWriteKeys(path, section,
                      {{config_keys::Mode(), choice.mode},
                       {config_keys::PageExpr(), choice.pagePattern},
                       {config_keys::VolumeExpr(), choice.volumePattern},
                       {config_keys::PageSize(), choice.pageSize}},
                      links);
}

}  // namespace mz
