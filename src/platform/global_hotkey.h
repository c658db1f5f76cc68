#pragma once
// Global hot keys: keys that reach the reader wherever the keyboard focus is, such as F11, which
// hides the main window to the tray.
//
// Two layers:
// - HotKeyBackend: the desktop side. It grabs a key combination for the whole display and reports
//   every press as a HotKeyMessage. CreateSystemHotKeyBackend() gives the X11 one (a passive grab
//   on every root window, seen by a native event filter on Qt's own X connection); without X11 it
//   gives one that grabs nothing and says so once on stderr.
// - GlobalHotKeys: the reader's table of registered keys, the queue of received presses and their
//   dispatch. An entry's id is the number of entries before it + 1; a press runs the action of
//   every entry whose id, modifiers and key all match, in table order, and presses are dispatched
//   oldest first. Actions never run inside the dispatch itself: they are handed to an ActionRunner,
//   by default one that queues them on the Qt event loop, so they run on the UI thread after the
//   event that delivered the key has been handled.
//
// Keys and modifiers use the reader's stored numbering: virtual-key codes (F11 = 122) and the
// modifier flags below; a message packs the modifiers into the low 16 bits of lParam and the
// virtual key into the high 16 bits.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mz::platform {

inline constexpr int kModAlt = 1;
inline constexpr int kModControl = 2;
inline constexpr int kModShift = 4;
inline constexpr int kModWin = 8;
inline constexpr int kVkF1 = 112;  // F1..F24 are 112..135
inline constexpr int kVkF11 = 122;

// One registered hot key.
struct HotKeyEntry {
  std::uintptr_t window = 0;  // the host window at registration (an opaque id)
  int modifiers = 0;          // kMod* flags, 0 = none
  int virtualKey = 0;         // 122 = F11
  int id = 0;                 // entries before this one + 1
  std::function<void()> action;
};

// One received press.
struct HotKeyMessage {
  int wParam = 0;  // the hot-key id
  int lParam = 0;  // modifiers | virtualKey << 16

  bool operator==(const HotKeyMessage&) const = default;
};

[[nodiscard]] constexpr int PackHotKeyParam(int modifiers, int virtualKey) noexcept {
  return (modifiers & 0xFFFF) | (virtualKey << 16);
}

// The desktop side of global hot keys.
class HotKeyBackend {
 public:
  using Sink = std::function<void(const HotKeyMessage&)>;
  virtual ~HotKeyBackend() = default;

  // Grabs (modifiers, virtualKey) for the whole display and reports its presses as messages with
  // wParam = id. False when the key is held by another program, is not on the keyboard, or the
  // desktop offers no global keys.
  [[nodiscard]] virtual bool Register(int id, int modifiers, int virtualKey) = 0;
  // Releases the grab of `id`. False when `id` was not registered here.
  [[nodiscard]] virtual bool Unregister(int id) = 0;
  // Where presses go; set by GlobalHotKeys. A press with no sink is dropped.
  void SetSink(Sink sink) { sink_ = std::move(sink); }

 protected:
  void Deliver(const HotKeyMessage& message) const {
    if (sink_) sink_(message);
  }

 private:
  Sink sink_;
};

// The X11 backend when the application runs on X11 (QGuiApplication on the "xcb" platform);
// otherwise a backend that registers nothing and prints once per process to stderr that global hot
// keys are unavailable. REQUIRES: a QGuiApplication exists.
[[nodiscard]] std::unique_ptr<HotKeyBackend> CreateSystemHotKeyBackend();

// Runs an action later; the default queues it on the Qt event loop of the application's thread.
using ActionRunner = std::function<void(std::function<void()>)>;
[[nodiscard]] ActionRunner QueueOnEventLoop();

// The hot-key table, queue and dispatch of one host window. Not thread-safe: use it on the UI
// thread. The backend must outlive this object.
class GlobalHotKeys {
 public:
  explicit GlobalHotKeys(HotKeyBackend& backend, ActionRunner runner = QueueOnEventLoop());
  ~GlobalHotKeys();
  GlobalHotKeys(const GlobalHotKeys&) = delete;
  GlobalHotKeys& operator=(const GlobalHotKeys&) = delete;

  // Makes `window` the host and starts receiving presses; the queue is emptied. False, changing
  // nothing, when keys are registered already.
  bool SubclassHostWindow(std::uintptr_t window);
  // Appends an entry (id = entries before it + 1) and grabs the key. The entry stays in the table
  // even when the grab fails; the result is the grab's.
  bool RegisterGlobalHotKey(int modifiers, int virtualKey, std::function<void()> action);
  // One received press: queued, then every pending press is dispatched.
  void HostWndProc(const HotKeyMessage& message);
  // Dispatches the presses pending now, oldest first: each matching entry's action goes to the
  // runner; a press that matches no entry is dropped.
  void DispatchHotKeys();
  // Releases the grabs from the last entry to the first, removing each released entry; stops at
  // the first failure and returns false, true when the table is empty.
  bool UnregisterAllHotKeys();
  // Empties table and queue and stops receiving presses. False when there was no host window.
  bool RestoreHostWindow();

  [[nodiscard]] const std::vector<HotKeyEntry>& hotKeys() const noexcept { return hotKeys_; }
  [[nodiscard]] const std::vector<HotKeyMessage>& pendingHotKeys() const noexcept {
    return pending_;
  }

 private:
  HotKeyBackend& backend_;
  ActionRunner runner_;
  std::uintptr_t hostWindow_ = 0;
  bool attached_ = false;
  std::vector<HotKeyEntry> hotKeys_;
  std::vector<HotKeyMessage> pending_;
};

// A backend for tests: records registrations and lets the test press keys.
class FakeHotKeyBackend : public HotKeyBackend {
 public:
  struct Grab {
    int id = 0;
    int modifiers = 0;
    int virtualKey = 0;
  };
  bool Register(int id, int modifiers, int virtualKey) override;
  bool Unregister(int id) override;
  // Delivers a press of the grab with this key, as the desktop would.
  void Press(int modifiers, int virtualKey) const;
  // Delivers an arbitrary message.
  void Send(const HotKeyMessage& message) const { Deliver(message); }

  std::vector<Grab> grabs;
  bool failRegister = false;  // Register returns false (the key is held elsewhere)
  int failUnregisterId = 0;   // Unregister of this id returns false
};

}  // namespace mz::platform
