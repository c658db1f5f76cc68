#include "core/novel/first_open.h"

#include <optional>

#include "core/config/ini.h"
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

FirstOpenDefaults ReadFirstOpenDefaults(const ProgramConfig& config) {
  return {config.PaginationMode(), config.VolumePattern(), config.PagePattern(), config.PageSize()};
}

FirstOpenForm::FirstOpenForm(std::string_view novelName, const FirstOpenDefaults& defaults)
    : novelName_(novelName) {
  FirstOpenControls& c = controls_;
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
  boxes_.ShowPatterns(defaults.pagePattern, defaults.volumePattern);
}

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
  const bool patterns =
      suggestion.page.isPattern || (suggestion.volume && suggestion.volume->isPattern);
  boxes_.SetPageDigits(DefaultDigitClass());
  if (suggestion.volume) {
    boxes_.SetVolumeDigits(DefaultDigitClass());
    boxes_.SetVolumeText(suggestion.volume->text);
  }
  if (patterns) {
    boxes_.SetPageText(suggestion.page.Pattern());
    boxes_.SetVolumeText(suggestion.volume
                             ? suggestion.volume->Pattern()
                             : ExpressionToPattern(boxes_.volumeText(), boxes_.volumeDigits()));
  } else {
    boxes_.SetPageText(suggestion.page.text);
  }
  c.advancedChecked = patterns;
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
  return IniWriteKeys(novelConfigPath, k.section,
                      {{k.name, choice.novelName},
                       {k.mode, choice.mode},
                       {k.volume, choice.volumePattern},
                       {k.page, choice.pagePattern},
                       {k.size, choice.pageSize}});
}

}  // namespace mz
