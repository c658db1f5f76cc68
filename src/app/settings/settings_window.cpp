/*
 * Shows the settings as a fixed-size modal dialog with six tabs and stores the tab that is current
 * when OK is pressed. The constructor builds the controls, wires them and then opens the stored
 * tab; a change of tab loads the new page from the host's state and the files. Display, pagination
 * and bookmark edits go into working copies (displayValues_, pagination_, bookmarks_), from which
 * the controls are drawn again. A failed write of the pagination, filter or voice page keeps the
 * window open; otherwise it closes, and after the pagination page an open novel may be opened
 * anew.
 */
#include "app/settings/settings_window.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "app/pagination/digit_class_dialog.h"
#include "app/pagination/heading_preview.h"
#include "app/settings/color_button.h"
#include "app/settings/mini_color_picker.h"
#include "app/settings/settings_host.h"
#include "app/settings/settings_texts.h"
#include "app/shell/app_icons.h"
#include "app/shell/app_state.h"
#include "app/shell/dialog_parts.h"
#include "app/shell/qt_text.h"
#include "app/shell/site.h"
#include "app/shell/user_prompt.h"
#include "app/shell/window_parts.h"
#include "core/config/novel_config.h"
#include "core/config/program_config.h"
#include "core/display/templates.h"
#include "core/display/text_filter.h"
#include "core/files/file_io.h"
#include "core/files/paths.h"
#include "core/pinyin/pinyin_texts.h"
#include "core/text/encoding.h"
#include "platform/speech/voice_choice.h"

namespace mz {

using namespace mz::literals;
using dialog_parts::DialogLink;
using dialog_parts::GapLabel;
using dialog_parts::Place;
using dialog_parts::TypingLimit;
namespace texts = settings_texts;

namespace {

// The design size with room for two more lines (kPreviewHeight) on every page, which the pagination
// page needs for what its boxes find.
constexpr int kPreviewHeight = 30;
constexpr int kOuterWidth = 381;
// 330 in all: the buttons end at 244 + 30 + 26 = 300, which leaves 30 below them.
constexpr int kOuterHeight = 300 + kPreviewHeight;
constexpr int kGroupWidth = 344;
// 222 in all. The lowest control of the pages is the heading preview, which ends at 188 + 30 =
// 218, so a control added to a page has to end above 222.
constexpr int kGroupHeight = 192 + kPreviewHeight;

// `parent` owns the label. The pointer is returned for callers that go on to set a name, an
// alignment or word wrap.
QLabel* Label(QWidget* parent, const char* text, int x, int y, int w, int h) {
  auto* label = new QLabel(U(text), parent);
  label->setGeometry(x, y, w, h);
  return label;
}

QComboBox* ExpressionCombo(QWidget* parent, const char* name, const std::array<Gbk, 3>& presets) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(U(name));
  // This comes before setCompleter, because the completer belongs to the line edit that
  // setEditable creates. NoInsert keeps Return from adding typed text to the list, which so holds
  // just the presets.
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setCompleter(nullptr);  // typed text stays as typed
  for (const Gbk& preset : presets) combo->addItem(FromGbk(preset));
  return combo;
}

// A text the program puts into an expression box is shown from its start.
void SetComboText(QComboBox* combo, const Gbk& text) {
  const QString shown = FromGbk(text);
  // An equal text is left alone, so the caret stays where the user has it and no editTextChanged
  // runs back into pagination_.
  if (combo->currentText() == shown) return;
  combo->setEditText(shown);
  combo->lineEdit()->setCursorPosition(0);
}

// The "X定义" link and the "换行符结尾(\n)" box at the right end of the row above an expression
// box.
void PlaceRowEnd(DialogLink* link, QCheckBox* lineEnd, int y) {
  // Laid out from the right edge inwards, since both widths depend on the font. With a box 100
  // wide and a link 50 wide, the box starts at 344 - 10 - 100 = 234 and the link, widened to 54,
  // at 234 - 12 - 54 = 168.
  const int boxWidth = lineEnd->sizeHint().width();
  lineEnd->setGeometry(kGroupWidth - 10 - boxWidth, y, boxWidth, 20);
  const int linkWidth = link->sizeHint().width() + 4;
  link->setGeometry(lineEnd->x() - 12 - linkWidth, y, linkWidth, 20);
}

}  // namespace

// The order of the steps in the body matters: the controls must exist before they are wired, and
// the design values set while building must not reach the Connect... handlers. OpenSettings comes
// last because it fills the finished controls.
SettingsWindow::SettingsWindow(SettingsHost& host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("SettingsWindow"));
  setWindowTitle(U(texts::kCaption));
  // A fixed-size dialog: a title and a close button, nothing to minimise or maximise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  dialog_parts::SetDesignSize(this, kOuterWidth, kOuterHeight);
  // The pages open their dialogs through these three members. The settings window is passed as the
  // parent, so that the dialogs show over it.
  digitClassEditor_ = [this](const Gbk& digitClass) {
    return DigitClassDialog::Edit(host_.prompt(), digitClass, this);
  };
  colorChooser_ = [this](int initial, bool background) {
    return MiniColorPicker::PickStyleColor(this, initial, background);
  };
  pictureChooser_ = [this](const QString& folder) -> std::optional<QString> {
    QFileDialog dialog(this, QString(), folder, U(texts::kPictureFilter));
    dialog.setObjectName(QStringLiteral("通用对话框_常规_背景图片"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The list is tested before constFirst(), which must not be called on an empty one. The empty
    // optional tells BrowseBackground that no picture was chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
  };
  BuildControls();
  ConnectDisplayPage();
  ConnectPaginationPage();
  ConnectBookmarkPage();
  ConnectVoicePage();
  OpenSettings();
}

// findChildren also finds the controls nested in the pages. disconnect(this) cuts the lambdas too,
// because each connect in this class names `this` as receiver or context; a new connection without
// it would survive this loop.
SettingsWindow::~SettingsWindow() {
  // The controls outlive this object's members; the tab control's last page changes while it is
  // taken apart must not reach them.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

int SettingsWindow::currentPage() const { return tabs_->currentIndex(); }

// `index` picks the caption, the group's name and the slot in groups_. addTab appends, so the tab
// gets this position only if the pages are added in ascending order.
QGroupBox* SettingsWindow::AddPage(int index) {
  auto* page = new QWidget(tabs_);
  page->setObjectName(QStringLiteral("page%1").arg(index));
  tabs_->addTab(page, U(texts::kPageCaptions[index]));
  auto* group =
      Place(new QGroupBox(page), texts::kPageGroups[index], 6, 4, kGroupWidth, kGroupHeight);
  groups_[static_cast<std::size_t>(index)] = group;
  return group;
}

void SettingsWindow::BuildControls() {
  tabs_ = Place(new QTabWidget(this), "选择夹1", 6, 6, 363, 230 + kPreviewHeight);
  // These calls have to follow the order of the page constants: currentPage() returns the position
  // of the tab, and the switches in LoadSettingsPage and ApplySettings compare it with those
  // constants.
  BuildDisplayPage(AddPage(kDisplay));
  BuildPaginationPage(AddPage(kPagination));
  BuildBookmarkPage(AddPage(kBookmarks));
  BuildFilterPage(AddPage(kFilter));
  BuildVoicePage(AddPage(kVoice));
  BuildAboutPage(AddPage(kAbout));

  versionLabel_ = Place(new QLabel(this), "标签17", 10, 246 + kPreviewHeight, 140, 22);
  cancelButton_ =
      Place(new QPushButton(U(texts::kCancel), this), "按钮1", 214, 244 + kPreviewHeight, 72, 26);
  okButton_ =
      Place(new QPushButton(U(texts::kOk), this), "按钮2", 294, 244 + kPreviewHeight, 72, 26);
  // In a QDialog a focused auto-default button takes over the default role, so Return could press
  // a button such as "清空书签". With this off for every push button, the role stays with OK. The loop
  // must run after the pages are built, or it would miss their buttons.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &SettingsWindow::ApplySettings);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void SettingsWindow::BuildDisplayPage(QGroupBox* group) {
  Label(group, texts::kBackColor, 12, 14, 52, 22);
  backColor_ = Place(new ColorButton(group), "颜色选择器_常规_背景色", 64, 14, 76, 22);
  Label(group, texts::kFontColor, 12, 38, 52, 22);
  fontColor_ = Place(new ColorButton(group), "颜色选择器_常规_文本颜色", 64, 38, 76, 22);
  // Covers the height of both colour rows: 14 + 46 = 60 is also where the second row ends, at 38 +
  // 22.
  preview_ = Place(new LinkLabel(U(texts::kFontPreview), group), "字体预览标签", 150, 14, 182, 46);
  preview_->setToolTip(U(texts::kFontPreview));

  Label(group, texts::kLineSpacing, 12, 66, 52, 20);
  lineSpacing_ = Place(new QLineEdit(U(texts::kLineSpacingDesign), group), "编辑框_常规_行间距", 64,
                       66, 44, 20);
  Label(group, texts::kBackRepeat, 118, 66, 52, 20);
  backRepeat_ = Place(new QComboBox(group), "组合框_常规_背景重复", 170, 66, 88, 20);
  // The position of an item is the value itself: LoadDisplayPage and ApplyDisplayPage use the
  // index as backRepeat, so reordering the items would change what stored values mean.
  for (const char* item : texts::kRepeatItems) backRepeat_->addItem(U(item));
  backFixed_ =
      Place(new QCheckBox(U(texts::kBackFixed), group), "选择框_常规_背景固定", 264, 66, 72, 20);

  Label(group, texts::kBackImage, 12, 90, 52, 20);
  backImage_ = Place(new QLineEdit(group), "编辑框_常规_背景图片", 64, 90, 236, 20);
  browseButton_ =
      Place(new QPushButton(U(texts::kBrowse), group), "按钮_常规_浏览背图", 304, 89, 28, 22);

  Label(group, texts::kTemplate, 12, 114, 52, 20);
  templates_ = Place(new QComboBox(group), "组合框_常规_模板", 64, 114, 140, 20);
  // Stands in the list until LoadDisplayPage clears it and fills in the template names.
  templates_->addItem(U(texts::kDefaultTemplate));

  Label(group, texts::kNovelName, 12, 138, 52, 20);
  novelName_ = Place(new QLineEdit(group), "编辑框_常规_小说名称", 64, 138, 188, 20);
  lookUpButton_ =
      Place(new QPushButton(U(texts::kLookUp), group), "按钮_常规_查询", 258, 137, 74, 22);

  auto* scroll = new GapLabel(U(texts::kScrollSpeed), 40, group);
  scroll->setGeometry(8, 164, kGroupWidth - 12, 20);
  // Placed through the gap in the caption rather than by fixed coordinates, so its object name is
  // set by hand.
  scrollSpeed_ = new QLineEdit(U(texts::kScrollSpeedDesign), group);
  scrollSpeed_->setObjectName(QStringLiteral("编辑框_常规_滚屏速度"));
  TypingLimit::Install(scrollSpeed_, 5, true, false);
  scroll->PlaceInGap(scrollSpeed_, 20);
}

void SettingsWindow::BuildPaginationPage(QGroupBox* group) {
  // This button and byExpression_ have the same parent, so Qt keeps them exclusive without a
  // button group.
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
  // These two boxes only inform. Checked and disabled, they cannot be changed by the user, so they
  // have no member and no handler.
  for (QCheckBox* lineEnd : {pageLineEnd, volumeLineEnd}) {
    lineEnd->setChecked(true);
    lineEnd->setEnabled(false);
  }
  // Just the starting look: ShowPaginationControls sets the mark from pagination_ when the page is
  // loaded.
  volumes_->setChecked(true);

  QLabel* note = Label(group, texts::kVolumeNote, 12, 146, 320, 44);
  note->setObjectName(QStringLiteral("标签3"));
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // Both links lie over the lower right part of the note, which reaches from 146 to 190. Created
  // after the note, they are stacked above it and get the clicks; built before it, they would be
  // covered.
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
}

void SettingsWindow::BuildBookmarkPage(QGroupBox* group) {
  Label(group, texts::kBookmarksLabel, 12, 12, 196, 20);
  bookmarkList_ =
      Place(new QListWidget(group), "列表框_书签_查看", 12, 34, 196, 148 + kPreviewHeight);
  Label(group, texts::kVolumeName, 218, 34, 114, 20);
  // This box and the one for the section show details of the selected bookmark. Their text is not
  // read back, so typing here changes no bookmark.
  bookmarkVolume_ = Place(new QLineEdit(group), "编辑框_书签_卷名", 218, 56, 114, 20);
  Label(group, texts::kSectionName, 218, 82, 114, 20);
  bookmarkSection_ = Place(new QLineEdit(group), "编辑框_书签_节名", 218, 104, 114, 20);
  deleteBookmark_ = Place(new QPushButton(U(texts::kDeleteBookmark), group), "按钮_书签_删除书签",
                          218, 132, 114, 24);
  clearBookmarks_ =
      Place(new QPushButton(U(texts::kClearBookmarks), group), "按钮_书签_清空", 218, 158, 114, 24);
}

void SettingsWindow::BuildFilterPage(QGroupBox* group) {
  Label(group, texts::kFilterLabel, 12, 12, 200, 20);
  filterCount_ =
      Place(new QLabel(U(texts::kFilterCountDesign), group), "标签_过滤器_显示", 212, 12, 120, 20);
  filterCount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  filter_ = Place(new QPlainTextEdit(group), "编辑框_过滤器", 12, 34, 320, 148);
  filter_->setPlainText(
      U(texts::kFilterDesign).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  filter_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Connected after the sample text is in, so the label keeps its design text until the page is
  // loaded.
  connect(filter_, &QPlainTextEdit::textChanged, this, &SettingsWindow::ShowFilterCount);
}

void SettingsWindow::BuildVoicePage(QGroupBox* group) {
  // The label may take two lines: it names the engine.
  QLabel* label = Label(group, pinyin_texts::kVoiceTabLabel, 10, 6, 328, 34);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  voiceList_ = Place(new QListWidget(group), "列表框_语音库", 12, 42, 140, 116);
  voiceText_ = Place(new QPlainTextEdit(U(pinyin_texts::kVoiceTabTestText), group), "编辑框_语音库",
                     158, 42, 174, 116);
  // The caption is provisional: when there is a speech engine, LoadVoicePage replaces it and sets
  // the address the link opens.
  voiceDownload_ = new DialogLink(U(pinyin_texts::kVoiceLinkStart) + U(kDefaultVoiceName), group);
  voiceDownload_->setObjectName(QStringLiteral("超级链接框_语音库"));
  voiceDownload_->setGeometry(12, 162, 320, 20);
  voiceTest_ = Place(new QPushButton(U(pinyin_texts::kTestReading), group), "按钮_语音库_阅读测试",
                     12, 186, 84, 24);
}

// This page has no load or apply step. Its texts are fixed, and OK pressed here just closes the
// window.
void SettingsWindow::BuildAboutPage(QGroupBox* group) {
  auto* picture = Place(new QLabel(group), "图片框1", 16, 18, 48, 48);
  picture->setPixmap(icons::ProgramIcon().pixmap(48, 48));
  auto* about =
      Place(new QPlainTextEdit(
                U(texts::kAboutText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), group),
            "编辑框4", 76, 14, 256, 148);
  about->setReadOnly(true);
  auto* site = new DialogLink(U(texts::kVisitSite), group);
  site->setObjectName(QStringLiteral("超级链接框_说明_官网"));
  site->setGeometry(76, 166, site->sizeHint().width() + 4, 20);
  site->setToolTip(ProductSiteBase());
  auto* mail = new DialogLink(U(texts::kSendMail), group);
  mail->setObjectName(QStringLiteral("超级链接框_说明_邮件"));
  // Follows the site link, whatever its width: if that is 60 wide, this one starts at 76 + 60 + 16
  // = 152.
  mail->setGeometry(site->x() + site->width() + 16, 166, mail->sizeHint().width() + 4, 20);
  mail->setToolTip(ContactMail());
  connect(site, &DialogLink::clicked, this, [this] { host_.OpenAddress(QUrl(ProductSiteBase())); });
  connect(mail, &DialogLink::clicked, this, [this] { host_.OpenAddress(MailUrl(ContactMail())); });
}

void SettingsWindow::OpenSettings() {
  versionLabel_->setText(U(texts::kVersionPrefix) + QString::number(MZ_BUILD_NUMBER));
  // The tab is set before currentChanged is connected, and the page is loaded by hand. Qt sends no
  // signal when the index stays the same, so relying on it would leave the first tab unfilled;
  // connecting earlier would load other tabs twice.
  tabs_->setCurrentIndex(host_.state().novel.settingsTab);
  LoadSettingsPage();
  connect(tabs_, &QTabWidget::currentChanged, this, &SettingsWindow::LoadSettingsPage);
}

// Replaces what the controls show, so edits left on a page without OK are gone when it is shown
// again. The page is asked from the tab control, which has already switched when currentChanged
// arrives.
void SettingsWindow::LoadSettingsPage() {
  switch (currentPage()) {
    case kDisplay:
      LoadDisplayPage();
      break;
    case kPagination:
      LoadPaginationPage();
      break;
    case kBookmarks:
      LoadBookmarkPage();
      break;
    case kFilter:
      LoadFilterPage();
      break;
    case kVoice:
      LoadVoicePage();
      break;
    default:
      break;
  }
}

// Looks at the current page alone; edits waiting on other tabs are not stored. A page that returns
// false has already shown its message, and the early return keeps the window and the entries.
void SettingsWindow::ApplySettings() {
  const int page = currentPage();
  switch (page) {
    case kDisplay:
      ApplyDisplayPage();
      break;
    case kPagination:
      if (!ApplyPaginationPage()) return;
      break;
    case kBookmarks:
      ApplyBookmarkPage();
      break;
    case kFilter:
      if (!ApplyFilterPage()) return;
      break;
    case kVoice:
      if (!ApplyVoicePage()) return;
      break;
    default:
      break;
  }
  // accept() runs done() before it returns, so the heading preview is already gone when OpenNovel
  // below replaces the text it reads.
  accept();
  // The novel is opened anew once the window is out of the way, so that its questions show over
  // the reader.
  const AppState& state = host_.state();
  // `page` was read before closing. A novel is opened anew only after the pagination page, and
  // only if it has a config file, the same test by which LoadPaginationPage takes the novel's own
  // values.
  if (page == kPagination && !state.novelPath.empty() &&
      NovelConfig(FsPath(state.novelConfigPath)).Exists()) {
    host_.OpenNovel(state.novelPath);
  }
}

void SettingsWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // A list keeps Return for itself; a multi-line box never lets it come here.
    if (qobject_cast<QAbstractItemView*>(focusWidget()) != nullptr) {
      // Stops the key here: QDialog would answer Return by clicking the default button, so
      // choosing in a list would apply the page and close the window.
      event->accept();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

// Shows the path and, on the next line, the reason. It only reports: the calling Apply step must
// itself return false to keep the window open.
void SettingsWindow::ReportWriteFailure(const std::string& path, const std::string& error) {
  host_.prompt().Ask(U(texts::kWriteFailed) + QString::fromStdString(path) +
                         QStringLiteral("\r\n") + QString::fromStdString(error),
                     U(texts::kTitleError), prompt::kError);
}

// --- page 0 "常规"

void SettingsWindow::ConnectDisplayPage() {
  connect(backColor_, &ColorButton::clicked, this, [this] { PickColor(true); });
  connect(fontColor_, &ColorButton::clicked, this, [this] { PickColor(false); });
  // The colour is put into displayValues_ first, because ShowPreview draws from there and not from
  // the buttons.
  connect(backColor_, &ColorButton::colorChanged, this, [this](int color) {
    displayValues_.backColor = color;
    ShowPreview();
  });
  connect(fontColor_, &ColorButton::colorChanged, this, [this](int color) {
    displayValues_.fontColor = color;
    ShowPreview();
  });
  connect(preview_, &LinkLabel::activated, this, &SettingsWindow::ChooseFont);
  // activated comes only from a choice by the user. LoadDisplayPage can therefore clear and refill
  // the list without changing the template.
  connect(templates_, &QComboBox::activated, this, &SettingsWindow::ChooseTemplate);
  connect(browseButton_, &QPushButton::clicked, this, &SettingsWindow::BrowseBackground);
  connect(lookUpButton_, &QPushButton::clicked, this, &SettingsWindow::LookUpNovel);
}

void SettingsWindow::LoadDisplayPage() {
  const AppState& state = host_.state();
  // Kept as the base for ApplyDisplayPage, which lays the page's values over this copy.
  shownStyle_ = state.style;
  const Gbk storedSpeed = host_.config().Read(config_keys::Display(), "滚动速度"_gbk, "150");
  displayValues_ = DisplayPageFromStyle(state.style, storedSpeed);
  {
    // displayValues_ already holds both colours, so the colorChanged handlers have nothing to add.
    // Blocked, they do not draw a preview for each button; the single ShowPreview below does it
    // once both are set.
    const QSignalBlocker blockBack(backColor_);
    const QSignalBlocker blockFont(fontColor_);
    backColor_->SetColor(displayValues_.backColor);
    fontColor_->SetColor(displayValues_.fontColor);
  }
  ShowPreview();
  scrollSpeed_->setText(FromGbk(displayValues_.scrollSpeed));
  lineSpacing_->setText(FromGbk(displayValues_.lineSpacing));
  backImage_->setText(FromGbk(displayValues_.backImage));
  // Keeps the index within the four items whatever was stored: 7 becomes 3, and -1 becomes 0.
  backRepeat_->setCurrentIndex(std::clamp(displayValues_.backRepeat, 0, 3));
  backFixed_->setChecked(displayValues_.backFixed);
  novelName_->setText(FromGbk(state.novel.novelName));

  const TemplateList list =
      ListTemplates(ListTemplateFolders(state.paths), state.novel.templateName);
  // The list is read again at each load, so it follows the template folders; the index in
  // list.selected belongs to just this order of names.
  templates_->clear();
  for (const Gbk& name : list.names) templates_->addItem(FromGbk(name));
  templates_->setCurrentIndex(list.selected);
}

void SettingsWindow::ShowPreview() {
  QFont font(FromGbk(displayValues_.fontName));
  // Qt accepts no pixel size below 1, so a stored 0 is drawn as 1. displayValues_ keeps its own
  // number.
  font.setPixelSize(std::max(1, displayValues_.fontSize));
  font.setBold(displayValues_.bold);
  preview_->setFont(font);
  preview_->setText(FromGbk(displayValues_.fontName));
  preview_->setStyleSheet(
      QStringLiteral("color: %1; background-color: %2; border: 1px solid #A0A0A0;")
          .arg(ToQColor(displayValues_.fontColor).name(),
               ToQColor(displayValues_.backColor).name()));
}

void SettingsWindow::PickColor(bool background) {
  ColorButton* button = background ? backColor_ : fontColor_;
  // displayValues_ and the preview are not touched here; the colorChanged handlers take care of
  // them.
  button->SetColor(colorChooser_(button->color(), background));
}

void SettingsWindow::ChooseFont() {
  QFont preset(FromGbk(displayValues_.fontName));
  preset.setPointSize(std::max(1, displayValues_.fontSize));
  preset.setBold(displayValues_.bold);
  QFontDialog dialog(preset, this);
  dialog.setObjectName(QStringLiteral("通用对话框_常规_字体选择"));
  dialog.exec();
  // Confirmed or not, the dialog's font is taken (after a cancel it still holds the preset).
  const QFont chosen = dialog.result() == QDialog::Accepted ? dialog.selectedFont() : preset;
  displayValues_.fontName = ToGbk(chosen.family());
  // pointSize() is -1 for a font whose size was set in pixels; the former size then stays.
  if (chosen.pointSize() > 0) displayValues_.fontSize = chosen.pointSize();
  displayValues_.bold = chosen.bold();
  ShowPreview();
}

// Takes effect in the shared state at once, without waiting for OK. The name is stored first,
// since ApplyTemplateSettings takes no argument, and the colours are read from state.style only
// after that call.
void SettingsWindow::ChooseTemplate(int index) {
  AppState& state = host_.state();
  state.novel.templateName = ToGbk(templates_->itemText(index));
  host_.ApplyTemplateSettings();
  backColor_->SetColor(state.style.backColor);
  fontColor_->SetColor(state.style.fontColor);
}

void SettingsWindow::BrowseBackground() {
  const AppState& state = host_.state();
  const std::optional<std::string> folder =
      FindTemplateFolder(state.paths, state.novel.templateName);
  // Starts in the template's folder. If none is found, the template's name itself serves as the
  // folder name.
  const QString start = QString::fromStdString(
      state.paths.templatePath(folder ? *folder : FsPath(state.novel.templateName)));
  // A cancelled dialog leaves the picture box as it was.
  if (const std::optional<QString> chosen = pictureChooser_(start)) backImage_->setText(*chosen);
}

// Looks up the name as it stands in the box, applied or not.
void SettingsWindow::LookUpNovel() { host_.OpenAddress(NovelInfoUrl(ToGbk(novelName_->text()))); }

void SettingsWindow::ApplyDisplayPage() {
  AppState& state = host_.state();
  // The template is taken from the box once more and stored before the page skeleton is shown, so
  // the host finds the new name in the state.
  state.novel.templateName = ToGbk(templates_->currentText());
  host_.ShowTemplateSkeleton();

  state.novel.novelName = ToGbk(novelName_->text());
  const NovelConfig novel(FsPath(state.novelConfigPath));
  // Without a config file the name lives in the state alone. The result of the write is dropped,
  // so it has no influence on closing the window.
  if (novel.Exists()) (void)novel.SetNovelName(state.novel.novelName);

  // Starts from the working copy because the font's name, size and boldness have no input box of
  // their own; the fields below are read from the controls.
  DisplayPageValues page = displayValues_;
  page.backColor = backColor_->color();
  page.fontColor = fontColor_->color();
  page.lineSpacing = ToGbk(lineSpacing_->text());
  // currentIndex() is -1 when nothing is selected, which becomes 0, "不重复".
  page.backRepeat = std::max(0, backRepeat_->currentIndex());
  page.backFixed = backFixed_->isChecked();
  page.backImage = ToGbk(backImage_->text());
  page.scrollSpeed = ToGbk(scrollSpeed_->text());
  // The new style must be in the state before BuildStyleSheet is called, which gets no arguments.
  state.style = StyleFromDisplayPage(shownStyle_, page);
  host_.BuildStyleSheet();
}

// --- page 1 "分页"

void SettingsWindow::ConnectPaginationPage() {
  // clicked comes only from the user, not from setChecked, so ShowPaginationControls can set these
  // buttons from pagination_ without running the handlers again. The same holds for the two check
  // boxes below.
  connect(bySize_, &QRadioButton::clicked, this, [this] {
    pagination_.ChooseBySize();
    ShowPaginationControls();
  });
  connect(byExpression_, &QRadioButton::clicked, this, [this] {
    pagination_.ChooseByExpression();
    ShowPaginationControls();
  });
  connect(volumes_, &QCheckBox::clicked, this, [this](bool checked) {
    pagination_.ToggleVolumes(checked);
    ShowPaginationControls();
  });
  // Unlike the handlers above, this one redraws the whole form, so that the expression boxes also
  // follow what pagination_ now holds.
  connect(advanced_, &QCheckBox::clicked, this, [this](bool checked) {
    pagination_.ToggleAdvanced(checked);
    ShowPaginationForm();
  });
  // Qt puts the item's text into the box before it sends activated, so SetPageText has already
  // seen it. ChoosePagePreset then has the last word, and the form shows the resulting text.
  connect(pageCombo_, &QComboBox::activated, this, [this](int index) {
    pagination_.ChoosePagePreset(ToGbk(pageCombo_->itemText(index)));
    ShowPaginationForm();
  });
  connect(volumeCombo_, &QComboBox::activated, this, [this](int index) {
    pagination_.ChooseVolumePreset(ToGbk(volumeCombo_->itemText(index)));
    ShowPaginationForm();
  });
  // Typed text goes to pagination_ at each change, but is not written back to the box, which would
  // disturb the caret.
  connect(pageCombo_, &QComboBox::editTextChanged, this, [this](const QString& text) {
    pagination_.SetPageText(ToGbk(text));
    RequestHeadingPreview();
  });
  connect(volumeCombo_, &QComboBox::editTextChanged, this, [this](const QString& text) {
    pagination_.SetVolumeText(ToGbk(text));
    RequestHeadingPreview();
  });
  // No preview is requested here: RequestHeadingPreview passes on the mode and the two patterns,
  // not the size.
  connect(pageSize_, &QLineEdit::textChanged, this,
          [this](const QString& text) { pagination_.SetPageSizeText(ToGbk(text)); });
  connect(pageLink_, &DialogLink::clicked, this, [this] { EditDigitClass(true); });
  connect(volumeLink_, &DialogLink::clicked, this, [this] { EditDigitClass(false); });
  connect(expressionHelp_, &DialogLink::clicked, this, [this] { host_.ShowRegexHelp(this); });
  connect(howTo_, &DialogLink::clicked, this,
          [this] { host_.OpenAddress(QUrl(HelpSiteBase() + QStringLiteral("/help.asp"))); });
}

void SettingsWindow::LoadPaginationPage() {
  const ProgramConfig& config = host_.config();
  // The program's values always go along, and each is handed to the novel's reader of the same
  // setting. The mode has no reader for the novel: it is the program's in both sets.
  const PaginationValues program{config.PaginationMode(), config.PagePattern(),
                                 config.VolumePattern(), config.PageSize()};
  std::optional<PaginationValues> novel;
  const AppState& state = host_.state();
  const NovelConfig novelConfig(FsPath(state.novelConfigPath));
  if (novelConfig.Exists()) {
    novel = PaginationValues{program.mode, novelConfig.PagePattern(program.pagePattern),
                             novelConfig.VolumePattern(program.volumePattern),
                             novelConfig.PageSize(program.pageSize)};
  }
  pagination_.Load(program, novel);
  ShowPaginationForm();
}

void SettingsWindow::ShowPaginationForm() {
  // setText would move the caret to the end and send textChanged, so an equal text is not set
  // again.
  if (pageSize_->text() != FromGbk(pagination_.pageSizeText()))
    pageSize_->setText(FromGbk(pagination_.pageSizeText()));
  SetComboText(pageCombo_, pagination_.pageText());
  SetComboText(volumeCombo_, pagination_.volumeText());
  ShowPaginationControls();
}

void SettingsWindow::ShowPaginationControls() {
  const PaginationPageControls& c = pagination_.controls();
  // Qt does not let the checked button of an exclusive pair be unchecked, so setChecked(false) on
  // it has no effect. The mark moves when the other button gets true, which is why exactly one of
  // the two flags has to be true.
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

void SettingsWindow::RequestHeadingPreview() {
  // done() has deleted the preview by the time a late change of a control might still arrive here.
  if (headingPreview_ == nullptr) return;
  // Asks pagination_ the same way ApplyPaginationPage does, so the preview works with the patterns
  // OK would store. Reloading the form can send up to three requests, one for each changed
  // expression box and one from ShowPaginationControls; the last has both texts in place.
  const PaginationChoice choice = pagination_.Accept();
  PaginationSettings settings;
  settings.mode = choice.mode;
  settings.pagePattern = choice.pagePattern;
  settings.volumePattern = choice.volumePattern;
  headingPreview_->Request(settings);
}

void SettingsWindow::EditDigitClass(bool page) {
  AppState& state = host_.state();
  // The state's digitClassEdit carries the value through the dialog. It is preset with the digits
  // of the chosen expression, so a cancelled dialog gives the same digits back below.
  state.novel.digitClassEdit = page ? pagination_.pageDigits() : pagination_.volumeDigits();
  if (const std::optional<Gbk> edited = digitClassEditor_(state.novel.digitClassEdit))
    state.novel.digitClassEdit = *edited;
  if (page) {
    pagination_.SetPageDigits(state.novel.digitClassEdit);
  } else {
    pagination_.SetVolumeDigits(state.novel.digitClassEdit);
  }
  RequestHeadingPreview();
}

// accept() and reject() both end here, so the preview is stopped however the dialog is finished.
// Setting the pointer to null makes a second call harmless and tells RequestHeadingPreview to do
// nothing.
void SettingsWindow::done(int result) {
  // The preview's worker reads the novel text, which the main window replaces when OK reopens the
  // novel: it stops before the window goes.
  delete headingPreview_;
  headingPreview_ = nullptr;
  QDialog::done(result);
}

bool SettingsWindow::ApplyPaginationPage() {
  // Both texts are taken from the boxes again, so that Accept judges what the user sees.
  pagination_.SetPageText(ToGbk(pageCombo_->currentText()));
  pagination_.SetVolumeText(ToGbk(volumeCombo_->currentText()));
  const PaginationChoice choice = pagination_.Accept();
  const ProgramConfig& config = host_.config();
  // The program's file is written first, then the novel's own if there is one. Either failure is
  // reported with its path and returns false, so ApplySettings neither closes the window nor
  // reopens the novel.
  if (FileResult written =
          WritePaginationChoice(config.path(), config_keys::Program(), choice, config.links());
      !written) {
    ReportWriteFailure(config.path(), written.error);
    return false;
  }
  const AppState& state = host_.state();
  const std::string novelPath = FsPath(state.novelConfigPath);
  if (FileExists(novelPath)) {
    if (FileResult written = WritePaginationChoice(novelPath, "设定"_gbk, choice); !written) {
      ReportWriteFailure(novelPath, written.error);
      return false;
    }
  }
  return true;
}

// --- page 2 "书签"

void SettingsWindow::ConnectBookmarkPage() {
  connect(bookmarkList_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Rows match bookmarks_.items by position, as ShowBookmarkList adds them in that order. Row
    // -1, sent when no row is current any more, is passed over.
    if (row < 0 || row >= static_cast<int>(bookmarks_.items.size())) return;
    const BookmarkDetails details = ShowBookmarkDetails(
        bookmarks_.items[static_cast<std::size_t>(row)], host_.state().contents);
    if (!details.ok) {
      host_.prompt().Ask(FromGbk(details.message), U(texts::kTitleError), prompt::kError);
      return;
    }
    bookmarkVolume_->setText(FromGbk(details.volumeName));
    bookmarkSection_->setText(FromGbk(details.sectionName));
  });
  connect(deleteBookmark_, &QPushButton::clicked, this, [this] {
    // Changes the working copy only. The stored bookmarks stay as they are until OK on this page
    // hands the copy to SaveBookmarkList, so Cancel undoes a deletion or a clearing.
    DeleteSelectedBookmark(bookmarks_, bookmarkList_->currentRow());
    ShowBookmarkList();
  });
  connect(clearBookmarks_, &QPushButton::clicked, this, [this] {
    ClearBookmarkList(bookmarks_);
    ShowBookmarkList();
  });
}

void SettingsWindow::LoadBookmarkPage() {
  // Builds the working copy afresh, which drops deletions that were not confirmed with OK.
  bookmarks_ = FillBookmarkList(host_.state().bookmarkSlots, host_.BookmarkMenuEnabled());
  // The type is written out because the controls are of different classes, from which a braced
  // list cannot deduce a common pointer type.
  for (QWidget* control : std::initializer_list<QWidget*>{
           bookmarkList_, bookmarkVolume_, bookmarkSection_, deleteBookmark_, clearBookmarks_})
    control->setEnabled(bookmarks_.enabled);
  ShowBookmarkList();
}

void SettingsWindow::ShowBookmarkList() {
  // Clearing and refilling would send currentRowChanged while the rows are incomplete. No row is
  // current afterwards, so the two detail boxes are emptied by hand.
  const QSignalBlocker blocker(bookmarkList_);
  bookmarkList_->clear();
  for (const Gbk& item : bookmarks_.items) bookmarkList_->addItem(FromGbk(item));
  bookmarkList_->setCurrentRow(-1);
  bookmarkVolume_->clear();
  bookmarkSection_->clear();
}

void SettingsWindow::ApplyBookmarkPage() {
  // Without a novel there is nothing to store the list in.
  if (bookmarks_.enabled) host_.SaveBookmarkList(bookmarks_);
}

// --- page 3 "过滤器"

void SettingsWindow::LoadFilterPage() {
  const Gbk text = ReadFilterText(host_.state().paths.filterPath());
  // The box works with bare "\n" line ends, and ApplyFilterPage puts "\r\n" back. A lone "\n" in
  // the file is therefore written as "\r\n" after OK.
  filter_->setPlainText(FromGbk(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  ShowFilterCount();
}

void SettingsWindow::ShowFilterCount() {
  // Counts the text in the form ApplyFilterPage writes: "a\nb" in the box becomes "a\r\nb" in GBK.
  // The two conversions must stay alike, or the count would describe another text than the file.
  const Gbk text = ToGbk(filter_->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
  filterCount_->setText(FromGbk(FilterEntryCountText(text)));
}

bool SettingsWindow::ApplyFilterPage() {
  const std::string path = host_.state().paths.filterPath();
  const Gbk text = ToGbk(filter_->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
  // The whole text replaces the file in one write. On failure the message names the path, and the
  // entries stay in the box.
  if (FileResult written = WriteFileAtomic(path, text, Links::Follow); !written) {
    ReportWriteFailure(path, written.error);
    return false;
  }
  return true;
}

// --- page 4 "语音库"

void SettingsWindow::ConnectVoicePage() {
  connect(voiceList_, &QListWidget::currentTextChanged, this, [this](const QString& item) {
    // The engine is fetched from the state at each event, as it can be null. An empty text means
    // that no item is current, and selects no voice.
    platform::SpeechEngine* voice = host_.state().settingsVoice;
    if (voice != nullptr && !item.isEmpty() && voiceList_->isEnabled())
      platform::SelectTabVoice(*voice, item.toStdString());
  });
  connect(voiceTest_, &QPushButton::clicked, this, [this] {
    platform::SpeechEngine* voice = host_.state().settingsVoice;
    if (voice == nullptr) return;
    // The button's caption carries the state of the test: it is passed in, and what TestReading
    // returns becomes the new caption.
    voiceTest_->setText(QString::fromStdString(platform::TestReading(
        *voice, voiceTest_->text().toStdString(), voiceText_->toPlainText().toStdString())));
  });
  connect(voiceDownload_, &DialogLink::clicked, this,
          [this] { host_.OpenAddress(QUrl(QString::fromStdString(voiceAddress_))); });
}

void SettingsWindow::LoadVoicePage() {
  AppState& state = host_.state();
  // Without this, clearing and filling the list could send currentTextChanged, and the handler
  // would switch the engine's voice although the user chose nothing.
  const QSignalBlocker blocker(voiceList_);
  voiceList_->clear();
  if (state.settingsVoice == nullptr) return;  // no engine at all: an empty list, no message
  const platform::VoiceTab tab =
      platform::FillVoiceTab(*state.settingsVoice, ProductSiteBase().toStdString());
  state.voiceNames = tab.voiceNames;
  for (const std::string& item : tab.items) voiceList_->addItem(QString::fromStdString(item));
  // No voice is marked as chosen, so OK without a click passes an empty choice to SaveVoiceChoice.
  voiceList_->setCurrentRow(-1);
  for (QWidget* control : std::initializer_list<QWidget*>{voiceText_, voiceList_, voiceTest_})
    control->setEnabled(tab.controlsEnabled);
  voiceDownload_->setText(QString::fromStdString(tab.linkCaption));
  voiceDownload_->setVisible(tab.linkVisible);
  voiceAddress_ = tab.linkAddress;
}

bool SettingsWindow::ApplyVoicePage() {
  std::optional<std::string> selected;
  // A list item can be current without being selected, so both are tested. If either fails, or the
  // list is disabled, `selected` stays empty, and SaveVoiceChoice is still called.
  if (voiceList_->isEnabled() && voiceList_->currentItem() != nullptr &&
      voiceList_->currentItem()->isSelected())
    selected = voiceList_->currentItem()->text().toStdString();
  const ProgramConfig& config = host_.config();
  if (FileResult written = platform::SaveVoiceChoice(config, selected); !written) {
    ReportWriteFailure(config.path(), written.error);
    return false;
  }
  return true;
}

}  // namespace mz
