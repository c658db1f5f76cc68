#pragma once
// SettingsWindow ("墨舟软件"): every user setting on the six pages of `选择夹1` — 0 "常规"
// (display style, template, novel name), 1 "分页" (pagination), 2 "书签", 3 "过滤器", 4 "语音库",
// 5 "说明". Each page is its own class (settings_page.h) that builds, loads and applies its
// controls; this window holds the tabs and the OK/Cancel rule.
//
// It opens on NovelInfo.settingsTab and loads a page's values whenever that page becomes the
// current one, so switching away and back discards unapplied edits. `按钮2` "确认(&A)" (and
// Return, unless a multi-line box or a list has the focus) applies the current page only and
// closes; `按钮1` "取消(&C)" (and Escape) closes without applying anything. A page that cannot
// store its values says why, and the window then stays open with the entries.
//
// What OK writes, by page: see display_page.h, pagination_page.h, bookmark_page.h,
// filter_page.h, voice_page.h; the "说明" page stores nothing.

#include <QDialog>
#include <array>
#include <memory>

#include "app/settings/display_page.h"
#include "app/settings/pagination_page.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace mz {

class SettingsHost;

class SettingsWindow : public QDialog {
  Q_OBJECT

 public:
  enum Page { kDisplay = 0, kPagination, kBookmarks, kFilter, kVoice, kAbout, kPages };

  using DigitClassEditor = PaginationPage::DigitClassEditor;
  using ColorChooser = DisplayPage::ColorChooser;
  using PictureChooser = DisplayPage::PictureChooser;

  // The window for `host`, which must outlive it, on page host.state().novel.settingsTab with that
  // page loaded.
  explicit SettingsWindow(SettingsHost& host, QWidget* parent = nullptr);
  ~SettingsWindow() override;

  [[nodiscard]] int currentPage() const;
  [[nodiscard]] const PaginationPageForm& paginationForm() const noexcept {
    return pagination_->form();
  }
  // The digit-class editor of the "X定义" links (default: DigitClassDialog over this window).
  void SetDigitClassEditor(DigitClassEditor editor) {
    pagination_->SetDigitClassEditor(std::move(editor));
  }
  // The colour chooser of page 0's colour pickers (default: MiniColorPicker).
  void SetColorChooser(ColorChooser chooser) { display_->SetColorChooser(std::move(chooser)); }
  // The picture chooser of page 0's browse button (default: the open-file dialog).
  void SetPictureChooser(PictureChooser chooser) {
    display_->SetPictureChooser(std::move(chooser));
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  void BuildControls();
  void OpenSettings();
  void LoadSettingsPage();
  void ApplySettings();

  SettingsHost& host_;
  std::array<std::unique_ptr<SettingsPage>, kPages> pages_;
  DisplayPage* display_ = nullptr;        // pages_[kDisplay]
  PaginationPage* pagination_ = nullptr;  // pages_[kPagination]

  QTabWidget* tabs_ = nullptr;           // 选择夹1
  QLabel* versionLabel_ = nullptr;       // 标签17
  QPushButton* cancelButton_ = nullptr;  // 按钮1
  QPushButton* okButton_ = nullptr;      // 按钮2
};

}  // namespace mz
