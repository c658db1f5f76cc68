#include "app/settings/settings_window.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "app/settings/about_page.h"
#include "app/settings/bookmark_page.h"
#include "app/settings/filter_page.h"
#include "app/settings/settings_host.h"
#include "app/settings/settings_texts.h"
#include "app/settings/voice_page.h"
#include "app/shell/app_state.h"
#include "app/shell/dialog_parts.h"
#include "app/shell/qt_text.h"

namespace mz {

using dialog_parts::Place;
using settings_layout::kGroupHeight;
using settings_layout::kGroupWidth;
using settings_layout::kPreviewHeight;
namespace texts = settings_texts;

namespace {

constexpr int kOuterWidth = 381;
constexpr int kOuterHeight = 300 + kPreviewHeight;

}  // namespace

SettingsWindow::SettingsWindow(SettingsHost& host, QWidget* parent) : QDialog(parent), host_(host) {
  setObjectName(QStringLiteral("SettingsWindow"));
  setWindowTitle(U(texts::kCaption));
  // A fixed-size dialog: a title and a close button, nothing to minimise or maximise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setModal(true);
  dialog_parts::SetDesignSize(this, kOuterWidth, kOuterHeight);
  auto display = std::make_unique<DisplayPage>(host_, this);
  auto pagination = std::make_unique<PaginationPage>(host_, this);
  display_ = display.get();
  pagination_ = pagination.get();
  pages_[kDisplay] = std::move(display);
  pages_[kPagination] = std::move(pagination);
  pages_[kBookmarks] = std::make_unique<BookmarkPage>(host_, this);
  pages_[kFilter] = std::make_unique<FilterPage>(host_, this);
  pages_[kVoice] = std::make_unique<VoicePage>(host_, this);
  pages_[kAbout] = std::make_unique<AboutPage>(host_, this);
  BuildControls();
  OpenSettings();
}

SettingsWindow::~SettingsWindow() {
  // The controls outlive this object's members; the tab control's last page changes while it is
  // taken apart must not reach them.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

int SettingsWindow::currentPage() const { return tabs_->currentIndex(); }

void SettingsWindow::BuildControls() {
  tabs_ = Place(new QTabWidget(this), "选择夹1", 6, 6, 363, 230 + kPreviewHeight);
  for (int index = 0; index < kPages; ++index) {
    auto* page = new QWidget(tabs_);
    page->setObjectName(QStringLiteral("page%1").arg(index));
    tabs_->addTab(page, U(texts::kPageCaptions[index]));
    pages_[static_cast<std::size_t>(index)]->Build(
        Place(new QGroupBox(page), texts::kPageGroups[index], 6, 4, kGroupWidth, kGroupHeight));
  }

  versionLabel_ = Place(new QLabel(this), "标签17", 10, 246 + kPreviewHeight, 140, 22);
  cancelButton_ =
      Place(new QPushButton(U(texts::kCancel), this), "按钮1", 214, 244 + kPreviewHeight, 72, 26);
  okButton_ =
      Place(new QPushButton(U(texts::kOk), this), "按钮2", 294, 244 + kPreviewHeight, 72, 26);
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &SettingsWindow::ApplySettings);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void SettingsWindow::OpenSettings() {
  versionLabel_->setText(U(texts::kVersionPrefix) + QString::number(MZ_BUILD_NUMBER));
  tabs_->setCurrentIndex(host_.state().novel.settingsTab);
  LoadSettingsPage();
  connect(tabs_, &QTabWidget::currentChanged, this, &SettingsWindow::LoadSettingsPage);
}

void SettingsWindow::LoadSettingsPage() {
  const int page = currentPage();
  if (page >= 0 && page < kPages) pages_[static_cast<std::size_t>(page)]->Load();
}

void SettingsWindow::ApplySettings() {
  const int index = currentPage();
  SettingsPage* page =
      index >= 0 && index < kPages ? pages_[static_cast<std::size_t>(index)].get() : nullptr;
  if (page != nullptr && !page->Apply()) return;
  accept();
  if (page != nullptr) page->Accepted();
}

void SettingsWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // A list keeps Return for itself; a multi-line box never lets it come here.
    if (qobject_cast<QAbstractItemView*>(focusWidget()) != nullptr) {
      event->accept();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

void SettingsWindow::done(int result) {
  for (const std::unique_ptr<SettingsPage>& page : pages_) page->Closing();
  QDialog::done(result);
}

}  // namespace mz
