// The tool bar, the navigation queries of the page and the display style of the main window.

#include <QAction>
#include <QFontDialog>
#include <QTreeWidget>

#include "app/display/book_scheme.h"
#include "app/display/reading_view.h"
#include "app/shell/main_window.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/site.h"
#include "core/config/novel_config.h"
#include "core/config/view_config.h"
#include "core/display/navigation_query.h"
#include "core/display/style_sheet.h"
#include "core/display/templates.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

// The address as the page protocol reads it: GBK text, the query's bytes as the page sent them
// (a GBK page percent-encodes its non-ASCII query bytes as GBK).
Gbk AddressText(const QUrl& url) {
  Gbk address = Utf8ToGbk(url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment).toStdString());
  if (url.hasQuery()) {
    address += '?';
    address +=
        QByteArray::fromPercentEncoding(url.query(QUrl::FullyEncoded).toLatin1()).toStdString();
  }
  return address;
}

}  // namespace

void MainWindow::RunToolbarCommand(int index) {
  QAction* button = toolbarEntry(index);
  if (!button || button->isSeparator()) return;
  const QString text = button->toolTip();
  const int selected = selectedIndex();
  const int count = state_.contents.Count();
  if (text == u"加粗") {
    const bool bold = state_.style.fontWeight == 0;
    state_.style.fontWeight = bold ? 1 : 0;
    button->setChecked(bold);
    BuildStyleSheet();
  } else if (text == u"字体颜色") {
    OnColorMenu(false);
  } else if (text == u"背景颜色") {
    OnColorMenu(true);
  } else if (text == u"全屏显示") {
    const bool leaving = treeWidth_ == 0;
    treeWidth_ = leaving ? 200 : 0;
    panelHeight_ = leaving ? 40 : 0;
    SaveViewLayout();
  } else if (text == u"上页(←)") {
    if (selected <= 0) {
      prompt_->Ask(U(shell_texts::kFirstPage), QString(), prompt::kInfo);
      SelectTreeItem(selected);
    } else {
      SelectTreeItem(selected - 1);
    }
    ShowSelectedPage();
  } else if (text == u"下页(→)") {
    if (selected < count - 1) {
      SelectTreeItem(selected + 1);
    } else {
      prompt_->Ask(U(shell_texts::kLastPage), QString(), prompt::kInfo);
    }
    ShowSelectedPage();
  } else if (text == u"分页配置") {
    OpenSettingsWindow(1);
  } else if (text == u"向下翻页(PageDown)") {
    ScrollOneScreen(true);
  } else if (text == u"向上翻页(PageUp)") {
    ScrollOneScreen(false);
  } else if (text == U(shell_texts::kNovelInfo)) {
    button->setText(U(shell_texts::kBackToNovel));
    button->setToolTip(U(shell_texts::kBackToNovel));
    button->setChecked(true);
    const Gbk name =
        state_.novelConfigPath.empty()
            ? state_.novel.novelName
            : NovelConfig(FsPath(state_.novelConfigPath)).NovelName(state_.novel.novelName);
    view_->Navigate(NovelInfoUrl(name));
  } else if (text == U(shell_texts::kBackToNovel)) {
    button->setText(U(shell_texts::kNovelInfo));
    button->setToolTip(U(shell_texts::kNovelInfo));
    // Only a page display releases the button (a click has already toggled it).
    button->setChecked(true);
    ShowSelectedPage();
  } else if (text == u"重置内容") {
    ShowSelectedPage();
  } else if (text == u"注音及发声") {
    const Gbk selection = Trim(GetSelectionText());
    if (selection.empty()) {
      prompt_->Ask(U(shell_texts::kNothingSelected), U(shell_texts::kTitleHint), prompt::kInfo);
    } else {
      state_.novel.pinyinText = selection;
      OpenPinyinPopup();
    }
  }
}

void MainWindow::HandleDocumentComplete(const QUrl& address) {
  // Only the reader's own pages speak the page protocol: the query of a page from the web is no
  // command (it would have the contents or a page of the novel written into that page).
  if (opening_ || address.scheme() != QLatin1String(kBookScheme)) return;
  for (const NavigationCommand& command : ParseNavigationQuery(AddressText(address))) {
    switch (command.kind) {
      case NavigationCommand::Kind::PriorPage:
        RunToolbarCommand(shell_texts::kToolbarPrior);
        break;
      case NavigationCommand::Kind::NextPage:
        RunToolbarCommand(shell_texts::kToolbarNext);
        break;
      case NavigationCommand::Kind::Contents:
        ShowContentsInPage();
        break;
      case NavigationCommand::Kind::GotoItem:
        SelectTreeItem(command.number);
        ShowSelectedPage();
        break;
      case NavigationCommand::Kind::SubPage:
        ShowComposedSubPage(command.number);
        break;
      case NavigationCommand::Kind::ContinueScroll:
        break;  // going on into the next page (NextAfterScroll) is not wired yet
    }
  }
}

void MainWindow::BuildStyleSheet() {
  (void)BuildStyleSheetFiles(state_.paths, config_, state_.style);
  view_->StyleChanged(QString::fromStdString(FsPath(state_.style.backImage)));
  if (state_.contents.Count() > 1) ShowSelectedPage();
  ApplyTreeColors();
  SaveViewLayout();
}

void MainWindow::ApplyTemplateSettings() {
  const TemplateSettings settings =
      ReadTemplateSettings(ViewConfig(ViewIniPath(state_.paths, state_.novel.templateName)));
  state_.style.fontColor = settings.fontColor;
  state_.style.backColor = settings.backColor;
  treeWidth_ = settings.treeWidth;
  panelHeight_ = settings.panelHeight;
  QFont font = tree_->font();
  if (settings.treeFontSize > 0) font.setPointSize(settings.treeFontSize);
  tree_->setFont(font);
  ApplyTreeColors();
  LayoutMainWindow();
}

void MainWindow::OnFontMenu() {
  QFont preset(FromGbk(state_.style.fontName));
  preset.setPointSize(std::max(1, state_.style.fontSize));
  preset.setBold(state_.style.fontWeight == 1 || state_.style.fontWeight == 2);
  QFontDialog dialog(preset, this);
  dialog.setObjectName(QStringLiteral("通用对话框_字体"));
  dialog.setOption(QFontDialog::DontUseNativeDialog);  // Qt's own, in the program's language
  dialog.exec();
  // Confirmed or not, the dialog's font is taken (after a cancel it still holds the preset).
  const QFont chosen = dialog.result() == QDialog::Accepted ? dialog.selectedFont() : preset;
  state_.style.fontName = Utf8ToGbk(chosen.family().toStdString());
  if (chosen.pointSize() > 0) state_.style.fontSize = chosen.pointSize();
  state_.style.fontWeight = chosen.bold() ? 1 : 0;
  toolbarEntries_[3]->setChecked(chosen.bold());
  BuildStyleSheet();
}

}  // namespace mz
