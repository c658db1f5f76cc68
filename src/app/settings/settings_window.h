#pragma once
// SettingsWindow ("墨舟软件"): every user setting on the six pages of `选择夹1` — 0 "常规"
// (display style, template, novel name), 1 "分页" (pagination), 2 "书签", 3 "过滤器", 4 "语音库",
// 5 "说明". The pagination page shows under its boxes what they find in the open novel, worked
// out on a worker thread while the user types (HeadingPreview). It opens on NovelInfo.settingsTab
// and loads a page's values whenever that page becomes the current one, so switching away and back
// discards unapplied edits. `按钮2` "确认(&A)" (and Return, unless a multi-line box or a list has
// the focus) applies the current page only and closes; `按钮1` "取消(&C)" (and Escape) closes
// without applying anything. Choosing a template on page 0 changes the style's colours at once,
// even when the window is then cancelled.
//
// What OK writes, by page:
//   0  the style through BuildStyleSheet (ProgramConfig "显示区", the template's View.ini and
//      "程序"/"显示模板"), after the reading view went to the chosen template; the novel's name in
//      NovelConfig "设定"/"小说名称" when that file exists.
//   1  "分页方式", "页表达式", "卷表达式", "分页字数" into ProgramConfig "程序" and, with a novel
//      open, into its NovelConfig "设定"; then the novel is opened anew to paginate it again.
//   2  the bookmark list into the novel's NovelConfig "书签" and the bookmark menu.
//   3  the filter list file, whole.
//   4  the voice selected in the list as "程序"/"语音库名称" (nothing without a selection).
//   5  nothing.
// A failed write of page 1, 3 or 4 says so ("设置写入失败："); the window then stays open with the
// entries. The rules of the pages live in core/settings (pages 0 and 1), core/bookmarks (page 2),
// core/display/text_filter.h (page 3) and platform/speech/voice_choice.h (page 4).

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "core/bookmarks/bookmarks.h"
#include "core/settings/display_page.h"
#include "core/settings/pagination_page.h"
#include "core/text/gbk.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace mz {

class ColorButton;
class HeadingPreview;
class LinkLabel;
class SettingsHost;

namespace dialog_parts {
class DialogLink;
}

class SettingsWindow : public QDialog {
  Q_OBJECT

 public:
  enum Page { kDisplay = 0, kPagination, kBookmarks, kFilter, kVoice, kAbout, kPages };

  // Edits a digit class for an "X定义" link: the class on OK, nullopt on cancel. The default shows
  // DigitClassDialog modally over this window.
  using DigitClassEditor = std::function<std::optional<Gbk>(const Gbk& digitClass)>;
  // Picks a colour for a colour picker of page 0: the chosen colour, or `initial` on cancel. The
  // default shows MiniColorPicker.
  using ColorChooser = std::function<int(int initial, bool background)>;

  // Picks a background picture, starting in `folder` (a file-system path): the chosen file's path,
  // or nullopt on cancel. The default shows the open-file dialog `通用对话框_常规_背景图片`.
  using PictureChooser = std::function<std::optional<QString>(const QString& folder)>;

  // The window for `host`, which must outlive it, on page host.state().novel.settingsTab with that
  // page loaded.
  explicit SettingsWindow(SettingsHost& host, QWidget* parent = nullptr);
  ~SettingsWindow() override;

  [[nodiscard]] int currentPage() const;
  [[nodiscard]] const PaginationPageForm& paginationForm() const noexcept { return pagination_; }
  void SetDigitClassEditor(DigitClassEditor editor) { digitClassEditor_ = std::move(editor); }
  void SetColorChooser(ColorChooser chooser) { colorChooser_ = std::move(chooser); }
  void SetPictureChooser(PictureChooser chooser) { pictureChooser_ = std::move(chooser); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void BuildControls();
  QGroupBox* AddPage(int index);
  void BuildDisplayPage(QGroupBox* group);
  void BuildPaginationPage(QGroupBox* group);
  void BuildBookmarkPage(QGroupBox* group);
  void BuildFilterPage(QGroupBox* group);
  void BuildVoicePage(QGroupBox* group);
  void BuildAboutPage(QGroupBox* group);
  void ConnectDisplayPage();
  void ConnectPaginationPage();

  void OpenSettings();
  void LoadSettingsPage();
  void ApplySettings();

  // Page 0 "常规".
  void LoadDisplayPage();
  void ApplyDisplayPage();
  void ShowPreview();  // 字体预览标签 from displayValues_
  void PickColor(bool background);
  void ChooseFont();
  void ChooseTemplate(int index);
  void BrowseBackground();
  void LookUpNovel();
  // Page 1 "分页".
  void LoadPaginationPage();
  bool ApplyPaginationPage();  // false when nothing could be stored
  void ShowPaginationForm();
  void ShowPaginationControls();
  void RequestHeadingPreview();  // 标签_预览: what the boxes find in the open novel
  void EditDigitClass(bool page);
  // Page 2 "书签".
  void ConnectBookmarkPage();
  void LoadBookmarkPage();
  void ShowBookmarkList();
  void ApplyBookmarkPage();
  // Page 3 "过滤器".
  void LoadFilterPage();
  bool ApplyFilterPage();  // false when the file could not be written
  void ShowFilterCount();
  // Page 4 "语音库".
  void ConnectVoicePage();
  void LoadVoicePage();
  bool ApplyVoicePage();  // false when the choice could not be written

  void ReportWriteFailure(const std::string& path, const std::string& error);

  SettingsHost& host_;
  DigitClassEditor digitClassEditor_;
  ColorChooser colorChooser_;
  PictureChooser pictureChooser_;
  DisplayPageValues displayValues_;  // page 0 as shown, with the preview's font
  DisplayStyle shownStyle_;          // the style page 0 was loaded from
  PaginationPageForm pagination_;
  BookmarkList bookmarks_;    // page 2 as shown
  std::string voiceAddress_;  // page 4's download link

  QTabWidget* tabs_ = nullptr;  // 选择夹1
  std::array<QGroupBox*, kPages> groups_{};
  QLabel* versionLabel_ = nullptr;       // 标签17
  QPushButton* cancelButton_ = nullptr;  // 按钮1
  QPushButton* okButton_ = nullptr;      // 按钮2

  // Page 0.
  ColorButton* backColor_ = nullptr;     // 颜色选择器_常规_背景色
  ColorButton* fontColor_ = nullptr;     // 颜色选择器_常规_文本颜色
  LinkLabel* preview_ = nullptr;         // 字体预览标签
  QLineEdit* lineSpacing_ = nullptr;     // 编辑框_常规_行间距
  QComboBox* backRepeat_ = nullptr;      // 组合框_常规_背景重复
  QCheckBox* backFixed_ = nullptr;       // 选择框_常规_背景固定
  QLineEdit* backImage_ = nullptr;       // 编辑框_常规_背景图片
  QPushButton* browseButton_ = nullptr;  // 按钮_常规_浏览背图
  QComboBox* templates_ = nullptr;       // 组合框_常规_模板
  QLineEdit* novelName_ = nullptr;       // 编辑框_常规_小说名称
  QPushButton* lookUpButton_ = nullptr;  // 按钮_常规_查询
  QLineEdit* scrollSpeed_ = nullptr;     // 编辑框_常规_滚屏速度
  // Page 1.
  QRadioButton* bySize_ = nullptr;                      // 单选框_分页_按字数
  QLineEdit* pageSize_ = nullptr;                       // 编辑框_分页_字数
  QRadioButton* byExpression_ = nullptr;                // 单选框_分页_表达式
  QCheckBox* advanced_ = nullptr;                       // 选择框_分页_高级模式
  dialog_parts::DialogLink* expressionHelp_ = nullptr;  // 超级链接框6
  QComboBox* pageCombo_ = nullptr;                      // 组合框_分页_页表达式
  dialog_parts::DialogLink* pageLink_ = nullptr;        // 超级链接框_分页_X页
  QCheckBox* volumes_ = nullptr;                        // 选择框_分页_支持分卷
  QComboBox* volumeCombo_ = nullptr;                    // 组合框_分页_卷表达式
  dialog_parts::DialogLink* volumeLink_ = nullptr;      // 超级链接框_分页_X卷
  dialog_parts::DialogLink* howTo_ = nullptr;           // 超级链接框1
  HeadingPreview* headingPreview_ = nullptr;            // 标签_预览
  // Page 2.
  QListWidget* bookmarkList_ = nullptr;    // 列表框_书签_查看
  QLineEdit* bookmarkVolume_ = nullptr;    // 编辑框_书签_卷名
  QLineEdit* bookmarkSection_ = nullptr;   // 编辑框_书签_节名
  QPushButton* deleteBookmark_ = nullptr;  // 按钮_书签_删除书签
  QPushButton* clearBookmarks_ = nullptr;  // 按钮_书签_清空
  // Page 3.
  QLabel* filterCount_ = nullptr;     // 标签_过滤器_显示
  QPlainTextEdit* filter_ = nullptr;  // 编辑框_过滤器
  // Page 4.
  QListWidget* voiceList_ = nullptr;                   // 列表框_语音库
  QPlainTextEdit* voiceText_ = nullptr;                // 编辑框_语音库
  QPushButton* voiceTest_ = nullptr;                   // 按钮_语音库_阅读测试
  dialog_parts::DialogLink* voiceDownload_ = nullptr;  // 超级链接框_语音库
};

}  // namespace mz
