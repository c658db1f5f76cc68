/*
 * Turns program-wide pagination defaults into the state of a dialog, keeps that state consistent
 * while boxes are checked, and turns it back into settings for one novel. The constructor sets
 * flags from the mode and then loads the heading texts; the toggles, presets and ApplySuggestion
 * go on changing the same controls_ and boxes_. Accept reads both without changing them, and its
 * result suits WriteFirstOpenChoice, which checks the texts before it writes.
 */
#include "core/novel/first_open.h"

#include <optional>

#include "core/config/ini.h"
#include "core/config/novel_config.h"
#include "core/config/program_config.h"
#include "core/pagination/detect_headings.h"
#include "core/pagination/expression.h"
#include "core/text/encoding.h"

namespace mz {

using namespace mz::literals;

namespace {

// NovelConfig names written on OK.
struct Keys {
  Gbk section = "设定"_gbk;
  Gbk name = "小说名称"_gbk;
  Gbk mode = "分页方式"_gbk;
  Gbk volume = "卷表达式"_gbk;
  Gbk page = "页表达式"_gbk;
  Gbk size = "分页字数"_gbk;
};

// Built on the first call and shared afterwards, so the names do not depend on the start-up order
// of other static objects.
const Keys& NovelKeys() {
  static const Keys keys;
  return keys;
}

}  // namespace

const std::array<Gbk, 3>& FirstOpenPagePresets() {
  static const std::array<Gbk, 3> presets{"第X章 *"_gbk, "第X节 *"_gbk, "第X篇 *"_gbk};
  return presets;
}

const std::array<Gbk, 3>& FirstOpenVolumePresets() {
  static const std::array<Gbk, 3> presets{"第X卷 *"_gbk, "第X部 *"_gbk, "第X集 *"_gbk};
  return presets;
}

// Fills FirstOpenDefaults by position, volume pattern before page pattern; all four members are
// Gbk, so a swap would still compile.
FirstOpenDefaults ReadFirstOpenDefaults(const ProgramConfig& config) {
  return {config.PaginationMode(), config.VolumePattern(), config.PagePattern(), config.PageSize()};
}

FirstOpenForm::FirstOpenForm(std::string_view novelName, const FirstOpenDefaults& defaults)
    : novelName_(novelName) {
  FirstOpenControls& c = controls_;
  // Direct pagination and an unknown mode need no branch: the initializers in FirstOpenControls
  // already describe that state.
  if (defaults.mode == ModeVolumes()) {
    c.volumeComboEnabled = true;
    c.volumeLinkEnabled = true;
    c.volumeChecked = true;
  } else if (defaults.mode == ModeBySize()) {
    c.pageComboEnabled = false;
    c.pageLinkEnabled = false;
    c.volumeCheckEnabled = false;
    c.advancedCheckEnabled = false;
    c.sizeChecked = true;
    c.sizeEditEnabled = true;
  }
  pageSize_ = DecimalText(ToInt(defaults.pageSize));
  // Runs after the flags are set, because a pattern without an expression still turns advanced
  // mode on. The page pattern goes first here, unlike in FirstOpenDefaults.
  LoadHeadingBoxes(BoxControls(), boxes_, defaults.pagePattern, defaults.volumePattern);
}

// Checking leaves volumeChecked and advancedChecked alone, so unchecking can rebuild the enabled
// flags from those two marks.
void FirstOpenForm::ToggleSizeMode(bool checked) {
  FirstOpenControls& c = controls_;
  c.sizeChecked = checked;
  if (checked) {
    c.sizeEditEnabled = true;
    c.pageComboEnabled = false;
    c.volumeComboEnabled = false;
    c.volumeLinkEnabled = false;
    c.pageLinkEnabled = false;
    c.advancedCheckEnabled = false;
    c.volumeCheckEnabled = false;
    return;
  }
  c.sizeEditEnabled = false;
  c.pageComboEnabled = true;
  c.advancedCheckEnabled = true;
  c.volumeCheckEnabled = true;
  c.pageLinkEnabled = !c.advancedChecked;
  ToggleVolumes(c.volumeChecked);
}

HeadingBoxControls FirstOpenForm::BoxControls() {
  FirstOpenControls& c = controls_;
  return {c.advancedChecked, c.volumeChecked, c.pageLinkEnabled, c.volumeLinkEnabled,
          c.volumeComboEnabled};
}

void FirstOpenForm::ToggleVolumes(bool checked) { ToggleVolumeBox(BoxControls(), checked); }

void FirstOpenForm::UpdateAdvancedMode(bool checked) {
  ToggleAdvancedMode(BoxControls(), boxes_, checked);
}

// The text goes in first, since the change to expressions then runs over what the boxes hold.
void FirstOpenForm::ChoosePagePreset(std::string_view preset) {
  boxes_.SetPageText(preset);
  UpdateAdvancedMode(false);
}

void FirstOpenForm::ChooseVolumePreset(std::string_view preset) {
  boxes_.SetVolumeText(preset);
  UpdateAdvancedMode(false);
}

void FirstOpenForm::ApplySuggestion(const HeadingSuggestion& suggestion) {
  FirstOpenControls& c = controls_;
  // One pattern is enough to switch both boxes, because a single advancedChecked flag covers them.
  const bool patterns =
      suggestion.page.isPattern || (suggestion.volume && suggestion.volume->isPattern);
  // Boxes that opened with patterns show expressions first, as the rest expects.
  if (c.advancedChecked) boxes_.ToExpressions();
  boxes_.SetPageDigits(DefaultDigitClass());
  if (suggestion.volume) {
    boxes_.SetVolumeDigits(DefaultDigitClass());
    boxes_.SetVolumeText(suggestion.volume->text);
  }
  // Without a suggested volume the present one is kept. It can be read as an expression, since
  // ToExpressions has already run if patterns were showing.
  if (patterns) {
    // Found patterns stay what they are through every change between the modes.
    boxes_.KeepPatterns(suggestion.page.Pattern(), suggestion.volume ? suggestion.volume->Pattern()
                                                                     : boxes_.VolumePattern(false));
  } else {
    boxes_.SetPageText(suggestion.page.text);
  }
  // Set directly, not through UpdateAdvancedMode, which would convert texts that already have the
  // right form.
  c.advancedChecked = patterns;
  SetBodyLine(suggestion.bodyLine);
  // Only the marks change here; ToggleSizeMode(false) later derives the enabled flags from them.
  if (c.sizeChecked) {
    c.volumeChecked = suggestion.volume.has_value();
    return;
  }
  c.pageLinkEnabled = !patterns;
  ToggleVolumes(suggestion.volume.has_value());
}

FirstOpenChoice FirstOpenForm::Accept() const {
  FirstOpenChoice choice;
  choice.novelName = novelName_;
  // Size mode is tested first because volumeChecked can stay set beneath it.
  if (controls_.sizeChecked) {
    choice.mode = ModeBySize();
  } else if (controls_.volumeChecked) {
    choice.mode = ModeVolumes();
  } else {
    choice.mode = ModeDirect();
  }
  choice.volumePattern = boxes_.VolumePattern(controls_.advancedChecked);
  choice.pagePattern = boxes_.PagePattern(controls_.advancedChecked);
  choice.pageSize = pageSize_;
  if (!controls_.sizeChecked) choice.bodyLine = bodyLine_;
  return choice;
}

FileResult WriteFirstOpenChoice(const std::string& novelConfigPath, const FirstOpenChoice& choice) {
  for (const Gbk* value : {&choice.novelName, &choice.mode, &choice.volumePattern,
                           &choice.pagePattern, &choice.pageSize}) {
    if (!IniTextFits(*value)) {
      return {false, "cannot write " + novelConfigPath + ": a line break in a value",
              kLineBreakRefused};
    }
  }
  const Keys& k = NovelKeys();
  const std::optional<Gbk> bodyLine =
      choice.bodyLine > 1 ? std::optional<Gbk>(DecimalText(choice.bodyLine)) : std::nullopt;
  return IniWriteKeys(novelConfigPath, k.section,
                      {{k.name, choice.novelName},
                       {k.mode, choice.mode},
                       {k.volume, choice.volumePattern},
                       {k.page, choice.pagePattern},
                       {k.size, choice.pageSize},
                       {novel_keys::BodyLine(), bodyLine}});
}

}  // namespace mz
