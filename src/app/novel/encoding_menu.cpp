/*
 * Lets the user pick the encoding of the open novel and stores the pick in the novel's settings
 * file. An entry leads to Choose, which goes through preview, storing and reading again, and stops
 * at the first step that is refused or fails. SyncMarks takes the check mark from the file, so the
 * menu shows what is stored, not what was last clicked.
 */
#include "app/novel/encoding_menu.h"

#include <QAction>
#include <QActionGroup>

#include "app/novel/encoding_dialog.h"
#include "app/novel/encoding_texts.h"
#include "app/shell/actions.h"
#include "app/shell/app_state.h"
#include "app/shell/qt_text.h"
#include "app/shell/shell_texts.h"
#include "app/shell/user_prompt.h"
#include "core/config/novel_config.h"

namespace mz {

namespace texts = encoding_texts;

namespace {

QString EncodingName(TextEncoding encoding) {
  const std::string_view name = TextEncodingName(encoding);
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

EncodingMenu::EncodingMenu(Given given, QObject* parent)
    : QObject(parent), given_(std::move(given)) {
  group_ = new QActionGroup(this);
  group_->setExclusive(true);
  for (std::size_t i = 0; i < kChoices; ++i) {
    QAction* entry = MakeAction(this, texts::kChoiceCaptions[i]);
    entry->setCheckable(true);
    entry->setEnabled(false);
    group_->addAction(entry);
    const EncodingChoice choice = kEncodingChoices[i];
    connect(entry, &QAction::triggered, this, [this, choice] { Choose(choice); });
    actions_.choices[i] = entry;
  }
  actions_.choices[0]->setChecked(true);
}

bool EncodingMenu::novelOpen() const {
  const LoadedNovel& novel = given_.novel;
  return !novel.novelPath.empty() && !novel.novelConfigPath.empty() && novel.contents.Count() > 0;
}

// With no novel open the mark falls back to Auto. setChecked does not emit triggered, so setting
// the marks here never starts Choose.
void EncodingMenu::SyncMarks() {
  const bool open = novelOpen();
  const EncodingChoice stored =
      open ? NovelConfig(FsPath(given_.novel.novelConfigPath)).ChosenEncoding()
           : EncodingChoice::Auto;
  for (std::size_t i = 0; i < kChoices; ++i) {
    actions_.choices[i]->setEnabled(open);
    actions_.choices[i]->setChecked(kEncodingChoices[i] == stored);
  }
}

// The click has already moved the check mark when this runs, so each way out calls SyncMarks to
// put it back on the stored choice. The choice must be written before readAgain, which reads the
// novel in the stored encoding.
void EncodingMenu::Choose(EncodingChoice choice) {
  if (!novelOpen()) {
    given_.prompt.Ask(U(shell_texts::kNoNovelOpen), QString(), prompt::kInfo);
    SyncMarks();
    return;
  }
  const LoadedNovel& novel = given_.novel;
  if (!EncodingDialog::Ask(novel.novelPath, choice, &given_.window)) {
    SyncMarks();
    return;
  }
  const Gbk configPath = novel.novelConfigPath;
  const FileResult written = NovelConfig(FsPath(configPath)).SetChosenEncoding(choice);
  if (!written) {
    given_.prompt.Ask(U(shell_texts::kSettingsWriteFailed) + FromGbk(configPath) + QStringLiteral("\r\n") +
                          QString::fromStdString(FailureReason(written)),
                      U(shell_texts::kTitleError), prompt::kError);
    SyncMarks();
    return;
  }
  given_.readAgain();
  SyncMarks();
}

QString UnreadableBytesNote(const NovelFile& file) {
  if (!file.readable || file.unreadableBytes == 0) return {};
  return U(texts::kUnreadableNote)
      .arg(EncodingName(file.encoding))
      .arg(static_cast<qulonglong>(file.unreadableBytes));
}

// arg() fills the lowest numbered marker first, so the name goes to %1 although %2 stands earlier
// in this text.
QString UnreadableBytesTip(const NovelFile& file) {
  if (!file.readable || file.unreadableBytes == 0) return {};
  return U(texts::kUnreadableTip)
      .arg(EncodingName(file.encoding))
      .arg(static_cast<qulonglong>(file.unreadableBytes));
}

}  // namespace mz
