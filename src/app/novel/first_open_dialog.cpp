/*
 * Asks how a novel opened for the first time is to be split into pages and volumes, and writes the
 * answer to its settings file. The widgets hold no state of their own that counts: their signals
 * change form_, and ShowForm and ShowControls copy form_ back into them. ShowForm ends in
 * ShowControls, which ends in RequestPreview, so a change shown either way also refreshes the
 * preview. Headings found in the novel's text arrive later by signal and fill the form only if the
 * user has not touched the pagination. Run returns true only once the choice has been written.
 */
#include "app/novel/first_open_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include "app/pagination/body_line_box.h"
#include "app/pagination/digit_class_dialog.h"
#include "app/pagination/heading_preview.h"
#include "app/shell/dialog_parts.h"
#include "app/shell/qt_text.h"
#include "app/shell/user_prompt.h"
#include "core/config/program_config.h"
#include "core/pagination/paginate.h"

namespace mz {

using dialog_parts::DialogLink;
using dialog_parts::Place;
using dialog_parts::TypingLimit;

namespace {

// The dialog's own texts.
const char* const kCaption = "首次打开小说";
const char* const kCancelQuestion = "是否取消该小说的打开？";
const char* const kCancelTitle = "询问";
const char* const kWriteFailed = "小说配置文件写入失败：";
const char* const kErrorTitle = "错误";
const char* const kHint = "指定正确的小说名可以在阅读时联网获取小说简介及分类等信息！";

constexpr int kOuterWidth = 369;
// With the body line, the preview and the check line below the pagination boxes.
constexpr int kOuterHeight = 338;
constexpr int kFocusDelayMs = 50;
const QColor kFocusedText(0x00, 0x00, 0xFF);    // 0xFF0000 as 0x00BBGGRR
const QColor kUnfocusedText(0x80, 0x80, 0x80);  // 0x808080

QLabel* Label(QWidget* parent, const char* name, const char* text, int x, int y, int w, int h) {
  return Place(new QLabel(QString::fromUtf8(text), parent), name, x, y, w, h);
}

// Adding the first preset to the empty box also makes it the current text, which stays until
// ShowForm puts in the form's own. NoInsert keeps Return from adding typed text to the list of
// presets.
QComboBox* ExpressionCombo(QWidget* parent, const char* name, const std::array<Gbk, 3>& presets,
                           int x, int y, int w, int h) {
  auto* combo = Place(new QComboBox(parent), name, x, y, w, h);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);  // typed text stays as typed
  for (const Gbk& preset : presets) combo->addItem(FromGbk(preset));
  return combo;
}

void SetTextColor(QLineEdit* edit, const QColor& color) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Text, color);
  edit->setPalette(palette);
}

// Setting an equal text again would move the cursor and send editTextChanged for nothing, so only
// a real difference is written.
void SetComboText(QComboBox* combo, const Gbk& text) {
  const QString shown = FromGbk(text);
  if (combo->currentText() != shown) combo->setEditText(shown);
}

}  // namespace

// The order of the last three calls matters. Filling the boxes in BuildControls changes their
// texts, and before Connect none of that reaches form_, so the defaults it was built with survive
// until ShowForm displays them.
FirstOpenDialog::FirstOpenDialog(UserPrompt& prompt, std::string novelConfigPath,
                                 const Gbk& novelName, const FirstOpenDefaults& defaults,
                                 QWidget* parent)
    : QDialog(parent),
      prompt_(prompt),
      novelConfigPath_(std::move(novelConfigPath)),
      form_(novelName, defaults) {
  setObjectName(QStringLiteral("FirstOpenDialog"));
  setWindowTitle(QString::fromUtf8(kCaption));
  setModal(true);
  dialog_parts::SetDesignSize(this, kOuterWidth, kOuterHeight);
  // The editor is held as a function, so EditDigitClass does not depend on the dialog that asks.
  // An empty result means that nothing is to change.
  digitClassEditor_ = [this](const Gbk& digitClass) {
    return DigitClassDialog::Edit(prompt_, digitClass, this);
  };
  BuildControls();
  Connect();
  ShowForm();
}

// Without a novel text no headings are searched for and the preview stays idle; the dialog works
// all the same with the defaults from the program's settings.
bool FirstOpenDialog::Ask(UserPrompt& prompt, const std::string& novelConfigPath,
                          const Gbk& novelName, const ProgramConfig& config, QWidget* parent,
                          std::string_view novelText) {
  FirstOpenDialog dialog(prompt, novelConfigPath, novelName, ReadFirstOpenDefaults(config), parent);
  if (!novelText.empty()) dialog.FindHeadingsIn(novelText);
  return dialog.Run();
}

// The result of exec() is not used: accepted_ is set only after the settings file was written. It
// is cleared first so that a second run does not return the answer of the one before.
bool FirstOpenDialog::Run() {
  accepted_ = false;
  exec();
  return accepted_;
}

void FirstOpenDialog::BuildControls() {
  nameLabel_ = Label(this, "标签1", "小说名：", 16, 8, 96, 24);
  nameEdit_ = Place(new QLineEdit(this), "编辑框1", 64, 8, 120, 20);
  TypingLimit::Install(nameEdit_, 50, false, false);
  authorLabel_ = Label(this, "标签2", "作者：", 200, 8, 80, 24);
  authorEdit_ = Place(new QLineEdit(QStringLiteral("小说作者"), this), "编辑框2", 240, 8, 104, 20);
  TypingLimit::Install(authorEdit_, 30, false, false);

  group_ = Place(new QGroupBox(this), "分组框1", 8, 32, 344, 236);
  Label(group_, "标签3", "分页表达式", 24, 16, 80, 24);
  pageCombo_ = ExpressionCombo(group_, "组合框_分页", FirstOpenPagePresets(), 96, 16, 184, 20);
  pageLink_ =
      Place(new DialogLink(QStringLiteral("X定义"), group_), "超级链接框_分页", 280, 16, 40, 20);
  volumeCheck_ = Place(new QCheckBox(QStringLiteral("这部小说支持分卷"), group_), "选择框_分卷", 16,
                       40, 128, 24);
  advancedCheck_ =
      Place(new QCheckBox(QStringLiteral("高级模式"), group_), "选择框_高级", 208, 40, 112, 24);
  Label(group_, "标签4", "分卷表达式", 24, 64, 80, 24);
  volumeCombo_ = ExpressionCombo(group_, "组合框_分卷", FirstOpenVolumePresets(), 96, 64, 184, 20);
  volumeLink_ =
      Place(new DialogLink(QStringLiteral("X定义"), group_), "超级链接框_分卷", 280, 64, 40, 20);
  sizeCheck_ = Place(new QCheckBox(QStringLiteral("我这个小说按上面方法分不了！？"), group_),
                     "选择框_字数", 16, 88, 208, 24);
  // The gap of eight spaces holds the size box; a font whose spaces are half a character wide
  // keeps the words on both sides of it.
  QLabel* sizeLabel = Label(group_, "标签5", "按每        字符为一页自动分页", 64, 112, 232, 24);
  QFont mono = dialog_parts::DesignFont();
  mono.setFamilies({QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei Mono"),
                    QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("monospace")});
  sizeLabel->setFont(mono);
  sizeEdit_ = Place(new QLineEdit(group_), "编辑框_字数", 88, 112, 44, 24);
  TypingLimit::Install(sizeEdit_, 4, true, false);
  bodyLine_ = Place(new BodyLineBox(group_), "正文起始行", 16, 138, 320, 22);
  preview_ = Place(new HeadingPreview(group_), "标签_预览", 16, 164, 320, 34);
  checkLine_ = Place(new QLabel(group_), "标签_体检", 16, 198, 320, 34);
  preview_->SetCheckLine(checkLine_);

  // The timer repeats, so OnFocusTick has to stop it to get a single tick for each focus change.
  focusTimer_ = new QTimer(this);
  focusTimer_->setObjectName(QStringLiteral("时钟1"));
  focusTimer_->setSingleShot(false);

  // Three lines must fit the label's 40 pixels, closer than the font's own line spacing.
  QLabel* hint = Label(this, "标签6", "", 8, 274, 160, 40);
  hint->setTextFormat(Qt::RichText);
  hint->setText(QStringLiteral("<p style=\"margin: 0; line-height: 86%;\">%1</p>")
                    .arg(QString::fromUtf8(kHint).toHtmlEscaped()));
  hint->setWordWrap(true);
  hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  cancelButton_ = Place(new QPushButton(QStringLiteral("取消"), this), "按钮1", 184, 276, 72, 24);
  okButton_ = Place(new QPushButton(QStringLiteral("确定"), this), "按钮2", 272, 276, 72, 24);
  // Push buttons in a dialog are auto-default, so the cancel button would become the default on
  // taking the focus. With this off for both, the default stays on the OK button.
  cancelButton_->setAutoDefault(false);
  okButton_->setAutoDefault(false);
  okButton_->setDefault(true);  // Return accepts the dialog

  // Labels overlap the boxes beside them; the boxes stay on top so that they take the clicks.
  for (QWidget* w : std::initializer_list<QWidget*>{nameEdit_, authorEdit_, pageCombo_,
                                                    volumeCombo_, sizeEdit_, bodyLine_}) {
    w->raise();
  }
  nameEdit_->installEventFilter(this);
  authorEdit_->installEventFilter(this);
}

// The check boxes are followed by clicked and the preset lists by activated, signals that
// setChecked and setEditText do not send. ShowForm and ShowControls can therefore update the
// widgets without starting these handlers again.
void FirstOpenDialog::Connect() {
  connect(okButton_, &QPushButton::clicked, this, &FirstOpenDialog::AcceptFirstOpenDialog);
  connect(cancelButton_, &QPushButton::clicked, this, &FirstOpenDialog::CancelFirstOpenDialog);
  connect(sizeCheck_, &QCheckBox::clicked, this, [this](bool checked) {
    form_.ToggleSizeMode(checked);
    ShowControls();
  });
  connect(volumeCheck_, &QCheckBox::clicked, this, [this](bool checked) {
    form_.ToggleVolumes(checked);
    ShowControls();
  });
  connect(advancedCheck_, &QCheckBox::clicked, this, [this](bool checked) {
    form_.UpdateAdvancedMode(checked);
    ShowForm();
  });
  // Picking a preset changes the edit text first, so SetPageText has already run when this handler
  // calls ChoosePagePreset. ShowForm then displays what the form made of the preset, in the other
  // controls too.
  connect(pageCombo_, &QComboBox::activated, this, [this](int index) {
    form_.ChoosePagePreset(ToGbk(pageCombo_->itemText(index)));
    ShowForm();
  });
  connect(volumeCombo_, &QComboBox::activated, this, [this](int index) {
    form_.ChooseVolumePreset(ToGbk(volumeCombo_->itemText(index)));
    ShowForm();
  });
  connect(pageCombo_, &QComboBox::editTextChanged, this,
          [this](const QString& text) { form_.SetPageText(ToGbk(text)); });
  connect(volumeCombo_, &QComboBox::editTextChanged, this,
          [this](const QString& text) { form_.SetVolumeText(ToGbk(text)); });
  connect(nameEdit_, &QLineEdit::textChanged, this,
          [this](const QString& text) { form_.SetNovelName(ToGbk(text)); });
  connect(sizeEdit_, &QLineEdit::textChanged, this,
          [this](const QString& text) { form_.SetPageSizeText(ToGbk(text)); });
  connect(bodyLine_, &BodyLineBox::lineEdited, this, [this](int line) {
    form_.SetBodyLine(line);
    RequestPreview();
  });
  connect(pageLink_, &DialogLink::clicked, this, [this] { EditDigitClass(true); });
  connect(volumeLink_, &DialogLink::clicked, this, [this] { EditDigitClass(false); });
  connect(focusTimer_, &QTimer::timeout, this, &FirstOpenDialog::OnFocusTick);

  // Found headings go into the boxes only while the user has not changed them.
  const auto edited = [this] { paginationEdited_ = true; };
  // textEdited comes only from the user's typing, while editTextChanged also follows texts set by
  // the program. That is why the first marks the pagination as edited and the second merely asks
  // for a new preview.
  for (QComboBox* combo : {pageCombo_, volumeCombo_}) {
    connect(combo->lineEdit(), &QLineEdit::textEdited, this, edited);
    connect(combo, &QComboBox::activated, this, edited);
    connect(combo, &QComboBox::editTextChanged, this, &FirstOpenDialog::RequestPreview);
  }
  for (QCheckBox* check : {volumeCheck_, advancedCheck_, sizeCheck_})
    connect(check, &QCheckBox::clicked, this, edited);
  for (DialogLink* link : {pageLink_, volumeLink_})
    connect(link, &DialogLink::clicked, this, edited);
  connect(bodyLine_, &BodyLineBox::lineEdited, this, edited);
  connect(preview_, &HeadingPreview::suggestionsFound, this, &FirstOpenDialog::ApplyFoundHeadings);
  connect(preview_, &HeadingPreview::offerChosen, this, &FirstOpenDialog::ApplyOffer);
}

// The search for headings answers through suggestionsFound, which leads to ApplyFoundHeadings.
// Connect has already run in the constructor, so the answer finds its handler.
void FirstOpenDialog::FindHeadingsIn(std::string_view novelText) {
  bodyLine_->SetNovelText(novelText);
  preview_->SetNovelText(novelText, true);
}

// Only the first suggestion is taken, and only into a form the user has left alone. The request at
// the end is needed for the other cases: an edited form, or no suggestion at all, still gets its
// preview now that the search is over.
void FirstOpenDialog::ApplyFoundHeadings() {
  if (!paginationEdited_ && !preview_->suggestions().empty()) {
    form_.ApplySuggestion(preview_->suggestions().front());
    ShowForm();
  }
  RequestPreview();
}

// The index must lie within the current suggestions; with 3 of them, 0 to 2 are taken and 3 is
// ignored. Choosing an offer counts as an edit, so headings found later do not replace it.
void FirstOpenDialog::ApplyOffer(std::size_t suggestion) {
  if (suggestion >= preview_->suggestions().size()) return;
  paginationEdited_ = true;
  form_.ApplySuggestion(preview_->suggestions()[suggestion]);
  ShowForm();
}

// The settings are taken from form_.Accept(), the same call that supplies the choice to be stored,
// so the preview shows the result of what the OK button would write. Nothing is written here.
void FirstOpenDialog::RequestPreview() {
  // An edit of the headings may have made the body line stale.
  if (bodyLine_ != nullptr) bodyLine_->SetLine(form_.bodyLine());
  // Requests made while the headings are being found wait for them on the worker.
  if (preview_ == nullptr || !preview_->hasNovel()) return;
  preview_->Request(form_.Accept().Settings());
}

// Each text is set only where it differs, because setText moves the cursor to the end and sends
// textChanged, which writes the text back into form_. The controls come last, since their update
// also asks for the preview and should find the texts in place.
void FirstOpenDialog::ShowForm() {
  if (nameEdit_->text() != FromGbk(form_.novelName()))
    nameEdit_->setText(FromGbk(form_.novelName()));
  if (sizeEdit_->text() != FromGbk(form_.pageSizeText())) {
    sizeEdit_->setText(FromGbk(form_.pageSizeText()));
  }
  SetComboText(pageCombo_, form_.pageText());
  SetComboText(volumeCombo_, form_.volumeText());
  ShowControls();
}

void FirstOpenDialog::ShowControls() {
  const FirstOpenControls& c = form_.controls();
  pageCombo_->setEnabled(c.pageComboEnabled);
  pageLink_->SetActive(c.pageLinkEnabled);
  volumeCombo_->setEnabled(c.volumeComboEnabled);
  volumeLink_->SetActive(c.volumeLinkEnabled);
  volumeCheck_->setEnabled(c.volumeCheckEnabled);
  volumeCheck_->setChecked(c.volumeChecked);
  advancedCheck_->setEnabled(c.advancedCheckEnabled);
  advancedCheck_->setChecked(c.advancedChecked);
  sizeCheck_->setEnabled(c.sizeCheckEnabled);
  sizeCheck_->setChecked(c.sizeChecked);
  sizeEdit_->setEnabled(c.sizeEditEnabled);
  // With pages of a fixed size there are no headings to look for, and the line where the body
  // starts cannot be edited.
  bodyLine_->setEnabled(!c.sizeChecked);
  RequestPreview();
}

// Nothing reaches the file until the refusal check has passed, and the dialog closes only after a
// successful write. Both failures return with the dialog open and accepted_ still false.
void FirstOpenDialog::AcceptFirstOpenDialog() {
  const FirstOpenChoice choice = form_.Accept();
  // A pattern that matches an empty line would make every line a heading.
  if (const Gbk refusal = EmptyHeadingRefusal(choice.Settings()); !refusal.empty()) {
    prompt_.Ask(FromGbk(refusal), QString::fromUtf8(kErrorTitle), prompt::kError);
    return;
  }
  const FileResult written = WriteFirstOpenChoice(novelConfigPath_, choice);
  if (!written) {
    // Nothing was stored; the entries stay so that the user can try again or cancel.
    prompt_.Ask(QString::fromUtf8(kWriteFailed) + QString::fromStdString(novelConfigPath_) +
                    QStringLiteral("\r\n") + QString::fromStdString(FailureReason(written)),
                QString::fromUtf8(kErrorTitle), prompt::kError);
    return;
  }
  accepted_ = true;
  accept();
}

// Any answer but yes leaves the dialog open with its entries. The base class's reject() is named
// explicitly because the override below leads back here and would ask again without end.
void FirstOpenDialog::CancelFirstOpenDialog() {
  if (prompt_.Ask(QString::fromUtf8(kCancelQuestion), QString::fromUtf8(kCancelTitle),
                  prompt::kQuestionYesNo) != prompt::kAnswerYes) {
    return;
  }
  accepted_ = false;
  QDialog::reject();
}

// QDialog calls reject() for Escape and for the close box, so both ask the same question as the
// cancel button.
void FirstOpenDialog::reject() { CancelFirstOpenDialog(); }

// `page` selects whose digits are edited, those of the page expression or those of the volume
// expression. The digits have no box of their own in this dialog, so the preview is refreshed
// without ShowForm.
void FirstOpenDialog::EditDigitClass(bool page) {
  const Gbk current = page ? form_.pageDigits() : form_.volumeDigits();
  const std::optional<Gbk> edited = digitClassEditor_(current);
  if (!edited) return;
  if (page) {
    form_.SetPageDigits(*edited);
  } else {
    form_.SetVolumeDigits(*edited);
  }
  RequestPreview();
}

// The filter only watches: it passes the event on, so the boxes still handle their focus as usual.
// Selecting the text is left to the timer, because a click that brings the focus goes on to place
// the cursor and would undo a selection made here. Starting a running timer restarts it, so a
// quick move from the name to the author gives one tick, for the author.
bool FirstOpenDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == nameEdit_ || watched == authorEdit_) {
    auto* edit = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::FocusIn) {
      focus_ = watched == nameEdit_ ? 1 : 2;
      SetTextColor(edit, kFocusedText);
      focusTimer_->start(kFocusDelayMs);
    } else if (event->type() == QEvent::FocusOut) {
      SetTextColor(edit, kUnfocusedText);
    }
  }
  return QDialog::eventFilter(watched, event);
}

// focus_ holds the box that got the focus last: 1 is the name, and any other value selects the
// author.
void FirstOpenDialog::OnFocusTick() {
  focusTimer_->stop();
  (focus_ == 1 ? nameEdit_ : authorEdit_)->selectAll();
}

}  // namespace mz
