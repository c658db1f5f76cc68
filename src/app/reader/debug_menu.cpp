/*
 * Makes the debug entries and connects each to one of the reader's windows. The lambdas run when
 * an entry is chosen, not at construction, and read everything through given_, so a window opens
 * with the values of that moment.
 */
#include "app/reader/debug_menu.h"

#include <QAction>

#include "app/novel/first_open_dialog.h"
#include "app/novel/loading_window.h"
#include "app/pagination/digit_class_dialog.h"
#include "app/pinyin/pinyin_commands.h"
#include "app/settings/settings_openers.h"
#include "app/shell/actions.h"
#include "app/shell/app_state.h"
#include "core/files/paths.h"

namespace mz {

// given_ is a copy, but its fields are references: what they refer to must outlive this object.
DebugMenu::DebugMenu(const Given& given, QObject* parent) : QObject(parent), given_(given) {
  actions_.firstOpen = MakeAction(this, "打开文件窗口");
  connect(actions_.firstOpen, &QAction::triggered, this, [this] {
    FirstOpenDialog dialog(given_.prompt, FsPath(given_.novel.novelConfigPath),
                           given_.info.novelName, ReadFirstOpenDefaults(given_.config),
                           &given_.window);
    dialog.Run();
  });
  actions_.digitClass = MakeAction(this, "X设定窗口");
  connect(actions_.digitClass, &QAction::triggered, this, [this] {
    Gbk& digitClass = given_.info.digitClassEdit;
    // Edit gives no value when there is nothing to take over, and the digit class in the hand-over
    // record then keeps its old text.
    if (auto edited = DigitClassDialog::Edit(given_.prompt, digitClass, &given_.window))
      digitClass = *edited;
  });
  actions_.loading = MakeAction(this, "LOADING窗口");
  connect(actions_.loading, &QAction::triggered, this, [this] {
    LoadingWindow loading(given_.debugMode, &given_.window);
    loading.exec();
  });
  actions_.settings = MakeAction(this, "配置窗口");
  connect(actions_.settings, &QAction::triggered, this,
          [this] { given_.settings.Open(given_.info.settingsTab); });
  actions_.pinyinPopup = MakeAction(this, "发音朗读窗口");
  connect(actions_.pinyinPopup, &QAction::triggered, this, [this] { given_.pinyin.OpenPopup(); });
}

}  // namespace mz
