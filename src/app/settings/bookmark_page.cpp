/*
 * Edits a copy of the open novel's bookmarks. Load takes the copy from the state, the buttons
 * change it and refill the list box, and selecting a row looks up that bookmark's volume and
 * section in the contents. The host gets the copy in Apply, so closing without it leaves the
 * novel's bookmarks as they were. Rows of list_ and entries of bookmarks_.items share their index,
 * so ShowList must follow a change to the entries.
 */
#include "app/settings/bookmark_page.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/settings/settings_host.h"
#include "app/settings/settings_texts.h"
#include "app/shell/app_state.h"
#include "app/shell/dialog_parts.h"
#include "app/shell/qt_text.h"
#include "app/shell/user_prompt.h"

namespace mz {

using dialog_parts::Place;
using settings_layout::kPreviewHeight;
using settings_layout::Label;
namespace texts = settings_texts;

void BookmarkPage::Build(QGroupBox* group) {
  Label(group, texts::kBookmarksLabel, 12, 12, 196, 20);
  list_ = Place(new QListWidget(group), "列表框_书签_查看", 12, 34, 196, 148 + kPreviewHeight);
  Label(group, texts::kVolumeName, 218, 34, 114, 20);
  volume_ = Place(new QLineEdit(group), "编辑框_书签_卷名", 218, 56, 114, 20);
  Label(group, texts::kSectionName, 218, 82, 114, 20);
  section_ = Place(new QLineEdit(group), "编辑框_书签_节名", 218, 104, 114, 20);
  deleteButton_ = Place(new QPushButton(U(texts::kDeleteBookmark), group), "按钮_书签_删除书签",
                        218, 132, 114, 24);
  clearButton_ =
      Place(new QPushButton(U(texts::kClearBookmarks), group), "按钮_书签_清空", 218, 158, 114, 24);
  Connect();
}

void BookmarkPage::Connect() {
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0 || row >= static_cast<int>(bookmarks_.items.size())) return;
    const BookmarkDetails details = ShowBookmarkDetails(
        bookmarks_.items[static_cast<std::size_t>(row)], host_.state().contents);
    if (!details.ok) {
      host_.prompt().Ask(FromGbk(details.message), U(texts::kTitleError), prompt::kError);
      return;
    }
    volume_->setText(FromGbk(details.volumeName));
    section_->setText(FromGbk(details.sectionName));
  });
  connect(deleteButton_, &QPushButton::clicked, this, [this] {
    DeleteSelectedBookmark(bookmarks_, list_->currentRow());
    ShowList();
  });
  connect(clearButton_, &QPushButton::clicked, this, [this] {
    ClearBookmarkList(bookmarks_);
    ShowList();
  });
}

void BookmarkPage::Load() {
  bookmarks_ = FillBookmarkList(host_.state().bookmarkSlots, host_.BookmarkMenuEnabled());
  // The element type is spelled out because the controls' pointer types differ and none could be
  // deduced.
  for (QWidget* control :
       std::initializer_list<QWidget*>{list_, volume_, section_, deleteButton_, clearButton_})
    control->setEnabled(bookmarks_.enabled);
  ShowList();
}

void BookmarkPage::ShowList() {
  // Clearing and refilling can move the current row; unblocked, such a move would run the details
  // lookup, which can open an error prompt.
  const QSignalBlocker blocker(list_);
  list_->clear();
  for (const Gbk& item : bookmarks_.items) list_->addItem(FromGbk(item));
  // With no current row, a click on the first bookmark counts as a change and shows its details.
  list_->setCurrentRow(-1);
  volume_->clear();
  section_->clear();
}

bool BookmarkPage::Apply() {
  // Without a novel there is nothing to store the list in.
  if (bookmarks_.enabled) host_.SaveBookmarkList(bookmarks_);
  return true;
}

}  // namespace mz
