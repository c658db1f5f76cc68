/*
 * Edits the display style, the page template and the novel's name. Load copies the style into
 * values_ and the controls; the colour buttons and the font dialog write their changes back into
 * values_, from which ShowPreview draws. The other boxes are read in Apply, which checks first and
 * then writes the novel's name, the state and the style. A template choice differs: it changes the
 * shared state at once, so its undo is held in templateUndo_ until Apply drops it or Closing runs
 * it.
 */
#include "app/settings/display_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <utility>

#include "app/settings/color_button.h"
#include "app/settings/mini_color_picker.h"
#include "app/settings/settings_host.h"
#include "app/settings/settings_texts.h"
#include "app/shell/app_state.h"
#include "app/shell/dialog_parts.h"
#include "app/shell/qt_text.h"
#include "app/shell/site.h"
#include "app/shell/user_prompt.h"
#include "app/shell/window_parts.h"
#include "core/config/novel_config.h"
#include "core/config/program_config.h"
#include "core/display/templates.h"
#include "core/files/paths.h"

namespace mz {

using namespace mz::literals;
using dialog_parts::GapLabel;
using dialog_parts::Place;
using dialog_parts::TypingLimit;
using settings_layout::kGroupWidth;
using settings_layout::Label;
namespace texts = settings_texts;

// Both dialogs sit behind function objects, so the rest of the page depends on just their results:
// a colour number, or a path that may be absent.
DisplayPage::DisplayPage(SettingsHost& host, QWidget* window) : SettingsPage(host, window) {
  colorChooser_ = [window](int initial, bool background) {
    return MiniColorPicker::PickStyleColor(window, initial, background);
  };
  pictureChooser_ = [window](const QString& folder) -> std::optional<QString> {
    QFileDialog dialog(window, QString(), folder, U(texts::kPictureFilter));
    dialog.setObjectName(QStringLiteral("通用对话框_常规_背景图片"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
  };
}

void DisplayPage::Build(QGroupBox* group) {
  Label(group, texts::kBackColor, 12, 14, 52, 22);
  backColor_ = Place(new ColorButton(group), "颜色选择器_常规_背景色", 64, 14, 76, 22);
  Label(group, texts::kFontColor, 12, 38, 52, 22);
  fontColor_ = Place(new ColorButton(group), "颜色选择器_常规_文本颜色", 64, 38, 76, 22);
  preview_ = Place(new LinkLabel(U(texts::kFontPreview), group), "字体预览标签", 150, 14, 182, 46);
  preview_->setToolTip(U(texts::kFontPreview));

  Label(group, texts::kLineSpacing, 12, 66, 52, 20);
  lineSpacing_ = Place(new QLineEdit(U(texts::kLineSpacingDesign), group), "编辑框_常规_行间距", 64,
                       66, 44, 20);
  Label(group, texts::kBackRepeat, 118, 66, 52, 20);
  backRepeat_ = Place(new QComboBox(group), "组合框_常规_背景重复", 170, 66, 88, 20);
  for (const char* item : texts::kRepeatItems) backRepeat_->addItem(U(item));
  backFixed_ =
      Place(new QCheckBox(U(texts::kBackFixed), group), "选择框_常规_背景固定", 264, 66, 72, 20);

  Label(group, texts::kBackImage, 12, 90, 52, 20);
  backImage_ = Place(new QLineEdit(group), "编辑框_常规_背景图片", 64, 90, 236, 20);
  browseButton_ =
      Place(new QPushButton(U(texts::kBrowse), group), "按钮_常规_浏览背图", 304, 89, 28, 22);

  Label(group, texts::kTemplate, 12, 114, 52, 20);
  templates_ = Place(new QComboBox(group), "组合框_常规_模板", 64, 114, 140, 20);
  templates_->addItem(U(texts::kDefaultTemplate));

  Label(group, texts::kNovelName, 12, 138, 52, 20);
  novelName_ = Place(new QLineEdit(group), "编辑框_常规_小说名称", 64, 138, 188, 20);
  lookUpButton_ =
      Place(new QPushButton(U(texts::kLookUp), group), "按钮_常规_查询", 258, 137, 74, 22);

  auto* scroll = new GapLabel(U(texts::kScrollSpeed), 40, group);
  scroll->setGeometry(8, 164, kGroupWidth - 12, 20);
  scrollSpeed_ = new QLineEdit(U(texts::kScrollSpeedDesign), group);
  scrollSpeed_->setObjectName(QStringLiteral("编辑框_常规_滚屏速度"));
  TypingLimit::Install(scrollSpeed_, 5, true, false);
  scroll->PlaceInGap(scrollSpeed_, 20);
  Connect();
}

void DisplayPage::Connect() {
  connect(backColor_, &ColorButton::clicked, this, [this] { PickColor(true); });
  connect(fontColor_, &ColorButton::clicked, this, [this] { PickColor(false); });
  // A colour set by PickColor or ChooseTemplate arrives here, as SetColor emits the signal when
  // the number differs; values_ is updated before the preview reads it.
  connect(backColor_, &ColorButton::colorChanged, this, [this](int color) {
    values_.backColor = color;
    ShowPreview();
  });
  connect(fontColor_, &ColorButton::colorChanged, this, [this](int color) {
    values_.fontColor = color;
    ShowPreview();
  });
  connect(preview_, &LinkLabel::activated, this, &DisplayPage::ChooseFont);
  // activated comes from the user's choice alone, so filling the box in Load does not apply a
  // template.
  connect(templates_, &QComboBox::activated, this, &DisplayPage::ChooseTemplate);
  connect(browseButton_, &QPushButton::clicked, this, &DisplayPage::BrowseBackground);
  connect(lookUpButton_, &QPushButton::clicked, this, &DisplayPage::LookUpNovel);
}

void DisplayPage::Load() {
  const AppState& state = host_.state();
  // Kept apart from state.style, which a template choice can change before Apply builds the new
  // style.
  shownStyle_ = state.style;
  const Gbk storedSpeed = host_.config().Read(config_keys::Display(), "滚动速度"_gbk, "150");
  values_ = DisplayPageFromStyle(state.style, storedSpeed);
  {
    // values_ already holds these colours, so the signals are held back and the preview is drawn
    // once, after both are set.
    const QSignalBlocker blockBack(backColor_);
    const QSignalBlocker blockFont(fontColor_);
    backColor_->SetColor(values_.backColor);
    fontColor_->SetColor(values_.fontColor);
  }
  ShowPreview();
  scrollSpeed_->setText(FromGbk(values_.scrollSpeed));
  lineSpacing_->setText(FromGbk(values_.lineSpacing));
  backImage_->setText(FromGbk(values_.backImage));
  // A stored value outside 0 to 3 is drawn to the nearer end: -1 becomes 0 and 7 becomes 3.
  backRepeat_->setCurrentIndex(std::clamp(values_.backRepeat, 0, 3));
  backFixed_->setChecked(values_.backFixed);
  novelName_->setText(FromGbk(state.novel.novelName));

  const TemplateList list =
      ListTemplates(ListTemplateFolders(state.paths), state.novel.templateName);
  // Removes the entry put in by Build and those of an earlier Load.
  templates_->clear();
  for (const Gbk& name : list.names) templates_->addItem(FromGbk(name));
  templates_->setCurrentIndex(list.selected);
}

void DisplayPage::ShowPreview() {
  QFont font(FromGbk(values_.fontName));
  // QFont takes no pixel size below 1.
  font.setPixelSize(std::max(1, values_.fontSize));
  font.setBold(values_.bold);
  preview_->setFont(font);
  preview_->setText(FromGbk(values_.fontName));
  preview_->setStyleSheet(
      QStringLiteral("color: %1; background-color: %2; border: 1px solid #A0A0A0;")
          .arg(ToQColor(values_.fontColor).name(), ToQColor(values_.backColor).name()));
}

void DisplayPage::PickColor(bool background) {
  ColorButton* button = background ? backColor_ : fontColor_;
  // The chooser returns the button's own colour on cancel, so SetColor then finds no difference
  // and values_ stays as it is.
  button->SetColor(colorChooser_(button->color(), background));
}

void DisplayPage::ChooseFont() {
  QFont preset(FromGbk(values_.fontName));
  preset.setPointSize(std::max(1, values_.fontSize));
  preset.setBold(values_.bold);
  QFontDialog dialog(preset, window_);
  dialog.setObjectName(QStringLiteral("通用对话框_常规_字体选择"));
  dialog.exec();
  // Confirmed or not, the dialog's font is taken (after a cancel it still holds the preset).
  const QFont chosen = dialog.result() == QDialog::Accepted ? dialog.selectedFont() : preset;
  values_.fontName = ToGbk(chosen.family());
  // pointSize() is -1 for a font sized in pixels; the previous size then stays.
  if (chosen.pointSize() > 0) values_.fontSize = chosen.pointSize();
  values_.bold = chosen.bold();
  ShowPreview();
}

void DisplayPage::ChooseTemplate(int index) {
  AppState& state = host_.state();
  // The undo is taken before the first change and kept over later choices. After choosing A and
  // then B, it still leads back to the template in use before A.
  if (!templateUndo_) templateUndo_ = host_.TemplateChoiceUndo();
  // ApplyTemplateSettings takes no argument, so the name has to be in the state before the call.
  state.novel.templateName = ToGbk(templates_->itemText(index));
  host_.ApplyTemplateSettings();
  // The buttons pass the new colours on to values_ and the preview through colorChanged.
  backColor_->SetColor(state.style.backColor);
  fontColor_->SetColor(state.style.fontColor);
}

void DisplayPage::BrowseBackground() {
  const AppState& state = host_.state();
  // The dialog starts in the template's folder; when none is found, the path is built from the
  // template's name itself.
  const std::optional<std::string> folder =
      FindTemplateFolder(state.paths, state.novel.templateName);
  const QString start = QString::fromStdString(
      state.paths.templatePath(folder ? *folder : FsPath(state.novel.templateName)));
  // A cancelled dialog leaves the picture box as it was.
  if (const std::optional<QString> chosen = pictureChooser_(start)) backImage_->setText(*chosen);
}

// Looks up the name as it stands in the box, applied or not.
void DisplayPage::LookUpNovel() { host_.OpenAddress(NovelInfoUrl(ToGbk(novelName_->text()))); }

bool DisplayPage::Apply() {
  // The copy brings the font's name, size and boldness, which have no box of their own to read.
  DisplayPageValues page = values_;
  page.backColor = backColor_->color();
  page.fontColor = fontColor_->color();
  page.lineSpacing = ToGbk(lineSpacing_->text());
  // An index of -1, meaning no entry selected, becomes 0.
  page.backRepeat = std::max(0, backRepeat_->currentIndex());
  page.backFixed = backFixed_->isChecked();
  page.backImage = ToGbk(backImage_->text());
  page.scrollSpeed = ToGbk(scrollSpeed_->text());
  if (const DisplayPageError error = CheckDisplayPage(page); error != DisplayPageError::None) {
    // Nothing is applied; the box to correct gets the focus with its text selected.
    host_.prompt().Ask(FromGbk(DisplayPageErrorMessage(error)), U(texts::kTitleError),
                       prompt::kError);
    QLineEdit* box = error == DisplayPageError::LineSpacing ? lineSpacing_ : scrollSpeed_;
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
  }

  AppState& state = host_.state();
  const Gbk novelName = ToGbk(novelName_->text());
  // The file is written before Apply touches the state, so after a failed write the state is as it
  // was when OK was pressed.
  const NovelConfig novel(FsPath(state.novelConfigPath));
  if (novel.Exists()) {
    // The window stays open with its entries, and Cancel still puts a chosen template back.
    if (FileResult written = novel.SetNovelName(novelName); !written) {
      ReportWriteFailure(novel.path(), written);
      return false;
    }
  }
  // The template chosen is applied: nothing to put back.
  templateUndo_ = nullptr;
  state.novel.templateName = ToGbk(templates_->currentText());
  state.novel.novelName = novelName;

  // The new style starts from the one saved by Load, and has to be in the state before
  // BuildStyleSheet, which takes no argument.
  state.style = StyleFromDisplayPage(shownStyle_, page);
  host_.BuildStyleSheet();
  return true;
}

void DisplayPage::Closing() {
  // The member is emptied before the undo runs, so a second Closing does not put things back
  // again.
  if (templateUndo_) std::exchange(templateUndo_, nullptr)();
}

}  // namespace mz
