// The main window's side of the settings window and the colour picker: every menu entry and
// button that opens the settings window goes to its page, the pagination trouble question shows it
// without waiting and its OK paginates the novel again, and the colour menus go through the picker
// into the style sheet.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/reader/main_window.h"
#include "app/settings/mini_color_picker.h"
#include "app/settings/settings_window.h"
#include "core/config/ini.h"
#include "core/config/novel_config.h"
#include "core/pagination/size_split.h"
#include "core/text/encoding.h"
#include "dialog_test_support.h"
#include "gui_test_support.h"
#include "platform/global_hotkey.h"

namespace mz {
namespace {

using test::WhenModal;

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A reader window with recorded prompts and a fake hot-key backend.
struct Reader {
  RecordingUserPrompt prompt;
  platform::FakeHotKeyBackend keys;
  std::unique_ptr<MainWindow> window;

  Reader() {
    MainWindowOptions options;
    options.prompt = &prompt;
    options.endProgram = [](int) {};
    options.hotKeyBackend = &keys;
    window = std::make_unique<MainWindow>(std::move(options));
  }
};

// The menu entry with this caption (every entry here is the only one with its caption).
QAction* MenuEntry(MainWindow& window, const char* caption) {
  return window.findChild<QAction*>(U(caption));
}

std::string HomeFile(const test::TempHome& home, const char* name) {
  return (home.path() + QLatin1Char('/') + U(name)).toStdString();
}

}  // namespace

class SettingsOpenersTest : public QObject {
  Q_OBJECT

 private slots:
  void everyOpenerGoesToItsPage() {
    test::TempHome home;
    Reader reader;
    QVERIFY(reader.window->Start({}));
    MainWindow& window = *reader.window;
    // The View, bookmark and help menus, then the tool bar's pop-up "程序设置".
    const struct {
      const char* caption;
      int page;
    } openers[] = {
        {"显示选项(&O)", 0}, {"设置过滤器", 3},     {"管理书签", 2},
        {"关于本程序", 5},   {"显示设置", 0},       {"分页设置", 1},
        {"书签管理", 2},     {"过滤器项目管理", 3}, {"语音库设置", 4},
    };
    for (const auto& opener : openers) {
      QAction* entry = MenuEntry(window, opener.caption);
      QVERIFY(entry != nullptr);
      entry->setEnabled(true);  // "书签管理" waits for a novel
      QCOMPARE(test::SettingsPageOpenedBy([entry] { entry->trigger(); }), opener.page);
      QCOMPARE(window.state().novel.settingsTab, opener.page);
    }
    QCOMPARE(test::SettingsPageOpenedBy([&window] { window.RunToolbarCommand(7); }),
             1);  // "分页配置"
    // The debug menu's "配置窗口" opens on the page last set.
    window.state().novel.settingsTab = 4;
    QCOMPARE(test::SettingsPageOpenedBy([&window] { MenuEntry(window, "配置窗口")->trigger(); }),
             4);
  }

  void paginationTroubleShowsTheWindowAndItsOkPaginatesAgain() {
    test::TempHome home;
    // Prose without any heading, so that no headings can be offered instead.
    const QString novel = home.path() + QStringLiteral("/novels/散文.txt");
    QDir().mkpath(QFileInfo(novel).path());
    Gbk text;
    for (int i = 0; i < 2000; ++i) text += Utf8ToGbk("　　春天来了，花开了，燕子飞回来了。\r\n");
    QFile file(novel);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
    file.close();
    const NovelConfig config((home.path() + QStringLiteral("/novels/散文.mzcfg")).toStdString());
    QVERIFY(config.SetPaginationMode(Utf8ToGbk("直接分页")).ok);
    Reader reader;
    // Yes to "分页失败…": the settings window is shown, and the opening does not wait for it.
    QVERIFY(reader.window->Start({novel}));
    QCOMPARE(reader.prompt.shown.size(), std::size_t{1});
    QCOMPARE(reader.prompt.shown[0].text,
             U("分页失败，可能是分页表达式错误或者本小说不含分页标识！\r\n是否重新设定分页类型？"));
    auto* settings = reader.window->findChild<SettingsWindow*>();
    QVERIFY(settings != nullptr);
    QVERIFY(settings->isVisible());
    QVERIFY(settings->isModal());
    QCOMPARE(settings->currentPage(), 1);
    QCOMPARE(reader.window->state().contents.Count(), 1);  // only "正文"

    // By size, OK: both settings files get the mode and the novel is paginated again.
    settings->findChild<QRadioButton*>(U("单选框_分页_按字数"))->click();
    auto* size = settings->findChild<QLineEdit*>(U("编辑框_分页_字数"));
    size->setText(QStringLiteral("20000"));
    settings->findChild<QPushButton*>(U("按钮2"))->click();
    QCOMPARE(config.PaginationMode(), Utf8ToGbk("按字数分"));
    QCOMPARE(IniRead(HomeFile(home, "Config.ini"), Utf8ToGbk("程序"), Utf8ToGbk("分页方式")),
             Utf8ToGbk("按字数分"));
    QCOMPARE(reader.window->state().paginationMode, Utf8ToGbk("按字数分"));
    // "正文" and one item per page of 20,000 bytes.
    QCOMPARE(reader.window->state().contents.Count(),
             1 + static_cast<int>(SplitBySize(text, 20000).size()));
    QCOMPARE(reader.prompt.shown.size(), std::size_t{1});
  }

  void colourMenusGoThroughThePickerIntoTheStyleSheet() {
    test::TempHome home;
    Reader reader;
    QVERIFY(reader.window->Start({}));
    MainWindow& window = *reader.window;
    QString thirdSquare;
    WhenModal<MiniColorPicker>([&thirdSquare](MiniColorPicker* picker) {
      thirdSquare = picker->findChild<QWidget*>(U("颜色直选3"))->styleSheet();
      QTest::mouseClick(picker->findChild<QWidget*>(U("颜色直选1")), Qt::LeftButton);
      QTest::mouseClick(picker->findChild<QWidget*>(U("确定按钮")), Qt::LeftButton);
    });
    MenuEntry(window, "背景颜色")->trigger();
    QVERIFY(thirdSquare.contains(U("#e1eefd")));
    QCOMPARE(window.state().style.backColor, 255);
    QFile css(home.path() + U("/模板/css.css"));
    QVERIFY(css.open(QIODevice::ReadOnly));
    QVERIFY(css.readAll().contains("background-color: #FF0000;"));
    QCOMPARE(IniRead(HomeFile(home, "Config.ini"), Utf8ToGbk("显示区"), Utf8ToGbk("背景颜色")),
             Gbk("255"));

    // The tool bar's "字体颜色", cancelled: the colour stays.
    WhenModal<MiniColorPicker>([](MiniColorPicker* picker) {
      QTest::mouseClick(picker->findChild<QWidget*>(U("颜色直选2")), Qt::LeftButton);
      QTest::keyClick(picker, Qt::Key_Escape);
    });
    window.RunToolbarCommand(4);
    QCOMPARE(window.state().style.fontColor, 0);
  }

  void displayPageOkRestylesThePage() {
    test::TempHome home;
    Reader reader;
    QVERIFY(reader.window->Start({}));
    WhenModal<SettingsWindow>([](SettingsWindow* settings) {
      settings->findChild<QLineEdit*>(U("编辑框_常规_行间距"))->setText(QStringLiteral("2.25"));
      settings->findChild<QPushButton*>(U("按钮2"))->click();
    });
    MenuEntry(*reader.window, "显示选项(&O)")->trigger();
    QFile css(home.path() + U("/模板/css.css"));
    QVERIFY(css.open(QIODevice::ReadOnly));
    QVERIFY(css.readAll().contains("line-height: 2.25;"));
    QCOMPARE(IniRead(HomeFile(home, "Config.ini"), Utf8ToGbk("程序"), Utf8ToGbk("显示模板")),
             Utf8ToGbk("默认"));
  }
};

}  // namespace mz

MZ_GUI_TEST_MAIN(mz::SettingsOpenersTest)
#include "settings_openers_test.moc"
