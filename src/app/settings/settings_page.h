#pragma once
// One page of the settings window: it builds its controls into the page's group box, loads its
// values whenever the page becomes the current one, and applies them when OK is pressed while it
// is current. The window (settings_window.h) holds the tabs and the OK/Cancel rule.

#include <QObject>
#include <string>

class QGroupBox;
class QLabel;
class QWidget;

namespace mz {

class SettingsHost;
struct FileResult;

// Every page has the same group box; the height has room for two lines more than the window's
// design size, which the pagination page needs for what its boxes find.
namespace settings_layout {
inline constexpr int kPreviewHeight = 30;
inline constexpr int kGroupWidth = 344;
inline constexpr int kGroupHeight = 192 + kPreviewHeight;

// A label with the UTF-8 `text` at the given place in `parent`.
QLabel* Label(QWidget* parent, const char* text, int x, int y, int w, int h);
}  // namespace settings_layout

class SettingsPage : public QObject {
 public:
  // `host` must outlive the page; `window` is the settings window, the parent of the dialogs and
  // messages the page shows.
  SettingsPage(SettingsHost& host, QWidget* window);

  // The page's controls inside `group`, with their wiring. Called once, before any Load.
  virtual void Build(QGroupBox* group) = 0;
  // The page became the current one: its controls show the stored values, unapplied edits go.
  virtual void Load() {}
  // OK while the page is current. False when the page could not be stored (it said why): the
  // window then stays open with the entries.
  [[nodiscard]] virtual bool Apply() { return true; }
  // After an OK whose Apply succeeded, once the window is closed.
  virtual void Accepted() {}
  // The window is closing, by OK or Cancel.
  virtual void Closing() {}

 protected:
  // "设置写入失败：" with the path and the reason of `written` in the reader's words
  // (FailureReason), as an error message.
  void ReportWriteFailure(const std::string& path, const FileResult& written);

  SettingsHost& host_;
  QWidget* window_;
};

}  // namespace mz
