#include "app/settings/pagination_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <array>

#include "app/pagination/digit_class_dialog.h"
#include "app/pagination/heading_preview.h"
#include "app/settings/settings_host.h"
#include "app/settings/settings_texts.h"
#include "app/shell/app_state.h"
#include "app/shell/dialog_parts.h"
#include "app/shell/qt_text.h"
#include "app/shell/site.h"
#include "core/config/novel_config.h"
#include "core/config/program_config.h"
#include "core/files/file_io.h"
#include "core/files/paths.h"

namespace mz {

using namespace mz::literals;
using dialog_parts::DialogLink;
using dialog_parts::GapLabel;
using dialog_parts::Place;
using dialog_parts::TypingLimit;
using settings_layout::kGroupWidth;
using settings_layout::kPreviewHeight;
using settings_layout::Label;
namespace texts = settings_texts;

namespace {

QComboBox* ExpressionCombo(QWidget* parent, const char* name, const std::array<Gbk, 3>& presets) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(U(name));
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);  // typed text stays as typed
  for (const Gbk& preset : presets) combo->addItem(FromGbk(preset));
  return combo;
}

// A text the program puts into an expression box is shown from its start.
void SetComboText(QComboBox* combo, const Gbk& text) {
  const QString shown = FromGbk(text);
  if (combo->currentText() == shown) return;
  combo->setEditText(shown);
  combo->lineEdit()->setCursorPosition(0);
}

// The "X定义" link and the "换行符结尾(\n)" box at the right end of the row above an expression
// box.
void PlaceRowEnd(DialogLink* link, QCheckBox* lineEnd, int y) {
  const int boxWidth = lineEnd->sizeHint().width();
  lineEnd->setGeometry(kGroupWidth - 10 - boxWidth, y, boxWidth, 20);
  const int linkWidth = link->sizeHint().width() + 4;
  link->setGeometry(lineEnd->x() - 12 - linkWidth, y, linkWidth, 20);
}

}  // namespace

PaginationPage::PaginationPage(SettingsHost& host, QWidget* window) : SettingsPage(host, window) {
  digitClassEditor_ = [this, window](const Gbk& digitClass) {
    return DigitClassDialog::Edit(host_.prompt(), digitClass, window);
  };
}

void PaginationPage::Build(QGroupBox* group) {
  bySize_ = Place(new QRadioButton(U(texts::kBySize), group), "单选框_分页_按字数", 12, 10, 66, 20);
  auto* sizeLabel = new GapLabel(U(texts::kSizeLabel), 52, group);
  sizeLabel->setGeometry(80, 10, 256, 20);
  pageSize_ = new QLineEdit(U(texts::kSizeDesign), group);
  pageSize_->setObjectName(QStringLiteral("编辑框_分页_字数"));
  TypingLimit::Install(pageSize_, 5, true, false);
  sizeLabel->PlaceInGap(pageSize_, 20);

  byExpression_ =
      Place(new QRadioButton(U(texts::kByExpression), group), "单选框_分页_表达式", 12, 32, 66, 20);
  advanced_ =
      Place(new QCheckBox(U(texts::kAdvanced), group), "选择框_分页_高级模式", 80, 32, 256, 20);

  // Each expression box takes the whole row below its caption, so that a pattern can be read.
  Label(group, texts::kPageExpression, 30, 56, 80, 20);
  pageLink_ = new DialogLink(U(texts::kDigitLink), group);
  pageLink_->setObjectName(QStringLiteral("超级链接框_分页_X页"));
  auto* pageLineEnd = new QCheckBox(U(texts::kLineEnd), group);
  pageLineEnd->setObjectName(QStringLiteral("选择框1"));
  PlaceRowEnd(pageLink_, pageLineEnd, 56);
  pageCombo_ = ExpressionCombo(group, "组合框_分页_页表达式", PaginationPagePresets());
  pageCombo_->setGeometry(30, 76, kGroupWidth - 40, 22);

  volumes_ =
      Place(new QCheckBox(U(texts::kVolumes), group), "选择框_分页_支持分卷", 12, 102, 160, 20);
  volumeLink_ = new DialogLink(U(texts::kDigitLink), group);
  volumeLink_->setObjectName(QStringLiteral("超级链接框_分页_X卷"));
  auto* volumeLineEnd = new QCheckBox(U(texts::kLineEnd), group);
  volumeLineEnd->setObjectName(QStringLiteral("选择框3"));
  PlaceRowEnd(volumeLink_, volumeLineEnd, 102);
  volumeCombo_ = ExpressionCombo(group, "组合框_分页_卷表达式", PaginationVolumePresets());
  volumeCombo_->setGeometry(30, 122, kGroupWidth - 40, 22);
  for (QCheckBox* lineEnd : {pageLineEnd, volumeLineEnd}) {
    lineEnd->setChecked(true);
    lineEnd->setEnabled(false);
  }
  volumes_->setChecked(true);

  QLabel* note = Label(group, texts::kVolumeNote, 12, 146, 320, 44);
  note->setObjectName(QStringLiteral("标签3"));
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  howTo_ = new DialogLink(U(texts::kHowTo), group);
  howTo_->setObjectName(QStringLiteral("超级链接框1"));
  const int howToWidth = howTo_->sizeHint().width() + 4;
  howTo_->setGeometry(kGroupWidth - 10 - howToWidth, 160, howToWidth, 18);
  expressionHelp_ = new DialogLink(U(texts::kExpressionHelp), group);
  expressionHelp_->setObjectName(QStringLiteral("超级链接框6"));
  const int helpWidth = expressionHelp_->sizeHint().width() + 4;
  expressionHelp_->setGeometry(howTo_->x() - 12 - helpWidth, 160, helpWidth, 18);

  headingPreview_ = Place(new HeadingPreview(group), "标签_预览", 12, 188, 320, kPreviewHeight);
  // Only the open novel can be previewed; the text stays while this modal window is open.
  const AppState& state = host_.state();
  if (!state.novelPath.empty() && !state.novelText.empty())
    headingPreview_->SetNovelText(state.novelText, false);
  Connect();
}

void PaginationPage::Connect() {
  connect(bySize_, &QRadioButton::clicked, this, [this] {
    form_.ChooseBySize();
    ShowControls();
  });
  connect(byExpression_, &QRadioButton::clicked, this, [this] {
    form_.ChooseByExpression();
    ShowControls();
  });
  connect(volumes_, &QCheckBox::clicked, this, [this](bool checked) {
    form_.ToggleVolumes(checked);
    ShowControls();
  });
  connect(advanced_, &QCheckBox::clicked, this, [this](bool checked) {
    form_.ToggleAdvanced(checked);
    ShowForm();
  });
  connect(pageCombo_, &QComboBox::activated, this, [this](int index) {
    form_.ChoosePagePreset(ToGbk(pageCombo_->itemText(index)));
    ShowForm();
  });
  connect(volumeCombo_, &QComboBox::activated, this, [this](int index) {
    form_.ChooseVolumePreset(ToGbk(volumeCombo_->itemText(index)));
    ShowForm();
  });
  connect(pageCombo_, &QComboBox::editTextChanged, this, [this](const QString& text) {
    form_.SetPageText(ToGbk(text));
    RequestHeadingPreview();
  });
  connect(volumeCombo_, &QComboBox::editTextChanged, this, [this](const QString& text) {
    form_.SetVolumeText(ToGbk(text));
    RequestHeadingPreview();
  });
  connect(pageSize_, &QLineEdit::textChanged, this,
          [this](const QString& text) { form_.SetPageSizeText(ToGbk(text)); });
  connect(pageLink_, &DialogLink::clicked, this, [this] { EditDigitClass(true); });
  connect(volumeLink_, &DialogLink::clicked, this, [this] { EditDigitClass(false); });
  connect(expressionHelp_, &DialogLink::clicked, this, [this] { host_.ShowRegexHelp(window_); });
  connect(howTo_, &DialogLink::clicked, this,
          [this] { host_.OpenAddress(QUrl(HelpSiteBase() + QStringLiteral("/help.asp"))); });
}

void PaginationPage::Load() {
  const ProgramConfig& config = host_.config();
  const PaginationValues program{config.PaginationMode(), config.PagePattern(),
                                 config.VolumePattern(), config.PageSize()};
  std::optional<PaginationValues> novel;
  const AppState& state = host_.state();
  const NovelConfig novelConfig(FsPath(state.novelConfigPath));
  if (novelConfig.Exists()) {
    // The novel's own settings: OK writes them back into its file.
    novel = PaginationValues{
        novelConfig.PaginationMode(program.mode), novelConfig.PagePattern(program.pagePattern),
        novelConfig.VolumePattern(program.volumePattern), novelConfig.PageSize(program.pageSize)};
  }
  form_.Load(program, novel);
  ShowForm();
}

void PaginationPage::ShowForm() {
  if (pageSize_->text() != FromGbk(form_.pageSizeText()))
    pageSize_->setText(FromGbk(form_.pageSizeText()));
  SetComboText(pageCombo_, form_.pageText());
  SetComboText(volumeCombo_, form_.volumeText());
  ShowControls();
}

void PaginationPage::ShowControls() {
  const PaginationPageControls& c = form_.controls();
  bySize_->setChecked(c.bySizeChecked);
  byExpression_->setChecked(c.byExpressionChecked);
  pageSize_->setEnabled(c.sizeEditEnabled);
  advanced_->setEnabled(c.advancedEnabled);
  advanced_->setChecked(c.advancedChecked);
  volumes_->setEnabled(c.volumesEnabled);
  volumes_->setChecked(c.volumesChecked);
  pageCombo_->setEnabled(c.pageComboEnabled);
  volumeCombo_->setEnabled(c.volumeComboEnabled);
  pageLink_->SetActive(c.pageLinkEnabled);
  volumeLink_->SetActive(c.volumeLinkEnabled);
  RequestHeadingPreview();
}

void PaginationPage::RequestHeadingPreview() {
  if (headingPreview_ == nullptr) return;
  const PaginationChoice choice = form_.Accept();
  PaginationSettings settings;
  settings.mode = choice.mode;
  settings.pagePattern = choice.pagePattern;
  settings.volumePattern = choice.volumePattern;
  headingPreview_->Request(settings);
}

void PaginationPage::EditDigitClass(bool page) {
  AppState& state = host_.state();
  state.novel.digitClassEdit = page ? form_.pageDigits() : form_.volumeDigits();
  if (const std::optional<Gbk> edited = digitClassEditor_(state.novel.digitClassEdit))
    state.novel.digitClassEdit = *edited;
  if (page) {
    form_.SetPageDigits(state.novel.digitClassEdit);
  } else {
    form_.SetVolumeDigits(state.novel.digitClassEdit);
  }
  RequestHeadingPreview();
}

void PaginationPage::Closing() {
  // The preview's worker reads the novel text, which the main window replaces when OK reopens the
  // novel: it stops before the window goes.
  delete headingPreview_;
  headingPreview_ = nullptr;
}

bool PaginationPage::Apply() {
  form_.SetPageText(ToGbk(pageCombo_->currentText()));
  form_.SetVolumeText(ToGbk(volumeCombo_->currentText()));
  const PaginationChoice choice = form_.Accept();
  const ProgramConfig& config = host_.config();
  if (FileResult written = WritePaginationChoice(config.path(), config_keys::Program(), choice, config.links());
      !written) {
    ReportWriteFailure(config.path(), written);
    return false;
  }
  const AppState& state = host_.state();
  const std::string novelPath = FsPath(state.novelConfigPath);
  if (FileExists(novelPath)) {
    if (FileResult written = WritePaginationChoice(novelPath, "设定"_gbk, choice); !written) {
      ReportWriteFailure(novelPath, written);
      return false;
    }
  }
  return true;
}

void PaginationPage::Accepted() {
  // The novel is opened anew once the window is out of the way, so that its questions show over
  // the reader.
  const AppState& state = host_.state();
  if (!state.novelPath.empty() && NovelConfig(FsPath(state.novelConfigPath)).Exists())
    host_.OpenNovel(state.novelPath);
}

}  // namespace mz
