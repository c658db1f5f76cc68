#pragma once
// The reader window as the window tests drive it: one MainWindow with recorded prompts, a fake
// hot-key backend and a recorded program end.

#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "app/shell/main_window.h"
#include "app/shell/user_prompt.h"
#include "app/shell/window_parts.h"
#include "core/text/encoding.h"
#include "gui_test_support.h"
#include "platform/global_hotkey.h"

namespace mz {
namespace {

// One reader window with recorded prompts, a fake hot-key backend and a recorded program end.
struct Reader {
  RecordingUserPrompt prompt;
  platform::FakeHotKeyBackend keys;
  std::vector<int> ended;
  std::unique_ptr<MainWindow> window;

  explicit Reader(bool systemHotKeys = false) {
    MainWindowOptions options;
    options.prompt = &prompt;
    options.endProgram = [this](int status) { ended.push_back(status); };
    if (!systemHotKeys) options.hotKeyBackend = &keys;
    window = std::make_unique<MainWindow>(std::move(options));
  }
  ReadingView* view() const { return window->readingView(); }
  QTreeWidget* tree() const { return window->contentsTree(); }
  // The index of the first contents item whose text starts with `prefix`, -1 when none.
  int ItemStartingWith(const QString& prefix) const {
    const auto& items = window->state().contents.Items();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (QString::fromStdString(GbkToUtf8(items[i].text)).startsWith(prefix))
        return static_cast<int>(i);
    return -1;
  }
  QString Status(int part) const { return window->statusBarParts()->PartText(part); }
};

// Answering modal dialogs and copying corpus novels come from the shared test support.
using test::ClickButton;
using test::CopyNovel;
using test::WhenModal;

}  // namespace
}  // namespace mz
