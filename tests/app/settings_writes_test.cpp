// Settings writes of the reader window on a full disk (the write-fault hook of core/files): every
// failed write is said with the file's path and the reason; the reading position once per novel,
// not at every page; the bookmark menu shows what the file holds.

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "app/display/reading_view.h"
#include "app/novel/first_open_dialog.h"
#include "app/reader/main_window.h"
#include "core/config/novel_config.h"
#include "core/files/file_io.h"
#include "core/text/encoding.h"
#include "gui_test_support.h"

namespace mz {
namespace {

using test::ClickButton;
using test::GbkBytes;
using test::MenuEntry;
using test::SmallNovel;
using test::WhenModal;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
Gbk GbkOf(const QString& text) { return Utf8ToGbk(text.toStdString()); }

// Every write fails as on a full disk while the object lives.
struct FullDisk {
  FullDisk() { SetWriteFaultForTesting(0); }
  ~FullDisk() { SetWriteFaultForTesting(std::nullopt); }
};

struct Reader : test::Reader {
  void Show(int index) const { test::ShowContentsItem(*window, index); }
  QAction* Entry(const char* menu, const char* name) const {
    auto* m = window->findChild<QMenu*>(U(menu));
    return m ? m->findChild<QAction*>(U(name)) : nullptr;
  }
  // The visible bookmark slots' captions, in order.
  [[nodiscard]] QStringList Slots() const {
    QStringList captions;
    for (int slot = 0; slot < 10; ++slot) {
      QAction* item = slot == 0 ? Entry("书签(&M)", "还没有书签")
                                : Entry("书签(&M)", QStringLiteral("mark%1").arg(slot).toUtf8());
      if (item != nullptr && item->isVisible()) captions << item->text();
    }
    return captions;
  }
  // The prompts shown since the last call, one line each: "flags title: text".
  QStringList Said() { return test::TakePromptLines(prompt); }
};

QString Full(const QString& path) {
  return U("16 错误: 设置写入失败：") + path + U("\r\n磁盘空间不足");
}

}  // namespace

class SettingsWritesTest : public QObject {
  Q_OBJECT

 private slots:
  void AFullDiskIsSaidAndTheMenusShowTheFiles();
};

void SettingsWritesTest::AFullDiskIsSaidAndTheMenusShowTheFiles() {
  test::TempHome home;
  for (const char* name : {"novels/甲.txt", "novels/乙.txt", "novels/丙.txt"})
    home.WriteFile(U(name), SmallNovel());
  home.WriteFile(U("novels/乙.mzcfg"), GbkBytes(U("[设定]\r\n分页方式=直接分页\r\n")));
  const QString first = home.path() + U("/novels/甲.txt");
  const QString firstConfig = home.path() + U("/novels/甲.mzcfg");
  const QString config = home.path() + U("/Config.ini");
  Reader reader;
  MainWindow& window = *reader.window;
  WhenModal<FirstOpenDialog>([](FirstOpenDialog* dialog) { ClickButton(dialog, "按钮2"); });
  QVERIFY(window.Start({first}));
  reader.Show(1);
  window.findChild<QAction*>(U("添加(&N)"))->trigger();
  const QStringList kept = reader.Slots();
  QCOMPARE(kept.size(), 1);
  QCOMPARE(reader.Said(), QStringList());

  FullDisk full;
  // The reading position: said at the first page, not at the next ones.
  reader.Show(2);
  QCOMPARE(reader.Said(), QStringList{Full(firstConfig)});
  reader.Show(3);
  QCOMPARE(reader.Said(), QStringList());
  QCOMPARE(NovelConfig(firstConfig.toStdString()).ReadingPosition(), Gbk("1"));

  // Bookmarks: each failed add is said, and the menu shows what the file holds.
  for (int attempt = 0; attempt < 2; ++attempt) {
    window.findChild<QAction*>(U("添加(&N)"))->trigger();
    QCOMPARE(reader.Said(), QStringList{Full(firstConfig)});
    QCOMPARE(reader.Slots(), kept);
  }

  // The recent files, written with every open: said once.
  window.OpenNovel(GbkOf(home.path() + U("/novels/乙.txt")));
  QCOMPARE(reader.Said(), QStringList{Full(config)});
  window.OpenNovel(GbkOf(first));
  QCOMPARE(reader.Said(), QStringList());

  // The first-open choice: the dialog says it and stays for another try (then cancelled).
  WhenModal<FirstOpenDialog>([](FirstOpenDialog* dialog) {
    ClickButton(dialog, "按钮2");
    if (dialog->isVisible()) dialog->reject();
  });
  window.OpenNovel(GbkOf(home.path() + U("/novels/丙.txt")));
  const QStringList firstOpen = reader.Said();
  QVERIFY2(!firstOpen.isEmpty() && firstOpen[0].startsWith(U("16 错误: 小说配置文件写入失败：") +
                                                           home.path() + U("/novels/丙.mzcfg")),
           qPrintable(firstOpen.join('\n')));
  QVERIFY(!QFile::exists(home.path() + U("/novels/丙.mzcfg")));

  // The style and the view layout (the style files, the program configuration said already).
  window.RunToolbarCommand(3);  // "加粗"
  QCOMPARE(reader.Said(), QStringList{Full(home.path() + U("/模板/css.css"))});
  window.RunToolbarCommand(3);
  QCOMPARE(reader.Said(), QStringList());

  // What the user asks for is said every time: the conversion and a filter entry.
  MenuEntry(window, {"查看(&V)", "简繁...", "始终简体"})->trigger();
  QCOMPARE(reader.Said(), QStringList{Full(config)});
  test::SelectElement(reader.view(), QStringLiteral("BookName"));
  reader.prompt.textAnswers = {U("广告")};
  MenuEntry(window, {"右键菜单", "加入到“过滤器”"})->trigger();
  QStringList said = reader.Said();
  QCOMPARE(said.size(), 2);  // the entry asked for, then the failure
  QCOMPARE(said[1], Full(home.path() + U("/过滤.dll")));
  QVERIFY(!QFile::exists(home.path() + U("/过滤.dll")));

  // Night mode and reflow: said every time, and their check marks stay what the files hold.
  for (const char* entry : {"夜间模式", "段落重排"}) {
    QAction* action = MenuEntry(window, {"查看(&V)", entry});
    action->trigger();
    QCOMPARE(reader.Said(),
             QStringList{Full(action->text() == U("夜间模式") ? config : firstConfig)});
    QVERIFY(!action->isChecked());
  }

  // With room again, the reading position is stored, and a new failure is said again.
  SetWriteFaultForTesting(std::nullopt);
  reader.Show(2);
  QCOMPARE(NovelConfig(firstConfig.toStdString()).ReadingPosition(), Gbk("2"));
  SetWriteFaultForTesting(0);
  reader.Show(3);
  QCOMPARE(reader.Said(), QStringList{Full(firstConfig)});
}

}  // namespace mz

MZ_GUI_TEST_MAIN(mz::SettingsWritesTest)
#include "settings_writes_test.moc"
