/*
 * Carries a key press from a backend to the actions registered for it. SubclassHostWindow installs
 * a sink that feeds HostWndProc, which queues the message and lets DispatchHotKeys match it
 * against the table. Table and queue are plain vectors shared by these steps. RestoreHostWindow
 * empties the table without releasing grabs, so UnregisterAllHotKeys has to run before it.
 */
#include "platform/global_hotkey.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <utility>

namespace mz::platform {

namespace {

// Grabs nothing; says once per process that there are no global keys here.
class NullHotKeyBackend : public HotKeyBackend {
 public:
  bool Register(int /*id*/, int /*modifiers*/, int /*virtualKey*/) override {
    static std::atomic<bool> told{false};
    // exchange returns the old value, so just the first caller prints, even with several threads.
    if (!told.exchange(true)) {
      std::fputs(
          "mzreader: global hot keys need an X11 display; F11 does nothing in this session\n",
          stderr);
    }
    return false;
  }
  bool Unregister(int /*id*/) override { return false; }
};

}  // namespace

std::unique_ptr<HotKeyBackend> CreateX11HotKeyBackend();  // global_hotkey_x11.cpp

std::unique_ptr<HotKeyBackend> CreateSystemHotKeyBackend() {
  // A null result means there is no X11 connection to grab keys on.
  if (auto backend = CreateX11HotKeyBackend()) return backend;
  return std::make_unique<NullHotKeyBackend>();
}

ActionRunner QueueOnEventLoop() {
  return [](std::function<void()> action) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no event loop to queue on, so the action runs at once
    // in the caller.
    if (app == nullptr) {
      action();
      return;
    }
    QMetaObject::invokeMethod(app, std::move(action), Qt::QueuedConnection);
  };
}

GlobalHotKeys::GlobalHotKeys(HotKeyBackend& backend, ActionRunner runner)
    : backend_(backend), runner_(std::move(runner)) {}

GlobalHotKeys::~GlobalHotKeys() {
  // A window that goes away without its shutdown steps must not leave the keys grabbed.
  if (!hotKeys_.empty()) (void)UnregisterAllHotKeys();
  // The sink captures `this`, and the backend outlives this object.
  if (attached_) backend_.SetSink(nullptr);
}

bool GlobalHotKeys::SubclassHostWindow(std::uintptr_t window) {
  if (!hotKeys_.empty()) return false;
  pending_.clear();
  hostWindow_ = window;
  attached_ = true;
  backend_.SetSink([this](const HotKeyMessage& message) { HostWndProc(message); });
  return true;
}

bool GlobalHotKeys::RegisterGlobalHotKey(int modifiers, int virtualKey,
                                         std::function<void()> action) {
  // With two entries in the table the new id is 3. Ids stay unique because UnregisterAllHotKeys
  // removes entries from the end only.
  const int id = static_cast<int>(hotKeys_.size()) + 1;
  hotKeys_.push_back({hostWindow_, modifiers, virtualKey, id, std::move(action)});
  return backend_.Register(id, modifiers, virtualKey);
}

void GlobalHotKeys::HostWndProc(const HotKeyMessage& message) {
  pending_.push_back(message);
  DispatchHotKeys();
}

void GlobalHotKeys::DispatchHotKeys() {
  // The count is fixed up front; the empty check covers a runner that dispatches or clears the
  // queue while this loop runs.
  const std::size_t n = pending_.size();
  for (std::size_t i = 0; i < n && !pending_.empty(); ++i) {
    const HotKeyMessage message = pending_.front();
    // Collected first: a runner that acts at once may change the table or the queue.
    std::vector<std::function<void()>> actions;
    for (const HotKeyEntry& entry : hotKeys_) {
      // F11 without modifiers arrives as 122 << 16 = 7995392: the low half gives 0, the high half
      // 122.
      if (entry.id == message.wParam && entry.modifiers == (message.lParam & 0xFFFF) &&
          entry.virtualKey == (message.lParam >> 16)) {
        actions.push_back(entry.action);
      }
    }
    // Removed before the actions run, so a nested dispatch does not handle the same press again.
    pending_.erase(pending_.begin());
    for (auto& action : actions) {
      if (action) runner_(std::move(action));
    }
  }
}

bool GlobalHotKeys::UnregisterAllHotKeys() {
  while (!hotKeys_.empty()) {
    if (!backend_.Unregister(hotKeys_.back().id)) return false;
    hotKeys_.pop_back();
  }
  return true;
}

bool GlobalHotKeys::RestoreHostWindow() {
  hotKeys_.clear();
  pending_.clear();
  if (!attached_) return false;
  attached_ = false;
  backend_.SetSink(nullptr);
  return true;
}

bool FakeHotKeyBackend::Register(int id, int modifiers, int virtualKey) {
  if (failRegister) return false;
  grabs.push_back({id, modifiers, virtualKey});
  return true;
}

bool FakeHotKeyBackend::Unregister(int id) {
  if (id == failUnregisterId) return false;
  const auto it =
      std::find_if(grabs.begin(), grabs.end(), [id](const Grab& g) { return g.id == id; });
  if (it == grabs.end()) return false;
  grabs.erase(it);
  return true;
}

void FakeHotKeyBackend::Press(int modifiers, int virtualKey) const {
  for (const Grab& g : grabs) {
    // Compares the exact modifier flags; with no matching grab nothing is delivered.
    if (g.modifiers == modifiers && g.virtualKey == virtualKey) {
      Deliver({g.id, PackHotKeyParam(modifiers, virtualKey)});
    }
  }
}

}  // namespace mz::platform
