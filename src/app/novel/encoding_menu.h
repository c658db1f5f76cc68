#pragma once
// EncodingMenu: "文字编码" of the View menu, the encoding the open novel is read in: 自动 (the
// reader finds it) or one the user chooses. Choosing one shows the novel's first lines read in it
// (EncodingDialog); "确定" keeps the choice in the novel's settings file (NovelConfig
// "文字编码"; 自动 removes the key) and reads and paginates the novel again in it. Opening a novel
// reads it in its stored choice (NovelOpening).
//
// Owns: the seven entries of "文字编码" (one checked: the open novel's choice; all disabled while
// no novel is open).
// Given: the prompts port, the open novel (read: its path and settings file), the window the
// dialog shows over and the way to read the open novel again.

#include <QObject>
#include <array>
#include <functional>

#include "core/text/encoding.h"

class QAction;
class QActionGroup;
class QWidget;

namespace mz {

class UserPrompt;
struct LoadedNovel;

class EncodingMenu : public QObject {
  Q_OBJECT

 public:
  static constexpr std::size_t kChoices = std::size(kEncodingChoices);
  struct Actions {
    // In the order of kEncodingChoices: "自动", "GBK", "GB18030", "UTF-8", "Big5（含HKSCS）",
    // "UTF-16 LE", "UTF-16 BE".
    std::array<QAction*, kChoices> choices;
  };
  struct Given {
    UserPrompt& prompt;
    const LoadedNovel& novel;
    QWidget& window;
    std::function<void()> readAgain;  // reads the open novel again (in its stored choice)
  };

  EncodingMenu(Given given, QObject* parent);
  [[nodiscard]] const Actions& actions() const { return actions_; }

  // The check mark on the open novel's stored choice; the entries enabled while a novel is open.
  // Before the menu shows.
  void SyncMarks();
  // An entry chosen: the preview, then with "确定" the choice stored and the novel read again.
  void Choose(EncodingChoice choice);

 private:
  [[nodiscard]] bool novelOpen() const;

  Given given_;
  Actions actions_{};
  QActionGroup* group_ = nullptr;
};

// The status bar's note on a novel read with bytes that its encoding cannot read (a file of mixed
// encodings): "按 GBK 读取，12 字节无法识别", and its tool tip; "" for a clean file.
[[nodiscard]] QString UnreadableBytesNote(const NovelFile& file);
[[nodiscard]] QString UnreadableBytesTip(const NovelFile& file);

}  // namespace mz
