// The X11 backend of global hot keys: a passive key grab on every root window, made on Qt's own X
// connection, and a native event filter that turns the grabbed presses into hot-key messages.

#include <memory>

#include "platform/global_hotkey.h"

#ifdef MZ_HAVE_XCB

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace mz::platform {

namespace {

constexpr xcb_keysym_t kXkF1 = 0xFFBE;  // F1..F35 follow in order
constexpr xcb_keysym_t kXkNumLock = 0xFF7F;
constexpr xcb_keysym_t kXkScrollLock = 0xFF14;
// The modifiers a hot key can carry; the lock modifiers are ignored when a press is matched.
constexpr uint16_t kKeyModMask =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// F11 is 122, so it maps to 0xFFBE + 10 = 0xFFC8. Keys outside F1..F24 give 0, which Register
// refuses.
xcb_keysym_t KeysymFor(int virtualKey) {
  if (virtualKey >= kVkF1 && virtualKey <= kVkF1 + 23) {
    return kXkF1 + static_cast<xcb_keysym_t>(virtualKey - kVkF1);
  }
  return 0;
}

// Alt is taken to be Mod1 and Win to be Mod4. Control and Shift, 2 | 4 in the reader's flags,
// become 4 | 1 = 5 in X's. A modifier added here must also be in kKeyModMask, or its presses would
// be grabbed but not matched.
uint16_t XModifiers(int modifiers) {
  uint16_t x = 0;
  if (modifiers & kModShift) x |= XCB_MOD_MASK_SHIFT;
  if (modifiers & kModControl) x |= XCB_MOD_MASK_CONTROL;
  if (modifiers & kModAlt) x |= XCB_MOD_MASK_1;
  if (modifiers & kModWin) x |= XCB_MOD_MASK_4;
  return x;
}

class X11HotKeyBackend : public HotKeyBackend, public QAbstractNativeEventFilter {
 public:
  explicit X11HotKeyBackend(xcb_connection_t* connection) : connection_(connection) {
    // Grabs are made per root window, so each screen of the display needs its own.
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_)); it.rem;
         xcb_screen_next(&it)) {
      roots_.push_back(it.data->root);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  ~X11HotKeyBackend() override {
    // Qt's connection ends with the application; the server drops the grabs with it.
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    app->removeNativeEventFilter(this);
    while (!grabs_.empty()) (void)Unregister(grabs_.back().id);
  }

  bool Register(int id, int modifiers, int virtualKey) override {
    const xcb_keysym_t keysym = KeysymFor(virtualKey);
    if (keysym == 0) return false;
    Grab grab{
        id, modifiers, virtualKey, XModifiers(modifiers), KeycodesOf(keysym), LockCombinations()};
    // Empty when the key is not on the keyboard or the mapping could not be read.
    if (grab.keycodes.empty()) return false;

    // The requests are all sent before the first answer is awaited, which saves a round trip for
    // each. One screen, one keycode and eight lock combinations make 8 requests.
    std::vector<xcb_void_cookie_t> cookies;
    for (xcb_window_t root : roots_) {
      for (xcb_keycode_t code : grab.keycodes) {
        for (uint16_t lock : grab.locks) {
          // The 0 is owner_events: the press is reported on the root window even when the reader
          // itself has the focus. The asynchronous modes keep keyboard and pointer events flowing
          // during the grab.
          cookies.push_back(xcb_grab_key_checked(connection_, 0, root, grab.xModifiers | lock, code,
                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
      }
    }
    bool ok = true;
    for (xcb_void_cookie_t cookie : cookies) {
      if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
        ok = false;  // BadAccess: another program holds the key
        std::free(error);
      }
    }
    // The server grants each combination separately, so some may be held although another failed.
    // They are released here, and the grab is not recorded.
    if (!ok) {
      Ungrab(grab);
      return false;
    }
    grabs_.push_back(std::move(grab));
    return true;
  }

  bool Unregister(int id) override {
    const auto it =
        std::find_if(grabs_.begin(), grabs_.end(), [id](const Grab& g) { return g.id == id; });
    if (it == grabs_.end()) return false;
    Ungrab(*it);
    grabs_.erase(it);
    return true;
  }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
    if (eventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks events made with SendEvent; it is masked off to leave the event code.
    const uint8_t type = event->response_type & 0x7F;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    // Press and release events share one layout, so this cast serves both.
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    // Drops the lock and pointer-button bits of the state: with Num Lock on, plain F11 still
    // compares equal to a grab with no modifiers.
    const uint16_t mods = key->state & kKeyModMask;
    for (Grab& grab : grabs_) {
      if (grab.xModifiers != mods || std::find(grab.keycodes.begin(), grab.keycodes.end(),
                                               key->detail) == grab.keycodes.end()) {
        continue;
      }
      // Re-arms the grab for its next press. Returning true keeps the event from Qt's own
      // handling.
      if (type == XCB_KEY_RELEASE) {
        grab.down = false;
        return true;
      }
      // A held key repeats its press; the hot key acts once per press.
      if (grab.down) return true;
      grab.down = true;
      // Sends the reader's modifier flags, not the X mask, since GlobalHotKeys compares them with
      // its table.
      Deliver({grab.id, PackHotKeyParam(grab.modifiers, grab.virtualKey)});
      return true;
    }
    return false;
  }

 private:
  // Keycodes and lock combinations are stored as they were at registration, so Ungrab releases the
  // same combinations that were grabbed even if the keyboard mapping has changed since.
  struct Grab {
    int id = 0;
    int modifiers = 0;
    int virtualKey = 0;
    uint16_t xModifiers = 0;
    std::vector<xcb_keycode_t> keycodes;
    std::vector<uint16_t> locks;  // the lock-modifier combinations grabbed with the key
    bool down = false;
  };

  // A keysym can sit on several keys, so every keycode that produces it in any column is returned,
  // each once.
  std::vector<xcb_keycode_t> KeycodesOf(xcb_keysym_t keysym) const {
    std::vector<xcb_keycode_t> codes;
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int first = setup->min_keycode;
    // X keycodes lie in 8..255, so the count is at most 248 and fits the request's uint8_t.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection_,
        xcb_get_keyboard_mapping(connection_, static_cast<xcb_keycode_t>(first),
                                 static_cast<uint8_t>(count)),
        nullptr);
    if (reply == nullptr) return codes;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    for (int i = 0; i < count; ++i) {
      for (int j = 0; j < perCode; ++j) {
        // The table is flat, with perCode entries per keycode. With first = 8 and perCode = 7,
        // index 23 is row 3, column 2: keycode 11.
        if (syms[i * perCode + j] == keysym) {
          codes.push_back(static_cast<xcb_keycode_t>(first + i));
          break;
        }
      }
    }
    // `syms` points into the reply, so this comes after the search.
    std::free(reply);
    return codes;
  }

  // The modifier bit that a lock key sets, 0 when it sets none.
  uint16_t ModifierOf(xcb_keysym_t keysym) const {
    const std::vector<xcb_keycode_t> codes = KeycodesOf(keysym);
    if (codes.empty()) return 0;
    xcb_get_modifier_mapping_reply_t* reply =
        xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr);
    if (reply == nullptr) return 0;
    const xcb_keycode_t* map = xcb_get_modifier_mapping_keycodes(reply);
    const int perMod = reply->keycodes_per_modifier;
    uint16_t mask = 0;
    // The rows are Shift, Lock, Control, then Mod1 to Mod5, and the row number is the bit number.
    // Num Lock found in row 4 gives 1 << 4 = 16, which is Mod2. The first row that holds the key
    // wins.
    for (int mod = 0; mod < 8 && mask == 0; ++mod) {
      for (int k = 0; k < perMod; ++k) {
        if (std::find(codes.begin(), codes.end(), map[mod * perMod + k]) != codes.end()) {
          mask = static_cast<uint16_t>(1U << mod);
          break;
        }
      }
    }
    std::free(reply);
    return mask;
  }

  // Every combination of Caps Lock, Num Lock and Scroll Lock, so that the key works whatever
  // lock is on.
  std::vector<uint16_t> LockCombinations() const {
    // Caps Lock has a fixed bit in X; the other two are looked up because their bits depend on the
    // keyboard setup.
    std::vector<uint16_t> locks{XCB_MOD_MASK_LOCK};
    if (const uint16_t num = ModifierOf(kXkNumLock); num != 0) locks.push_back(num);
    if (const uint16_t scroll = ModifierOf(kXkScrollLock); scroll != 0) locks.push_back(scroll);
    std::vector<uint16_t> combos{0};
    for (uint16_t lock : locks) {
      // `n` is taken before the loop appends, so each lock doubles the list once. With Caps Lock 2
      // and Num Lock 16, {0} grows to {0, 2} and then {0, 2, 16, 18}.
      const std::size_t n = combos.size();
      for (std::size_t i = 0; i < n; ++i) combos.push_back(combos[i] | lock);
    }
    return combos;
  }

  void Ungrab(const Grab& grab) const {
    for (xcb_window_t root : roots_) {
      for (xcb_keycode_t code : grab.keycodes) {
        for (uint16_t lock : grab.locks) {
          xcb_ungrab_key(connection_, code, root, grab.xModifiers | lock);
        }
      }
    }
    // The ungrab requests are not waited for; without the flush they could stay in the output
    // buffer and the keys remain held.
    xcb_flush(connection_);
  }

  // Owned by Qt, so it is not closed here.
  xcb_connection_t* connection_;
  std::vector<xcb_window_t> roots_;
  std::vector<Grab> grabs_;
};

}  // namespace

// Gives nullptr for an application without a GUI or on a platform other than X11; the caller then
// falls back to the backend that grabs nothing.
std::unique_ptr<HotKeyBackend> CreateX11HotKeyBackend() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (app == nullptr) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
  return std::make_unique<X11HotKeyBackend>(x11->connection());
}

}  // namespace mz::platform

#else

namespace mz::platform {
// Built without xcb, the function still exists, so the caller links and takes its fallback.
std::unique_ptr<HotKeyBackend> CreateX11HotKeyBackend() { return nullptr; }
}  // namespace mz::platform

#endif
