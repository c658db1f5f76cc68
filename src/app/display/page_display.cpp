#include "app/display/page_display.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

#include "app/display/book_scheme.h"
#include "app/display/filter_menus.h"
#include "app/display/reading_view.h"
#include "app/pagination/contents_tree.h"
#include "app/shell/actions.h"
#include "app/shell/app_icons.h"
#include "app/shell/app_state.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/site.h"
#include "app/shell/trace.h"
#include "app/shell/user_prompt.h"
#include "app/shell/window_parts.h"
#include "app/shell/write_reports.h"
#include "core/config/novel_config.h"
#include "core/display/page_status.h"
#include "core/display/templates.h"
#include "core/display/text_filter.h"
#include "core/pagination/locate_page.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

// The built-in welcome page, shown when the product site's welcome page cannot be loaded.
constexpr char kBuiltInWelcome[] =
    "<html><head><meta charset=\"utf-8\"><title>墨舟TXT小说阅读器</title>"
    "<style>body{background:#E1EEFD;font-family:sans-serif;color:#333;margin:40px}"
    "h1{font-size:22px;color:#1F4E8C}p{font-size:14px;line-height:1.8}</style></head>"
    "<body><h1 id=\"welcome\">欢迎使用墨舟TXT小说阅读器</h1>"
    "<p>从“文件”菜单打开一部TXT小说，或把小说文件拖到这里。</p>"
    "<p>打开后在左边的目录里选择章节开始阅读：←、→ 翻到上一页、下一页，回车键显示目录，"
    "双击页面自动滚屏，按 F11 把窗口隐藏到右下角。</p></body></html>";

}  // namespace

PageDisplay::PageDisplay(Given given, QObject* parent) : QObject(parent), given_(std::move(given)) {
  actions_.copy = MakeAction(this, "复制", QKeySequence(Qt::CTRL | Qt::Key_C));
  connect(actions_.copy, &QAction::triggered, this, &PageDisplay::CopySelection);
  given_.selectionCommands.push_back(actions_.copy);
  actions_.refresh = MakeAction(this, "刷新", QKeySequence(Qt::Key_F5));
  connect(actions_.refresh, &QAction::triggered, this, &PageDisplay::ShowSelectedPage);
  // Only a page display releases "小说信息" once it is pressed.
  actions_.novelInfo = MakeButton(this, shell_texts::kNovelInfo, icons::kPictureNovelInfo);
  actions_.novelInfo->setCheckable(true);
  connect(actions_.novelInfo, &QAction::triggered, this, &PageDisplay::ToggleNovelInfo);
  actions_.resetContent = MakeButton(this, "重置内容", icons::kPictureResetContent);
  connect(actions_.resetContent, &QAction::triggered, this, &PageDisplay::ShowSelectedPage);

  ReadingView& view = given_.view;
  connect(&view, &ReadingView::loadFailed, this, [this](int generation, const QUrl&) {
    if (generation == welcomeGeneration_ && generation == given_.view.generation())
      ShowWelcomePage();
  });
  connect(&view, &ReadingView::pageWritten, this, [this](int generation) {
    if (generation != pageGeneration_ || !pageWritePending_) return;
    pageWritePending_ = false;
    TraceMilestone("page-ms", MonotonicMs() - pageStartedMs_);
    emit pageShown(pageItem_);
  });
}

QUrl PageDisplay::SkeletonUrl() const {
  const QString home = QString::fromStdString(given_.paths.home) + QLatin1Char('/');
  QString path = QString::fromStdString(SkeletonPath(given_.paths, given_.info.templateName));
  if (path.startsWith(home)) path.remove(0, home.size());
  return BookUrl(path, given_.view.styleGeneration());
}

QUrl PageDisplay::DisplaySkeleton() {
  given_.info.templateName = TemplateForDisplay(given_.paths, given_.info.templateName);
  return SkeletonUrl();
}

PageRequest PageDisplay::MakePageRequest(int item, std::string_view text, int subPage) const {
  PageRequest request;
  request.title = Gbk(given_.novel.contents.Text(item));
  request.pageText = text;
  request.subPage = subPage;
  request.subPageCount = given_.info.subPageCount;
  const FilterMenus::PageOptions options = given_.filter.Options();
  request.filterOn = options.filterOn;
  if (request.filterOn) request.filterEntries = ReadFilterEntries(given_.paths.filterPath());
  request.conversion = options.conversion;
  return request;
}

void PageDisplay::ShowSelectedPage() {
  const qint64 start = MonotonicMs();
  LoadedNovel& novel = given_.novel;
  NovelInfo& info = given_.info;
  if (novel.contents.Count() == 0) {
    given_.prompt.Ask(U(shell_texts::kNoNovelOpen), QString(), prompt::kInfo);
    return;
  }
  const QUrl skeleton = DisplaySkeleton();
  SetSelectionCommandsEnabled(false);
  actions_.novelInfo->setChecked(false);

  const int c = given_.tree.SelectedIndex();
  if (c >= 0 && novel.contents.Parent(c) < 0) given_.tree.Expand(c);
  if (c < 1) {
    // Item 0 has no page: the view keeps the bare skeleton.
    pageGeneration_ = given_.view.Navigate(skeleton);
    SetSelectionCommandsEnabled(true);
    return;
  }
  novel.contents.SetIcon(c, kIconRead);
  given_.tree.MarkRead(c);
  const PageLocation page =
      LocatePageText(novel.novelText, novel.contents, novel.pageStore, novel.paginationMode, c);
  if (!page.found) {
    pageGeneration_ = given_.view.Navigate(skeleton);
    SetSelectionCommandsEnabled(true);
    return;
  }
  const PageStatus status = MakePageStatus(info.novelName, novel.novelText.size(), page.position);
  SetStatusPart(0, status.novelName);
  SetStatusPart(1, status.novelSize);
  SetStatusPart(2, status.progress);
  SetSelectionCommandsEnabled(true);

  // An over-long page keeps its sub-pages in the page store for the "?Page=N" links.
  if (page.pageText.size() > kLongPageBytes)
    (void)novel.pageStore.SplitLongPage(novel.novelText, page.slice, kSubPageSize, c);
  const ComposedPage composed = ComposePage(MakePageRequest(c, page.pageText, 0));
  info.subPage = composed.subPage;
  info.subPageCount = composed.subPageCount;
  SetStatusPart(4, composed.lineStatus);
  SetStatusPart(5, composed.characterStatus);
  TraceMilestone("compose-ms", MonotonicMs() - start);
  pageStartedMs_ = start;
  pageItem_ = c;
  pageGeneration_ =
      given_.view.ShowPage(skeleton, FromGbk(composed.bookName), FromGbk(composed.bookContent));
  pageWritePending_ = true;
  given_.filter.SyncContextMarks();

  const int parent = novel.contents.Parent(c);
  given_.window.setWindowTitle(FromGbk(
      PageCaption(page.title, parent >= 0 ? novel.contents.Text(parent) : "", info.novelName)));
  given_.writeReports.ReportOnce(NovelConfig(FsPath(novel.novelConfigPath)).SetReadingPosition(c));
}

void PageDisplay::ShowSubPage(int subPage) {
  const int c = given_.tree.SelectedIndex();
  if (c < 1) return;
  LoadedNovel& novel = given_.novel;
  const auto text = novel.pageStore.SubPageText(novel.novelText, c, subPage);
  if (!text) return;
  given_.info.subPage = subPage;
  const ComposedPage composed = ComposePage(MakePageRequest(c, *text, subPage));
  SetStatusPart(4, composed.lineStatus);
  SetStatusPart(5, composed.characterStatus);
  given_.view.WriteElements(FromGbk(composed.bookName), FromGbk(composed.bookContent));
  given_.filter.SyncContextMarks();
}

void PageDisplay::ShowContentsInPage() {
  // The title keeps the skeleton's placeholder text.
  given_.view.WriteElements(std::nullopt, FromGbk(given_.info.contentsHtml));
}

void PageDisplay::ShowTemplateSkeleton() { given_.view.Navigate(SkeletonUrl()); }

void PageDisplay::NavigateToWelcomePage() {
  welcomeGeneration_ =
      given_.view.Navigate(QUrl(ProductSiteBase() + QStringLiteral("/View/welcome.htm?Ver=") +
                                QString::number(MZ_BUILD_NUMBER)));
}

void PageDisplay::ShowWelcomePage() {
  welcomeGeneration_ = -1;
  given_.view.ShowHtml(U(kBuiltInWelcome), BookUrl(QStringLiteral("welcome.htm")));
}

void PageDisplay::CopySelection() {
  const Gbk text = given_.view.SelectionText();
  if (text.empty()) {
    given_.prompt.Ask(U(shell_texts::kCopyNothingSelected), U(shell_texts::kTitleHint),
                      prompt::kInfo);
    return;
  }
  QGuiApplication::clipboard()->setText(FromGbk(text));
}

void PageDisplay::ToggleNovelInfo() {
  QAction* button = actions_.novelInfo;
  infoShown_ = !infoShown_;
  if (infoShown_) {
    button->setText(U(shell_texts::kBackToNovel));
    button->setToolTip(U(shell_texts::kBackToNovel));
    button->setChecked(true);
    const LoadedNovel& novel = given_.novel;
    const Gbk name =
        novel.novelConfigPath.empty()
            ? given_.info.novelName
            : NovelConfig(FsPath(novel.novelConfigPath)).NovelName(given_.info.novelName);
    given_.view.Navigate(NovelInfoUrl(name));
    return;
  }
  button->setText(U(shell_texts::kNovelInfo));
  button->setToolTip(U(shell_texts::kNovelInfo));
  // Only a page display releases the button (a click has already toggled it).
  button->setChecked(true);
  ShowSelectedPage();
}

void PageDisplay::SetStatusPart(int part, const Gbk& text) {
  given_.status.SetPartText(part, FromGbk(text));
}

void PageDisplay::SetSelectionCommandsEnabled(bool enabled) {
  for (QAction* command : given_.selectionCommands) command->setEnabled(enabled);
}

}  // namespace mz
