// SettingsWindow: its pages and controls, the page loaded whenever it becomes current, OK applying
// the current page only, Cancel writing nothing, the wiring of the display and pagination pages to
// their rules, the filter page, the links and the keys.

#include "app/settings/settings_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QtTest>
#include <map>
#include <memory>

#include "app/pagination/digit_class_dialog.h"
#include "app/pagination/heading_preview.h"
#include "app/settings/color_button.h"
#include "app/settings/mini_color_picker.h"
#include "app/shell/site.h"
#include "core/config/ini.h"
#include "core/config/novel_config.h"
#include "core/files/file_io.h"
#include "core/pagination/expression.h"
#include "dialog_test_support.h"
#include "platform/speech/speech_engine.h"
#include "settings_test_support.h"

namespace mz {

using namespace mz::literals;
using test::Child;
using test::ListedNovel;
using test::SectionedNovel;
using test::WhenModal;

namespace {

// Decodes a literal as UTF-8, so the Chinese captions and object names compare as QString whatever
// the locale is.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Every file below `folder` with its bytes.
std::map<QString, QByteArray> Snapshot(const QString& folder) {
  // Maps each path, as the iterator gives it below the folder, to the file's contents. Two
  // snapshots compare equal when the same files hold the same bytes, which is how the tests show
  // that a button wrote nothing. An empty folder leaves no entry, and a file that cannot be opened
  // is left out.
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) files[path] = file.readAll();
  }
  return files;
}

}  // namespace

// Drives a real SettingsWindow against a RecordingSettingsHost. A test puts the wanted page into
// settingsTab and the rest into the state or the ini files, builds the window, works its controls
// by object name, and then reads the host's records, the state and the files. The setup comes
// before the window because the constructor already loads the first page. Q_OBJECT in a source
// file is why the generated .moc is included at the end.
class SettingsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test function and again before each data row, so no row sees the files, state
  // or recorded calls of an earlier one. The home comes first because the host takes its path for
  // Config.ini.
  void init() {
    home_ = std::make_unique<test::DialogTestHome>();
    host_ = std::make_unique<test::RecordingSettingsHost>(home_->path().toStdString());
  }
  void cleanup() {
    // A check that fails returns from the test at once, possibly between setting a write fault and
    // clearing it. Clearing it here keeps such a failure from spreading into the tests that
    // follow.
    SetWriteFaultForTesting(std::nullopt);
    // The host goes before the home folder that its paths point into.
    host_.reset();
    home_.reset();
  }

  // Pins the layout in numbers: a window of 375 by 370, six tabs in a fixed order and a group box
  // of 344 by 284 on each. The two arrays are indexed by tab, so a new or moved page needs both
  // changed together.
  void windowPagesAndButtons() {
    SettingsWindow window(*host_);
    QCOMPARE(window.windowTitle(), U("墨舟软件"));
    QVERIFY(window.isModal());
    // The design size and the rows under the pagination boxes.
    QCOMPARE(window.size(), QSize(381 - 6, 392 - 22));
    auto* tabs = Child<QTabWidget>(&window, "选择夹1");
    QCOMPARE(tabs->count(), 6);
    const char* captions[] = {"常规", "分页", "书签", "过滤器", "语音库", "说明"};
    const char* groups[] = {"分组框2", "分组框1", "分组框3", "分组框6", "分组框7", "分组框5"};
    for (int i = 0; i < 6; ++i) {
      QCOMPARE(tabs->tabText(i), U(captions[i]));
      auto* group = Child<QGroupBox>(tabs->widget(i), groups[i]);
      QVERIFY(group != nullptr);
      QCOMPARE(group->size(), QSize(344, 284));
      // Every control of a page lies inside its group box.
      for (QWidget* control : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(group->rect().contains(control->geometry()), qPrintable(control->objectName()));
    }
    QCOMPARE(Child<QLabel>(&window, "标签17")->text(), U("Version:4203"));
    QCOMPARE(Child<QPushButton>(&window, "按钮1")->text(), U("取消(&C)"));
    QCOMPARE(Child<QPushButton>(&window, "按钮2")->text(), U("确认(&A)"));
  }

  // One row for each tab index, 0 to 5, with the index as the row's name.
  void opensOnTheRequestedPage_data() {
    QTest::addColumn<int>("tab");
    for (int tab = 0; tab < 6; ++tab) QTest::newRow(qPrintable(QString::number(tab))) << tab;
  }
  void opensOnTheRequestedPage() {
    QFETCH(int, tab);
    // The window takes its first page from the state during construction, so the index has to be
    // set before the window exists.
    host_->state().novel.settingsTab = tab;
    SettingsWindow window(*host_);
    QCOMPARE(window.currentPage(), tab);
    QCOMPARE(Child<QTabWidget>(&window, "选择夹1")->currentIndex(), tab);
  }

  void controlsHaveTheirCaptionsAndDesignTexts_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // The control's object name doubles as the row's name, so a failure names the control
    // directly.
    const auto row = [](int tab, const char* name, const char* text) {
      QTest::newRow(name) << tab << U(name) << U(text);
    };
    row(0, "字体预览标签", "WenQuanYi Micro Hei");
    row(0, "编辑框_常规_行间距", "1.5");
    row(0, "组合框_常规_背景重复", "0.不重复");
    row(0, "选择框_常规_背景固定", "固定显示");
    row(0, "按钮_常规_浏览背图", "...");
    row(0, "组合框_常规_模板", "默认");
    row(0, "按钮_常规_查询", "查询资料");
    row(0, "编辑框_常规_滚屏速度", "150");
    row(1, "单选框_分页_按字数", "按字数");
    row(1, "编辑框_分页_字数", "10000");
    row(1, "单选框_分页_表达式", "表达式");
    row(1, "选择框_分页_高级模式", "我要直接使用表达式(高手模式)");
    row(1, "超级链接框6", "表达式使用说明");
    row(1, "组合框_分页_页表达式", "第X章[ |　]*");
    row(1, "超级链接框_分页_X页", "X定义");
    row(1, "选择框1", "换行符结尾(\\n)");
    row(1, "选择框_分页_支持分卷", "启用“支持分卷”");
    row(1, "组合框_分页_卷表达式", "第X卷[ |　]*");
    row(1, "超级链接框_分页_X卷", "X定义");
    row(1, "选择框3", "换行符结尾(\\n)");
    row(1, "标签3",
        "说明：分卷表达示用于小说中含有以下内容的文章\r\n      第X章 第X节 TITLE\r\n"
        "      作用是用来实现章节分离显示");
    row(1, "超级链接框1", "操作说明");
    // The check knows no text for a list widget, so the rows for lists expect an empty string and
    // prove only that the list exists under that name.
    row(2, "列表框_书签_查看", "");
    row(2, "编辑框_书签_卷名", "");
    row(2, "编辑框_书签_节名", "");
    row(2, "按钮_书签_删除书签", "删除选中书签");
    row(2, "按钮_书签_清空", "清空书签");
    row(3, "标签_过滤器_显示", "条目：0");
    row(3, "编辑框_过滤器", "");
    row(4, "列表框_语音库", "");
    row(4, "按钮_语音库_阅读测试", "阅读测试");
    row(4, "超级链接框_语音库", "点击这里下载 Chinese (Mandarin, latin as Pinyin)");
    row(5, "超级链接框_说明_官网", "访问官网");
    row(5, "超级链接框_说明_邮件", "发送邮件");
  }
  void controlsHaveTheirCaptionsAndDesignTexts() {
    QFETCH(int, tab);
    QFETCH(QString, name);
    QFETCH(QString, text);
    // Each row opens on the control's own page, because a page fills its controls when it becomes
    // current.
    host_->state().novel.settingsTab = tab;
    SettingsWindow window(*host_);
    auto* widget = window.findChild<QWidget*>(name);
    QVERIFY2(widget != nullptr, qPrintable(name));
    // The widget's class decides where its text comes from. The classes tried here exclude each
    // other, so at most one cast succeeds; for another kind of widget the text stays empty.
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(widget)) shown = label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) shown = edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) shown = button->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) shown = combo->currentText();
    if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) shown = box->toPlainText();
    QCOMPARE(shown, text);
    // The two "换行符结尾(\n)" boxes are shown checked and cannot be used.
    if (name == U("选择框1") || name == U("选择框3")) {
      QVERIFY(qobject_cast<QCheckBox*>(widget)->isChecked());
      QVERIFY(!widget->isEnabled());
    }
  }

  void aboutPageHasThePictureTheTextAndTheLinks() {
    host_->state().novel.settingsTab = 5;
    SettingsWindow window(*host_);
    auto* picture = Child<QLabel>(&window, "图片框1");
    QCOMPARE(picture->size(), QSize(48, 48));
    // The device-independent size is compared, so a picture with more pixels for a high-density
    // screen still counts as 48 by 48.
    QCOMPARE(picture->pixmap().deviceIndependentSize().toSize(), QSize(48, 48));
    auto* text = Child<QPlainTextEdit>(&window, "编辑框4");
    QVERIFY(text->isReadOnly());
    QVERIFY(text->toPlainText().startsWith(U("墨舟TXT小说阅读器")));
    // Set after the window was built and before the clicks, so the test also shows that the
    // addresses are looked up when a link is clicked. Both variables are removed before the first
    // check, since a failing check returns and would leave them set for later tests.
    qputenv("MZREADER_SITE", "http://site.test");
    qputenv("MZREADER_MAIL", "someone@site.test");
    QTest::mouseClick(Child<QLabel>(&window, "超级链接框_说明_官网"), Qt::LeftButton);
    QTest::mouseClick(Child<QLabel>(&window, "超级链接框_说明_邮件"), Qt::LeftButton);
    qunsetenv("MZREADER_SITE");
    qunsetenv("MZREADER_MAIL");
    QCOMPARE(host_->addresses.size(), std::size_t{2});
    QCOMPARE(host_->addresses[0], QUrl(QStringLiteral("http://site.test")));
    // The mail link goes through the same OpenAddress call as the site, with the address turned
    // into a mailto URL.
    QCOMPARE(host_->addresses[1], QUrl(QStringLiteral("mailto:someone@site.test")));
    // OK on this page writes nothing.
    const auto before = Snapshot(home_->path());
    Child<QPushButton>(&window, "按钮2")->click();
    QCOMPARE(Snapshot(home_->path()), before);
    QVERIFY(host_->calls.isEmpty());
  }

  // Each page is loaded again when it becomes current: edits made before are gone.
  void aPageIsLoadedWheneverItBecomesCurrent() {
    // The file holds GBK text with CRLF line ends. The box shows it with plain newlines, and its
    // two lines give the count of 2.
    QVERIFY(WriteFileAtomic(home_->File(U("过滤.dll")), "广告\r\n本站"_gbk));
    host_->state().novel.settingsTab = 3;
    SettingsWindow window(*host_);
    auto* filter = Child<QPlainTextEdit>(&window, "编辑框_过滤器");
    QCOMPARE(filter->toPlainText(), U("广告\n本站"));
    QCOMPARE(Child<QLabel>(&window, "标签_过滤器_显示")->text(), U("条目：2"));
    // This edit is not confirmed. Leaving for page 0 and coming back reads the file again, so the
    // two stored lines reappear and the edit is lost.
    filter->setPlainText(U("别的"));
    QCOMPARE(Child<QLabel>(&window, "标签_过滤器_显示")->text(), U("条目：1"));
    auto* tabs = Child<QTabWidget>(&window, "选择夹1");
    tabs->setCurrentIndex(0);
    // Changed behind the window while page 0 is current, so its box is out of date at this point.
    // It shows the new value, written as 2 and not 2.0, only after the page has been left and
    // entered again.
    host_->state().style.lineSpacing = 2.0F;
    tabs->setCurrentIndex(3);
    QCOMPARE(filter->toPlainText(), U("广告\n本站"));
    tabs->setCurrentIndex(0);
    QCOMPARE(Child<QLineEdit>(&window, "编辑框_常规_行间距")->text(), U("2"));
    // The count follows the text box itself, even while another page is current, and an empty box
    // counts as 0 entries and not as one empty line.
    filter->clear();
    QCOMPARE(Child<QLabel>(&window, "标签_过滤器_显示")->text(), U("条目：0"));
  }

  // OK on a page writes what that page stands for and nothing of the other pages.
  void okAppliesTheCurrentPageOnly_data() {
    // Each row gives the files whose bytes change and the calls the host receives when OK is
    // pressed on that tab. An empty list is a claim too: nothing may change, or nothing may be
    // called.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("changed");  // files below the home folder, relative
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("0 display") << 0 << QStringList{U("novels/山海.mzcfg")}
                               << QStringList{U("BuildStyleSheet")};
    // The pagination page writes the program's settings and the novel's own, then has the novel
    // opened again so that the new division takes effect.
    QTest::newRow("1 pagination") << 1 << QStringList{U("Config.ini"), U("novels/山海.mzcfg")}
                                  << QStringList{U("OpenNovel novels/山海.txt")};
    QTest::newRow("2 bookmarks") << 2 << QStringList{} << QStringList{};
    QTest::newRow("3 filter") << 3 << QStringList{U("过滤.dll")} << QStringList{};
    QTest::newRow("4 voices") << 4 << QStringList{} << QStringList{};
    QTest::newRow("5 about") << 5 << QStringList{} << QStringList{};
  }
  void okAppliesTheCurrentPageOnly() {
    QFETCH(int, tab);
    QFETCH(QStringList, changed);
    QFETCH(QStringList, calls);
    OpenNovelInHost();
    QVERIFY(WriteFileAtomic(home_->File(U("过滤.dll")), "广告"_gbk));
    // Taken after the setup has written its files and before the window exists, so any difference
    // found later comes from the window.
    const auto before = Snapshot(home_->path());
    host_->state().novel.settingsTab = tab;
    SettingsWindow window(*host_);
    // Edits on every page; only the current one counts.
    EditEveryPage(window, tab);
    Child<QPushButton>(&window, "按钮2")->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QStringList differing;
    const auto after = Snapshot(home_->path());
    // Walks the later snapshot and reports files that are new as well as files whose bytes differ.
    // A Config.ini created by OK therefore counts as changed.
    for (const auto& [path, bytes] : after) {
      const auto old = before.find(path);
      if (old == before.end() || old->second != bytes)
        differing << QDir(home_->path()).relativeFilePath(path);
    }
    // Both lists are sorted because the map orders by full path while a row lists its files as it
    // likes; only the set of files matters.
    differing.sort();
    changed.sort();
    QCOMPARE(differing, changed);
    QCOMPARE(host_->calls, calls);
  }

  void cancelWritesNothing_data() {
    QTest::addColumn<int>("tab");
    for (int tab = 0; tab < 6; ++tab) QTest::newRow(qPrintable(QString::number(tab))) << tab;
  }
  void cancelWritesNothing() {
    QFETCH(int, tab);
    OpenNovelInHost();
    QVERIFY(WriteFileAtomic(home_->File(U("过滤.dll")), "广告"_gbk));
    const auto before = Snapshot(home_->path());
    // A copy, not a reference: the comparison at the end needs the values from before the edits.
    const DisplayStyle style = host_->state().style;
    host_->state().novel.settingsTab = tab;
    SettingsWindow window(*host_);
    EditEveryPage(window, tab);
    // The edited page is still current when Cancel is pressed, so its edits are live and must be
    // dropped, in the files as well as in the state.
    Child<QPushButton>(&window, "按钮1")->click();
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QCOMPARE(Snapshot(home_->path()), before);
    QVERIFY(host_->calls.isEmpty());
    QVERIFY(host_->state().style == style);
    QCOMPARE(host_->state().novel.novelName, "山海"_gbk);
  }

  void displayPageShowsAndStoresTheStyle() {
    // A reference into the host's state, so the checks after OK see what the window stored there.
    DisplayStyle& style = host_->state().style;
    style.fontWeight = 3;  // lighter: not bold in the preview, and kept by OK
    style.fontColor = 255;
    style.backColor = 16641761;
    style.backRepeat = 3;
    style.backFixed = false;
    style.backImage = "/pictures/纸.jpg"_gbk;
    // The scroll interval comes from the program's config and not from the style: the 80 written
    // here is what the box shows, and OK then puts it into the style's scrollSpeed.
    QVERIFY(host_->config().Write(Utf8ToGbk("显示区"), Utf8ToGbk("滚动速度"), "80"));
    host_->state().novel.novelName = "山海"_gbk;
    SettingsWindow window(*host_);
    auto* preview = Child<QLabel>(&window, "字体预览标签");
    QVERIFY(!preview->font().bold());
    // Colours are stored with red in the lowest byte. 255 is pure red, so it becomes #ff0000, and
    // 16641761 is 0xFDEEE1, so it becomes #e1eefd. The text "color: #…" is also the end of
    // "background-color: #…", so the two colours must differ for this check to prove the font
    // colour.
    QVERIFY(preview->styleSheet().contains(U("color: #ff0000")));
    QVERIFY(preview->styleSheet().contains(U("background-color: #e1eefd")));
    QCOMPARE(Child<ColorButton>(&window, "颜色选择器_常规_背景色")->color(), 16641761);
    QCOMPARE(Child<ColorButton>(&window, "颜色选择器_常规_文本颜色")->color(), 255);
    QCOMPARE(Child<QComboBox>(&window, "组合框_常规_背景重复")->currentIndex(), 3);
    QVERIFY(!Child<QCheckBox>(&window, "选择框_常规_背景固定")->isChecked());
    QCOMPARE(Child<QLineEdit>(&window, "编辑框_常规_背景图片")->text(), U("/pictures/纸.jpg"));
    QCOMPARE(Child<QLineEdit>(&window, "编辑框_常规_滚屏速度")->text(), U("80"));
    QCOMPARE(Child<QLineEdit>(&window, "编辑框_常规_小说名称")->text(), U("山海"));

    Child<QLineEdit>(&window, "编辑框_常规_行间距")->setText(U("2.5"));
    Child<QLineEdit>(&window, "编辑框_常规_小说名称")->setText(U("山海经"));
    // The box started unchecked, so one click turns it on. OK has to store the changed values and
    // keep the untouched ones, such as a font weight of 3, which the preview can only show as not
    // bold.
    Child<QCheckBox>(&window, "选择框_常规_背景固定")->click();
    Child<QPushButton>(&window, "按钮2")->click();
    QCOMPARE(style.fontWeight, 3);
    QCOMPARE(style.lineSpacing, 2.5F);
    QCOMPARE(style.scrollSpeed, 80);
    QCOMPARE(style.backRepeat, 3);
    QVERIFY(style.backFixed);
    QCOMPARE(host_->state().novel.novelName, "山海经"_gbk);
  }

  // A line spacing or scroll interval that is no number above 0 is refused with a message naming
  // the box; the window stays open with nothing applied, and the box has the focus.
  void displayOkRefusesABoxWithoutAPositiveNumber_data() {
    // Each row spoils one of the two boxes and leaves the other valid, so the message and the
    // focus must belong to the spoiled one.
    QTest::addColumn<QString>("spacing");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");
    QTest::newRow("spacing typo") << U("abc") << U("150") << U("编辑框_常规_行间距")
                                  << U("“行间距”必须是大于0的数字，例如 1.5！");
    QTest::newRow("empty speed") << U("1.5") << U("") << U("编辑框_常规_滚屏速度")
                                 << U("“自动滚屏时间间隔”必须是大于0的整数（毫秒），例如 150！");
  }
  void displayOkRefusesABoxWithoutAPositiveNumber() {
    QFETCH(QString, spacing);
    QFETCH(QString, speed);
    QFETCH(QString, box);
    QFETCH(QString, message);
    OpenNovelInHost();
    const auto before = Snapshot(home_->path());
    const DisplayStyle style = host_->state().style;
    SettingsWindow window(*host_);
    // The window has to be shown first, or the later check that it is still visible after OK could
    // not succeed.
    window.show();
    // A valid edit beside the wrong box. The novel's name must stay as it was, which shows that
    // both numbers are checked before anything is applied.
    Child<QLineEdit>(&window, "编辑框_常规_小说名称")->setText(U("别名"));
    Child<QLineEdit>(&window, "编辑框_常规_行间距")->setText(spacing);
    Child<QLineEdit>(&window, "编辑框_常规_滚屏速度")->setText(speed);
    Child<QPushButton>(&window, "按钮2")->click();
    QVERIFY(window.isVisible());
    QCOMPARE(host_->prompt_.shown.size(), std::size_t{1});
    QCOMPARE(host_->prompt_.shown[0].text, message);
    QCOMPARE(host_->prompt_.shown[0].title, U("错误"));
    QCOMPARE(host_->prompt_.shown[0].flags, 16);
    auto* wrong = Child<QLineEdit>(&window, qPrintable(box));
    QCOMPARE(window.focusWidget(), wrong);
    // The whole text is selected, so typing replaces the wrong value. In the row with an empty box
    // both sides are empty.
    QCOMPARE(wrong->selectedText(), wrong->text());
    QVERIFY(host_->calls.isEmpty());
    QVERIFY(host_->state().style == style);
    QCOMPARE(host_->state().novel.novelName, "山海"_gbk);
    QCOMPARE(Snapshot(home_->path()), before);

    // 2 is valid as a line spacing and as a whole number of milliseconds, so the same correction
    // serves both rows. The single BuildStyleSheet afterwards shows that the refused OK had called
    // nothing.
    wrong->setText(U("2"));
    Child<QPushButton>(&window, "按钮2")->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(host_->calls, (QStringList{U("BuildStyleSheet")}));
  }

  void theColorPickersOpenThePickerAndColourThePreview() {
    SettingsWindow window(*host_);
    std::vector<std::pair<int, bool>> asked;
    // Replaces the picker by a function that records what it was asked and answers at once, so no
    // dialog opens. The flag tells the background button from the font button, and the first value
    // is the button's present colour.
    window.SetColorChooser([&asked](int initial, bool background) {
      asked.emplace_back(initial, background);
      return background ? 0x123456 : 0x00FF00;
    });
    Child<ColorButton>(&window, "颜色选择器_常规_背景色")->click();
    Child<ColorButton>(&window, "颜色选择器_常规_文本颜色")->click();
    QCOMPARE(asked.size(), std::size_t{2});
    QCOMPARE(asked[0], std::make_pair(16641761, true));
    QCOMPARE(asked[1], std::make_pair(0, false));
    auto* preview = Child<QLabel>(&window, "字体预览标签");
    // The stored value has blue in its highest byte, so 0x123456 turns round into #563412. Green
    // sits in the middle byte, so 0x00FF00 reads the same in both orders.
    QVERIFY(preview->styleSheet().contains(U("background-color: #563412")));
    QVERIFY(preview->styleSheet().contains(U("color: #00ff00")));
    Child<QPushButton>(&window, "按钮2")->click();
    // OK stores the numbers as the chooser returned them; only the style sheet turns the byte
    // order round.
    QCOMPARE(host_->state().style.backColor, 0x123456);
    QCOMPARE(host_->state().style.fontColor, 0x00FF00);
  }

  void theColorPickerIsTheMiniColorPicker() {
    SettingsWindow window(*host_);
    window.show();
    bool seen = false;
    // The handler is set up before the click, because the click returns only after the modal
    // dialog has closed. The flag is checked afterwards, so a dialog that did not open fails the
    // test.
    WhenModal<MiniColorPicker>([&seen](MiniColorPicker* picker) {
      seen = true;
      // The background picker's third square is the page's default background.
      QTest::mouseClick(Child<QWidget>(picker, "颜色直选1"), Qt::LeftButton);
      // The button is a QLabel that reacts to the mouse release, so a release alone confirms the
      // choice.
      QTest::mouseRelease(Child<QLabel>(picker, "确定按钮"), Qt::LeftButton);
    });
    Child<ColorButton>(&window, "颜色选择器_常规_背景色")->click();
    QVERIFY(seen);
    QCOMPARE(Child<ColorButton>(&window, "颜色选择器_常规_背景色")->color(), 255);
  }

  void theFontDialogTakesNameSizeAndBold() {
    host_->state().style.fontWeight = 2;  // bolder: bold in the preview and in the dialog
    SettingsWindow window(*host_);
    window.show();
    auto* preview = Child<QLabel>(&window, "字体预览标签");
    QVERIFY(preview->font().bold());
    QString seen;
    WhenModal<QFontDialog>([&seen](QFontDialog* dialog) {
      seen = dialog->objectName();
      QFont font(QStringLiteral("WenQuanYi Micro Hei"));
      // The size chosen in points is taken over as a number of pixels: 22 points in the dialog
      // become a pixel size of 22 in the preview and a fontSize of 22 in the style.
      font.setPointSize(22);
      dialog->setCurrentFont(font);
      dialog->accept();
    });
    QTest::mouseClick(preview, Qt::LeftButton);
    QCOMPARE(seen, U("通用对话框_常规_字体选择"));
    QCOMPARE(preview->text(), U("WenQuanYi Micro Hei"));
    QVERIFY(!preview->font().bold());
    QCOMPARE(preview->font().pixelSize(), 22);
    Child<QPushButton>(&window, "按钮2")->click();
    QCOMPARE(host_->state().style.fontSize, 22);
    // The chosen font is not bold, so the stored weight goes from 2 to 0.
    QCOMPARE(host_->state().style.fontWeight, 0);
  }

  void choosingATemplateTakesItsColoursAtOnce_data() {
    // Three ways to close the window after the same choice. Only the plain OK, pressed while the
    // display page is current, keeps the template.
    QTest::addColumn<QString>("close");  // how the window is closed after the choice
    QTest::newRow("cancel") << U("cancel");
    QTest::newRow("ok") << U("ok");
    QTest::newRow("ok on another page") << U("ok on another page");
  }
  void choosingATemplateTakesItsColoursAtOnce() {
    QFETCH(QString, close);
    QVERIFY(QDir().mkpath(home_->path() + U("/模板/默认")));
    QVERIFY(QDir().mkpath(home_->path() + U("/模板/Blue")));
    QVERIFY(WriteFileAtomic(home_->File(U("模板/Blue/View.ini")),
                            "[设定]\r\n目录框文本颜色=#0000FF\r\n目录框背景颜色=#E0E0FF\r\n"_gbk));
    // Differs from the folder Blue in its case only. The combo box still finds the folder, and the
    // different spelling lets the test tell later whether the old name was put back or the new one
    // kept.
    host_->state().novel.templateName = "blue";
    host_->state().style.fontColor = 255;
    SettingsWindow window(*host_);
    auto* templates = Child<QComboBox>(&window, "组合框_常规_模板");
    QCOMPARE(templates->count(), 2);
    QCOMPARE(templates->itemText(0), U("默认"));
    QCOMPARE(templates->currentText(), U("Blue"));
    // Qt emits activated only when the user picks an item and not for setCurrentIndex, so the
    // signal is sent by hand to start what a real choice does.
    templates->setCurrentIndex(1);
    emit templates->activated(1);
    // The recording host adds the template's name from the state, so "Blue" shows that the window
    // had stored the new name before asking for its colours.
    QCOMPARE(host_->calls, QStringList{U("ApplyTemplateSettings Blue")});
    // The file gives colours as #RRGGBB and the state holds them with blue highest: #0000FF
    // becomes 0xFF0000 and #E0E0FF becomes 0xFFE0E0.
    QCOMPARE(Child<ColorButton>(&window, "颜色选择器_常规_文本颜色")->color(), 0xFF0000);
    QCOMPARE(Child<ColorButton>(&window, "颜色选择器_常规_背景色")->color(), 0xFFE0E0);
    QCOMPARE(host_->state().style.fontColor, 0xFF0000);
    // Only an OK of this page keeps the choice; closing the window otherwise puts back what it
    // changed.
    if (close == u"cancel") {
      Child<QPushButton>(&window, "按钮1")->click();
    } else {
      // Page 5 writes nothing on OK, so what is seen afterwards concerns the template alone: an OK
      // there has to undo the choice just as Cancel does.
      if (close != u"ok") Child<QTabWidget>(&window, "选择夹1")->setCurrentIndex(5);
      Child<QPushButton>(&window, "按钮2")->click();
    }
    QVERIFY(!window.isVisible());
    if (close == u"ok") {
      QCOMPARE(host_->calls, (QStringList{U("ApplyTemplateSettings Blue"), U("BuildStyleSheet")}));
      QCOMPARE(host_->state().style.fontColor, 0xFF0000);
      QCOMPARE(host_->state().novel.templateName, "Blue");
    } else {
      // The undo call records the name before it puts the old one back, which is why the entry
      // says Blue while the state ends with blue and the font colour 255.
      QCOMPARE(host_->calls,
               (QStringList{U("ApplyTemplateSettings Blue"), U("UndoTemplateChoice Blue")}));
      QCOMPARE(host_->state().style.fontColor, 255);
      QCOMPARE(host_->state().novel.templateName, "blue");
    }
  }

  void theBrowseButtonTakesAChosenPictureOnly() {
    QVERIFY(QDir().mkpath(home_->path() + U("/模板/默认")));
    QVERIFY(WriteFileAtomic(home_->File(U("模板/默认/纸.jpg")), "jpeg"));
    SettingsWindow window(*host_);
    window.show();
    auto* picture = Child<QLineEdit>(&window, "编辑框_常规_背景图片");
    picture->setText(U("/old.png"));
    QString folder;
    // Object name, start folder and filters go into one string, so a single comparison covers the
    // dialog's setup. The dialog is then rejected to show that cancelling leaves the box alone.
    WhenModal<QFileDialog>([&folder](QFileDialog* dialog) {
      folder = dialog->objectName() + QLatin1Char(' ') + dialog->directory().absolutePath() +
               QLatin1Char(' ') + dialog->nameFilters().join(QLatin1Char(';'));
      dialog->reject();
    });
    Child<QPushButton>(&window, "按钮_常规_浏览背图")->click();
    QCOMPARE(folder, U("通用对话框_常规_背景图片 ") +
                         QDir(home_->path() + U("/模板/默认")).absolutePath() +
                         U(" 图片文件(*.gif *.jpg *.jpeg *.bmp *.png);所有文件(*)"));
    QCOMPARE(picture->text(), U("/old.png"));  // cancelled: the box keeps its text
    const QString chosen = home_->path() + U("/模板/默认/纸.jpg");
    // For the accepted case the dialog is replaced by a function that gets the start folder and
    // returns a picture. The start folder is the current template's folder, even though the box
    // names a picture elsewhere.
    window.SetPictureChooser([&folder, chosen](const QString& start) {
      folder = start;
      return chosen;
    });
    Child<QPushButton>(&window, "按钮_常规_浏览背图")->click();
    QCOMPARE(folder, home_->path() + U("/模板/默认"));
    QCOMPARE(picture->text(), chosen);
  }

  void lookUpOpensTheNovelInformationWithTheNameEncoded() {
    qputenv("MZREADER_SITE", "http://site.test/");
    SettingsWindow window(*host_);
    // The ampersand in the name would end the query value if it were sent as it is; it has to
    // arrive as %26. The other three characters become two GBK bytes each, giving
    // %CE%F7%D3%CE%26%BC%C7.
    Child<QLineEdit>(&window, "编辑框_常规_小说名称")->setText(U("西游&记"));
    Child<QPushButton>(&window, "按钮_常规_查询")->click();
    qunsetenv("MZREADER_SITE");
    QCOMPARE(host_->addresses.size(), std::size_t{1});
    // 西 = CE F7, 游 = D3 CE, 记 = BC C7 in GBK.
    QCOMPARE(host_->addresses[0].toString(QUrl::FullyEncoded),
             U("http://site.test/View/mztxt.asp?book=%CE%F7%D3%CE%26%BC%C7"));
  }

  void paginationPageFollowsTheProgramMode() {
    // This mode means expressions without volumes. The volume box starts unchecked, its combo box
    // and link are disabled with the link grey, and the character count is disabled because
    // expressions are in use.
    QVERIFY(host_->config().SetPaginationMode("直接分页"_gbk));
    host_->state().novel.settingsTab = 1;
    SettingsWindow window(*host_);
    auto* volumes = Child<QCheckBox>(&window, "选择框_分页_支持分卷");
    QVERIFY(!volumes->isChecked());
    QVERIFY(!Child<QComboBox>(&window, "组合框_分页_卷表达式")->isEnabled());
    auto* volumeLink = Child<QLabel>(&window, "超级链接框_分页_X卷");
    QVERIFY(!volumeLink->isEnabled());
    QVERIFY(volumeLink->styleSheet().contains(U("#808080")));
    QVERIFY(!Child<QLineEdit>(&window, "编辑框_分页_字数")->isEnabled());
    volumes->click();
    QVERIFY(Child<QComboBox>(&window, "组合框_分页_卷表达式")->isEnabled());
    QVERIFY(volumeLink->isEnabled());
    QVERIFY(volumeLink->styleSheet().contains(U("#0000FF")));

    Child<QRadioButton>(&window, "单选框_分页_按字数")->click();
    // Dividing by character count leaves just the two radio buttons and the count box usable.
    QCOMPARE(EnabledControls(window), U("单选框_分页_按字数 单选框_分页_表达式 编辑框_分页_字数"));
    // Going back disables the count box and enables the expression controls. The volume controls
    // are among them because the volume box was checked by the click above and stays checked while
    // the other mode is chosen.
    Child<QRadioButton>(&window, "单选框_分页_表达式")->click();
    QCOMPARE(EnabledControls(window),
             U("单选框_分页_按字数 单选框_分页_表达式 选择框_分页_高级模式 组合框_分页_页表达式 "
               "超级链接框_分页_X页 选择框_分页_支持分卷 组合框_分页_卷表达式 "
               "超级链接框_分页_X卷"));
  }

  void thePaginationPagePreviewsTheOpenNovel() {
    OpenNovelInHost();
    Gbk text;
    // Builds four chapters such as "第一回 题一", each followed by a line of body text. They are headed
    // 回 and not 章, so the default expression has to miss all of them.
    for (const char* n : {"一", "二", "三", "四"})
      text += "第"_gbk + Utf8ToGbk(n) + "回 题"_gbk + Utf8ToGbk(n) + "\r\n正文正文正文。\r\n"_gbk;
    host_->state().novelText = text;
    host_->state().novel.settingsTab = 1;
    SettingsWindow window(*host_);
    auto* preview = Child<QLabel>(&window, "标签_预览");
    QCOMPARE(preview->parentWidget(), Child<QWidget>(&window, "分组框1"));
    // The stored default finds no 第X章 heading; the boxes as the user types them are previewed.
    QTRY_COMPARE(preview->text(), U("找到 0 章"));
    Child<QComboBox>(&window, "组合框_分页_页表达式")->setEditText(U("第X回 *"));
    // All four headings are counted, but only the first three are listed.
    QTRY_COMPARE(preview->text(), U("找到 4 章：第一回 题一 / 第二回 题二 / 第三回 题三"));
    Child<QRadioButton>(&window, "单选框_分页_按字数")->click();
    // Here a plain comparison is enough: choosing division by count empties the preview at once,
    // since expressions no longer matter.
    QCOMPARE(preview->text(), QString());
  }

  void advancedModeRoundTripAndOkStoresPatternsAsTyped() {
    host_->state().novel.settingsTab = 1;
    SettingsWindow window(*host_);
    auto* advanced = Child<QCheckBox>(&window, "选择框_分页_高级模式");
    auto* page = Child<QComboBox>(&window, "组合框_分页_页表达式");
    auto* volume = Child<QComboBox>(&window, "组合框_分页_卷表达式");
    // Switching the advanced mode on replaces the short expressions in both boxes by the patterns
    // they stand for; switching it off turns the patterns back. The first half of the test checks
    // that the round trip loses neither the texts nor the digit class.
    advanced->click();
    QCOMPARE(ToGbk(page->currentText()), DefaultPageExpr());
    QCOMPARE(ToGbk(volume->currentText()), DefaultVolumeExpr());
    QVERIFY(!Child<QLabel>(&window, "超级链接框_分页_X页")->isEnabled());
    advanced->click();
    QCOMPARE(page->currentText(), U("第X章[ |　]*"));
    QCOMPARE(volume->currentText(), U("第X卷[ |　]*"));
    QCOMPARE(window.paginationForm().pageDigits(), DefaultDigitClass());
    QVERIFY(Child<QLabel>(&window, "超级链接框_分页_X页")->isEnabled());

    advanced->click();
    // The old pattern is selected so that the typed one replaces it. It is typed as a user would
    // do it, and what is stored must equal it character for character, with the backslash and n
    // still two characters.
    page->lineEdit()->selectAll();
    test::TypeText(page->lineEdit(), U("^第([0-9]{1,3})回(.*?)\\n"));
    Child<QPushButton>(&window, "按钮2")->click();
    const ProgramConfig& config = host_->config();
    QCOMPARE(config.PagePattern(), "^第([0-9]{1,3})回(.*?)\\n"_gbk);
    // The volume pattern is stored even though the mode uses no volumes, and the page size
    // although the mode is not by count.
    QCOMPARE(config.VolumePattern(), DefaultVolumeExpr());
    QCOMPARE(config.PaginationMode(), "直接分页"_gbk);
    QCOMPARE(config.PageSize(), Gbk("10000"));
    QVERIFY(host_->calls.isEmpty());  // no novel open: nothing to open again
  }

  void pickingAPresetLeavesTheAdvancedMode() {
    host_->state().novel.settingsTab = 1;
    SettingsWindow window(*host_);
    Child<QCheckBox>(&window, "选择框_分页_高级模式")->click();
    auto* page = Child<QComboBox>(&window, "组合框_分页_页表达式");
    // As with the templates, setCurrentIndex does not count as a choice by the user, so activated
    // is emitted by hand.
    page->setCurrentIndex(1);
    emit page->activated(1);
    QCOMPARE(page->currentText(), U("第X节[ |　]*"));
    QVERIFY(!Child<QCheckBox>(&window, "选择框_分页_高级模式")->isChecked());
    // The second volume preset reads as an expression again, which shows that leaving the advanced
    // mode also resets the other combo box.
    QCOMPARE(Child<QComboBox>(&window, "组合框_分页_卷表达式")->itemText(1), U("第X集 *"));
  }

  void theDigitLinksEditTheClassesAndTheHelpLinksOpen() {
    // A mode with volumes, so that the volume link is enabled and can be clicked along with the
    // chapter link.
    QVERIFY(host_->config().SetPaginationMode("支持分卷"_gbk));
    host_->state().novel.settingsTab = 1;
    SettingsWindow window(*host_);
    window.show();
    std::vector<Gbk> asked;
    // The first call answers with a new digit class and the second with nullopt, as if its editor
    // had been cancelled. The chapter class must change and the volume class keep its default.
    window.SetDigitClassEditor([&asked](const Gbk& digitClass) -> std::optional<Gbk> {
      asked.push_back(digitClass);
      if (asked.size() == 1) return Gbk("([0-9]{1,3})");
      return std::nullopt;
    });
    QTest::mouseClick(Child<QLabel>(&window, "超级链接框_分页_X页"), Qt::LeftButton);
    QTest::mouseClick(Child<QLabel>(&window, "超级链接框_分页_X卷"), Qt::LeftButton);
    QCOMPARE(asked.size(), std::size_t{2});
    QCOMPARE(window.paginationForm().pageDigits(), "([0-9]{1,3})");
    QCOMPARE(window.paginationForm().volumeDigits(), DefaultDigitClass());

    qputenv("MZREADER_HELP_SITE", "https://help.test");
    QTest::mouseClick(Child<QLabel>(&window, "超级链接框1"), Qt::LeftButton);
    qunsetenv("MZREADER_HELP_SITE");
    // This link opens no address but asks the host for the regular expression help, so the list of
    // addresses stays at one entry.
    QTest::mouseClick(Child<QLabel>(&window, "超级链接框6"), Qt::LeftButton);
    QCOMPARE(host_->addresses.size(), std::size_t{1});
    QCOMPARE(host_->addresses[0], QUrl(U("https://help.test/help.asp")));
    QCOMPARE(host_->calls, QStringList{U("ShowRegexHelp")});

    Child<QPushButton>(&window, "按钮2")->click();
    QCOMPARE(host_->config().PagePattern(), "第([0-9]{1,3})章[ |　](.*?)\\n"_gbk);
  }

  void theDigitLinkOpensTheDigitClassDialog() {
    QVERIFY(host_->config().SetPaginationMode("支持分卷"_gbk));
    host_->state().novel.settingsTab = 1;
    SettingsWindow window(*host_);
    window.show();
    bool seen = false;
    WhenModal<DigitClassDialog>([&seen](DigitClassDialog* dialog) {
      seen = true;
      // Both the form and the state's digitClassEdit receive the result of the dialog, here
      // ([0-9]{1,10}).
      Child<QCheckBox>(dialog, "选择框2")->click();  // leave only the ASCII digits
      Child<QPushButton>(dialog, "按钮2")->click();
    });
    QTest::mouseClick(Child<QLabel>(&window, "超级链接框_分页_X卷"), Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(window.paginationForm().volumeDigits(), "([0-9]{1,10})");
    QCOMPARE(host_->state().novel.digitClassEdit, "([0-9]{1,10})");
  }

  void paginationOkWithANovelOpenWritesBothFilesAndReopensIt() {
    OpenNovelInHost();
    // The novel's own pattern has a digit class of three characters only. It is shown as "^第X回*":
    // the class becomes X, (.*?) becomes the star and the final \n is dropped. OK must still write
    // back the same class and not the default one.
    QVERIFY(IniWrite(NovelPath(), "设定"_gbk, "页表达式"_gbk, "^第([一二三]{1,3})回(.*?)\\n"_gbk));
    host_->state().novel.settingsTab = 1;
    SettingsWindow window(*host_);
    QCOMPARE(Child<QComboBox>(&window, "组合框_分页_页表达式")->currentText(), U("^第X回*"));
    Child<QRadioButton>(&window, "单选框_分页_按字数")->click();
    auto* size = Child<QLineEdit>(&window, "编辑框_分页_字数");
    size->selectAll();
    // The letter is not accepted by the box, so 8000 remains.
    QTest::keyClicks(size, QStringLiteral("8000a"));
    QCOMPARE(size->text(), U("8000"));  // digits only
    Child<QPushButton>(&window, "按钮2")->click();
    // OK writes the same three values to both files, but the section is 程序 in Config.ini and 设定 in
    // the novel's file. The pattern is written too, although the chosen mode divides by character
    // count.
    for (const std::string& path : {home_->File(QStringLiteral("Config.ini")), NovelPath()}) {
      const Gbk section = path == NovelPath() ? "设定"_gbk : "程序"_gbk;
      QCOMPARE(IniRead(path, section, "分页方式"_gbk), "按字数分"_gbk);
      QCOMPARE(IniRead(path, section, "页表达式"_gbk), "^第([一二三]{1,3})回(.*?)\\n"_gbk);
      QCOMPARE(IniRead(path, section, "分页字数"_gbk), Gbk("8000"));
    }
    QCOMPARE(host_->calls, QStringList{U("OpenNovel novels/山海.txt")});
  }

  // A detected pattern without an expression of its own shows in the advanced mode; OK without
  // changes stores it unchanged in both files.
  void aDetectedPatternIsShownAndStoredUnchanged() {
    OpenNovelInHost();
    // There is no short expression for this pattern, so the page has to open in the advanced mode,
    // where the digit links are disabled. Turning it into an expression and back could change it.
    const Gbk english = "(?im)^Chapter[ \\t]+([IVXLCDM]{1,9})(?![A-Z0-9])(.*?)\\n";
    QVERIFY(IniWrite(NovelPath(), "设定"_gbk, "页表达式"_gbk, english));
    host_->state().novel.settingsTab = 1;
    SettingsWindow window(*host_);
    QVERIFY(Child<QCheckBox>(&window, "选择框_分页_高级模式")->isChecked());
    QVERIFY(!Child<QLabel>(&window, "超级链接框_分页_X页")->isEnabled());
    QCOMPARE(ToGbk(Child<QComboBox>(&window, "组合框_分页_页表达式")->currentText()), english);
    Child<QPushButton>(&window, "按钮2")->click();
    QCOMPARE(IniRead(NovelPath(), "设定"_gbk, "页表达式"_gbk), english);
    QCOMPARE(host_->config().PagePattern(), english);
    QCOMPARE(host_->config().VolumePattern(), DefaultVolumeExpr());
  }

  // The page shows the open novel's own mode: OK without changes keeps its volumes.
  void paginationPageShowsTheNovelsOwnMode() {
    OpenNovelInHost();
    // The novel and the program are given different modes, so the checked volume box can only come
    // from the novel's own file.
    QVERIFY(IniWrite(NovelPath(), "设定"_gbk, "分页方式"_gbk, "支持分卷"_gbk));
    QVERIFY(host_->config().SetPaginationMode("直接分页"_gbk));
    host_->state().novel.settingsTab = 1;
    SettingsWindow window(*host_);
    QVERIFY(Child<QCheckBox>(&window, "选择框_分页_支持分卷")->isChecked());
    QVERIFY(Child<QComboBox>(&window, "组合框_分页_卷表达式")->isEnabled());
    Child<QPushButton>(&window, "按钮2")->click();
    QCOMPARE(IniRead(NovelPath(), "设定"_gbk, "分页方式"_gbk), "支持分卷"_gbk);
    QCOMPARE(host_->calls, QStringList{U("OpenNovel novels/山海.txt")});
  }

  // The novel's body line shows with the text of its line and is counted from; an edit of an
  // expression makes it stale and OK deletes it, a typed line is stored.
  void thePaginationPageShowsEditsAndStoresTheBodyLine() {
    OpenNovelInHost();
    host_->state().novelText = ListedNovel();
    QVERIFY(IniWrite(NovelPath(), "设定"_gbk, "页表达式"_gbk,
                     ExpressionToPattern("第X回 *"_gbk, DefaultDigitClass())));
    QVERIFY(IniWrite(NovelPath(), "设定"_gbk, "正文起始行"_gbk, "10"));
    host_->state().novel.settingsTab = 1;
    {
      SettingsWindow window(*host_);
      auto* box = Child<QLineEdit>(&window, "编辑框_正文起始行");
      auto* preview = Child<QLabel>(&window, "标签_预览");
      QVERIFY(box->isEnabled());
      QCOMPARE(box->text(), U("10"));
      QCOMPARE(Child<QLabel>(&window, "标签_正文起始行内容")->text(), U("第一回 题一"));
      QTRY_COMPARE(preview->text(), U("找到 5 章：第一回 题一 / 第二回 题二 / 第三回 题三"));
      // Editing the expression empties the body line box immediately, before OK.
      Child<QComboBox>(&window, "组合框_分页_页表达式")->setEditText(U("第X章 *"));
      QCOMPARE(box->text(), QString());
      Child<QPushButton>(&window, "按钮2")->click();
      // The key itself must be gone from the novel's file, and nothing may have been written for
      // it to Config.ini, where the read falls back to its default.
      QVERIFY(!IniLookup(ReadFileBytes(NovelPath()).value_or(""), "设定"_gbk, "正文起始行"_gbk));
      QCOMPARE(host_->config().Read("程序"_gbk, "正文起始行"_gbk, "<none>"), "<none>");
    }
    {
      SettingsWindow window(*host_);
      auto* box = Child<QLineEdit>(&window, "编辑框_正文起始行");
      QCOMPARE(box->text(), QString());
      // The expression is edited before the line is typed. The other way round, the edit would
      // empty the box again and nothing would be stored.
      Child<QComboBox>(&window, "组合框_分页_页表达式")->setEditText(U("第X回 *"));
      box->selectAll();
      QTest::keyClicks(box, QStringLiteral("2"));
      QCOMPARE(Child<QLabel>(&window, "标签_正文起始行内容")->text(), U("目录"));
      QTRY_COMPARE(Child<QLabel>(&window, "标签_预览")->text(),
                   U("找到 10 章：第一回 题一 / 第二回 题二 / 第三回 题三"));
      Child<QPushButton>(&window, "按钮2")->click();
      QCOMPARE(IniRead(NovelPath(), "设定"_gbk, "正文起始行"_gbk), Gbk("2"));
    }
    // Without a novel the row has nothing to show.
    host_->state().novelPath.clear();
    host_->state().novelConfigPath.clear();
    host_->state().novelText.clear();
    SettingsWindow window(*host_);
    QVERIFY(!Child<QLineEdit>(&window, "编辑框_正文起始行")->isEnabled());
  }

  // What looks wrong in the boxes' contents shows under the preview, with the way found in the
  // novel offered when it has fewer findings.
  void thePaginationPageChecksTheContentsAndOffersAWayFound() {
    OpenNovelInHost();
    host_->state().novelText = SectionedNovel();
    host_->state().novel.settingsTab = 1;
    SettingsWindow window(*host_);
    auto* page = Child<QComboBox>(&window, "组合框_分页_页表达式");
    auto* checkLine = Child<QLabel>(&window, "标签_体检");
    auto* preview = window.findChild<HeadingPreview*>();
    QVERIFY(preview);
    // A pattern of the user's own for the sections, which are no chapters.
    Child<QCheckBox>(&window, "选择框_分页_高级模式")->click();
    page->setEditText(U("(?m)^第(.*?)节(.*?)\\n"));
    // The check runs apart from the heading preview and can take longer, so the test waits up to
    // 20 seconds for a finished check that also has an offer.
    QTRY_VERIFY_WITH_TIMEOUT(preview->checkUpToDate() && preview->offer(), 20000);
    // The line is rich text with a link in it. Reading it as plain text compares what the user
    // sees: the missing third section, and the expression offered instead with its 6 chapters.
    QCOMPARE(QTextDocumentFragment::fromHtml(checkLine->text()).toPlainText(),
             U("目录体检：第三节缺失 改用“第X回 *”（6 章，没有问题）"));
    // Sends the link's signal as a click on it would. The offered expression goes into the box,
    // and the check that follows has no finding, so its line ends up empty.
    emit checkLine->linkActivated(QStringLiteral("next"));
    QCOMPARE(page->currentText(), U("第X回 *"));
    QTRY_VERIFY_WITH_TIMEOUT(preview->checkUpToDate(), 20000);
    QCOMPARE(checkLine->text(), QString());
    QCOMPARE(Child<QLabel>(&window, "标签_预览")->text(),
             U("找到 6 章：第一回 题一 / 第二回 题二 / 第三回 题三"));
  }

  void okRefusesAPatternThatMatchesAnEmptyLine_data() { test::AddEmptyLineRefusalRows(); }
  void okRefusesAPatternThatMatchesAnEmptyLine() {
    QFETCH(QString, page);
    QFETCH(QString, volume);
    QFETCH(QString, refusal);
    OpenNovelInHost();
    const auto before = Snapshot(home_->path());
    host_->state().novel.settingsTab = 1;
    SettingsWindow window(*host_);
    window.show();
    // Switched on before the patterns are entered, because changing the mode rewrites the contents
    // of the boxes.
    Child<QCheckBox>(&window, "选择框_分页_高级模式")->click();
    auto* volumes = Child<QCheckBox>(&window, "选择框_分页_支持分卷");
    // A row with a volume pattern needs the box checked and a row without one needs it unchecked.
    // The click toggles, so it is made only when the present state differs.
    if (volumes->isChecked() != !volume.isEmpty()) volumes->click();
    if (!volume.isEmpty()) Child<QComboBox>(&window, "组合框_分页_卷表达式")->setEditText(volume);
    Child<QComboBox>(&window, "组合框_分页_页表达式")->setEditText(page);
    Child<QPushButton>(&window, "按钮2")->click();
    QVERIFY(window.isVisible());
    QCOMPARE(host_->prompt_.shown.size(), std::size_t{1});
    QCOMPARE(host_->prompt_.shown[0].text, refusal);
    QCOMPARE(host_->prompt_.shown[0].title, U("错误"));
    QCOMPARE(host_->prompt_.shown[0].flags, 16);
    // The refusal has to come before the first write: neither Config.ini nor the novel's file may
    // differ, and the novel is not opened again.
    QVERIFY(Snapshot(home_->path()) == before);
    QVERIFY(host_->calls.isEmpty());
  }

  void aFailedWriteSaysSoAndKeepsTheWindowOpen() {
    host_->state().novel.settingsTab = 3;
    SettingsWindow window(*host_);
    window.show();
    Child<QPlainTextEdit>(&window, "编辑框_过滤器")->setPlainText(U("广告"));
    // The fault is active only around this one OK. After the message the same window is confirmed
    // again, and the text, still in the box, must now reach the file.
    SetWriteFaultForTesting(0);
    Child<QPushButton>(&window, "按钮2")->click();
    SetWriteFaultForTesting(std::nullopt);
    QVERIFY(window.isVisible());
    QCOMPARE(host_->prompt_.shown.size(), std::size_t{1});
    QVERIFY(host_->prompt_.shown[0].text.startsWith(U("设置写入失败：")));
    QCOMPARE(host_->prompt_.shown[0].title, U("错误"));
    QCOMPARE(host_->prompt_.shown[0].flags, 16);
    // The failed attempt must not leave an empty or partial file behind.
    QVERIFY(!FileExists(home_->File(U("过滤.dll"))));
    Child<QPushButton>(&window, "按钮2")->click();
    QCOMPARE(ReadFileBytes(home_->File(U("过滤.dll"))).value_or(""), "广告"_gbk);
  }

  void bookmarkPageShowsDeletesAndSavesTheList() {
    AppState& state = host_->state();
    // Adds a volume at index 0, a chapter below it at index 1 and a top-level chapter at index 2.
    // The numbers in the bookmark texts, 1 and 2, are these indexes; through them the page finds
    // the chapter and the volume above it.
    state.contents.Add(-1, "第一卷"_gbk, kIconSection);
    state.contents.Add(0, "第一章"_gbk, kIconPage);
    state.contents.Add(-1, "第二章"_gbk, kIconPage);  // a top-level item: no volume above it
    std::array<Gbk, kBookmarkSlots> stored;
    stored[0] = MakeBookmarkText(1, "第一章"_gbk);
    stored[2] = "乱码"_gbk;  // a gap, then an entry that is no bookmark text
    stored[3] = MakeBookmarkText(2, "第二章"_gbk);
    // Rebuilding closes the gap at slot 1, so the four slots used here give three rows: the first
    // chapter, the unreadable entry and the second chapter.
    state.bookmarkSlots = RebuildBookmarkSlots(stored);
    host_->state().novel.settingsTab = 2;

    // No novel open: the page is empty and cannot be edited; OK stores nothing.
    {
      // The state already holds bookmarks here, but the bookmark menu is disabled in the host, and
      // that alone keeps the page empty.
      SettingsWindow window(*host_);
      auto* list = Child<QListWidget>(&window, "列表框_书签_查看");
      QCOMPARE(list->count(), 0);
      for (const char* name : {"列表框_书签_查看", "编辑框_书签_卷名", "编辑框_书签_节名",
                               "按钮_书签_删除书签", "按钮_书签_清空"})
        QVERIFY2(!Child<QWidget>(&window, name)->isEnabled(), name);
      Child<QPushButton>(&window, "按钮2")->click();
      QVERIFY(host_->savedBookmarks.empty());
    }

    host_->bookmarkMenuEnabled = true;
    SettingsWindow window(*host_);
    auto* list = Child<QListWidget>(&window, "列表框_书签_查看");
    QCOMPARE(list->count(), 3);
    auto* volume = Child<QLineEdit>(&window, "编辑框_书签_卷名");
    auto* section = Child<QLineEdit>(&window, "编辑框_书签_节名");
    list->setCurrentRow(0);
    QCOMPARE(volume->text(), U("第一卷"));
    QCOMPARE(section->text(), U("第一章"));
    list->setCurrentRow(2);
    QCOMPARE(volume->text(), U("第二章"));  // a top-level item shows its own text
    // The unreadable entry is selected last, so the single message shows that the two good rows
    // raised none. It stays selected after the message and can be deleted.
    list->setCurrentRow(1);
    QCOMPARE(host_->prompt_.shown.size(), std::size_t{1});
    QCOMPARE(host_->prompt_.shown[0].text, U("错误的书签内容！"));
    QCOMPARE(host_->prompt_.shown[0].title, U("错误"));
    QCOMPARE(host_->prompt_.shown[0].flags, prompt::kError);
    Child<QPushButton>(&window, "按钮_书签_删除书签")->click();
    QCOMPARE(list->count(), 2);
    // After the deletion no row is selected, so a second press of the button has no row to remove.
    QCOMPARE(list->currentRow(), -1);
    Child<QPushButton>(&window, "按钮2")->click();
    // The list is saved once, by OK, and holds the two remaining entries in their old order.
    QCOMPARE(host_->savedBookmarks.size(), std::size_t{1});
    QCOMPARE(host_->savedBookmarks[0].items, (std::vector<Gbk>{MakeBookmarkText(1, "第一章"_gbk),
                                                               MakeBookmarkText(2, "第二章"_gbk)}));
  }

  void voicePageListsSelectsTriesAndStoresAVoice() {
    // The state keeps only a pointer to the engine, so it is declared before the windows and
    // outlives them.
    platform::FakeSpeechEngine voice;
    voice.voices = {"English", kDefaultVoiceName};
    host_->state().settingsVoice = &voice;
    host_->state().novel.settingsTab = 4;
    {
      SettingsWindow window(*host_);
      auto* list = Child<QListWidget>(&window, "列表框_语音库");
      QCOMPARE(list->count(), 2);
      QCOMPARE(list->currentRow(), -1);  // not even the stored voice is selected
      // The window is not shown in this test, so isVisible would be false for every control.
      // isVisibleTo asks whether the link would appear if the window were shown.
      QVERIFY(!Child<QWidget>(&window, "超级链接框_语音库")->isVisibleTo(&window));
      QCOMPARE(list->item(0)->text(), QString::fromStdString(kDefaultVoiceName));  // Chinese first
      // Whole names: a list as wide as the page, and each name in its item's tooltip.
      QCOMPARE(list->item(0)->toolTip(), list->item(0)->text());
      QVERIFY(list->width() >= 300);
      // The engine named English first, but the list puts the Chinese voice on top, so row 1 is
      // English. Selecting a row hands that voice to the engine at once, without waiting for OK.
      list->setCurrentRow(1);
      QCOMPARE(voice.selected, std::string("English"));
      // The speed: the stored one, and the one the test reads at.
      auto* rate = Child<QSlider>(&window, "滑块_语音库_语速");
      QCOMPARE(rate->value(), 0);
      QCOMPARE(Child<QLabel>(&window, "标签_语音库_语速值")->text(), U("正常"));
      rate->setValue(3);
      QCOMPARE(Child<QLabel>(&window, "标签_语音库_语速值")->text(), U("+3"));
      auto* test = Child<QPushButton>(&window, "按钮_语音库_阅读测试");
      Child<QPlainTextEdit>(&window, "编辑框_语音库")->setPlainText(U("你好"));
      // One button starts and stops the reading: its caption changes while the engine speaks and
      // changes back on the second click. The slider's 3 is handed to the engine for the test
      // although it is not stored yet.
      test->click();
      QCOMPARE(test->text(), U("开始阅读"));
      QCOMPARE(voice.calls.back(), std::string("Speak 你好"));
      QCOMPARE(voice.rate, 3);
      test->click();
      QCOMPARE(test->text(), U("阅读测试"));
      QCOMPARE(voice.calls.back(), std::string("Stop"));
      // Without a sound output the test says so and reads nothing.
      voice.soundOutput = false;
      test->click();
      QCOMPARE(test->text(), U("阅读测试"));
      // The engine is asked for its problem and no Speak follows, so the button keeps its first
      // caption.
      QCOMPARE(voice.calls.back(), std::string("Problem"));
      QCOMPARE(host_->prompt_.shown.size(), std::size_t{1});
      QVERIFY(host_->prompt_.shown[0].text.startsWith(U("语音朗读不可用：没有可用的声音输出！")));
      QCOMPARE(host_->prompt_.shown[0].flags, prompt::kError);
      voice.soundOutput = true;
      Child<QPushButton>(&window, "按钮2")->click();
      QCOMPARE(host_->config().VoiceName(), "English"_gbk);
      QCOMPARE(host_->config().ReadingRate(), 3);
    }

    // The Windows download link stays hidden on Linux, even without the built-in voice; OK
    // without a selection keeps the choice.
    voice.voices = {"Deutsch"};
    SettingsWindow window(*host_);
    auto* link = Child<QLabel>(&window, "超级链接框_语音库");
    QVERIFY(!link->isVisibleTo(&window));
    Child<QPushButton>(&window, "按钮2")->click();
    // English is no longer among the voices and nothing is selected; the stored name must survive
    // that.
    QCOMPARE(host_->config().VoiceName(), "English"_gbk);
  }

  void voicePageWithoutVoicesIsDisabled() {
    platform::FakeSpeechEngine voice;
    host_->state().settingsVoice = &voice;
    host_->state().novel.settingsTab = 4;
    SettingsWindow window(*host_);
    auto* list = Child<QListWidget>(&window, "列表框_语音库");
    // With no voice found, the one row in the list is a message and not a voice. The controls are
    // disabled, and OK must not store that message as a name.
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), U("没有找到可用的语音库！"));
    for (const char* name : {"列表框_语音库", "编辑框_语音库", "按钮_语音库_阅读测试"})
      QVERIFY2(!Child<QWidget>(&window, name)->isEnabled(), name);
    const auto before = Snapshot(home_->path());
    Child<QPushButton>(&window, "按钮2")->click();
    QCOMPARE(Snapshot(home_->path()), before);
    QVERIFY(host_->prompt_.shown.empty());
  }

  void returnConfirmsUnlessAListOrAMultiLineBoxHasTheFocus() {
    host_->state().novel.settingsTab = 3;
    host_->bookmarkMenuEnabled = true;
    {
      SettingsWindow window(*host_);
      window.show();
      // Key events and focus need an active window, so the test waits for it before moving the
      // focus.
      QVERIFY(QTest::qWaitForWindowActive(&window));
      auto* filter = Child<QPlainTextEdit>(&window, "编辑框_过滤器");
      filter->setFocus();
      QTest::keyClick(filter, Qt::Key_Return);
      QVERIFY(window.isVisible());
      // Return went into the text box as a line break and did not reach the default button.
      QCOMPARE(filter->toPlainText(), U("\n"));
      Child<QTabWidget>(&window, "选择夹1")->setCurrentIndex(2);
      auto* list = Child<QListWidget>(&window, "列表框_书签_查看");
      // The row is added by hand so that the list has an item when Return is pressed on it.
      list->addItem(U("00001 ※ 第一章"));
      list->setFocus();
      QTest::keyClick(list, Qt::Key_Return);
      QVERIFY(window.isVisible());
      auto* name = Child<QLineEdit>(&window, "编辑框_书签_卷名");
      name->setFocus();
      // A single-line box has no use for Return, so it confirms the window with the bookmark page
      // current.
      QTest::keyClick(name, Qt::Key_Return);
      QVERIFY(!window.isVisible());
      QCOMPARE(window.result(), int(QDialog::Accepted));
    }
    SettingsWindow window(*host_);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
    // The line break typed on the filter page was not current when Return confirmed, and the
    // second window was cancelled, so no filter file may exist.
    QVERIFY(!FileExists(home_->File(U("过滤.dll"))));
  }

 private:
  static Gbk ToGbk(const QString& text) { return Utf8ToGbk(text.toStdString()); }

  std::string NovelPath() const { return home_->File(U("novels/山海.mzcfg")); }

  // A novel open in the host, with its NovelConfig.
  void OpenNovelInHost() {
    // A failing QVERIFY in a helper returns from the helper only; the test is marked as failed but
    // goes on.
    QVERIFY(QDir().mkpath(home_->path() + U("/novels")));
    AppState& state = host_->state();
    // Relative to the home folder, unlike the config path. No such text file is created; that is
    // enough because the host only records the request to open it.
    state.novelPath = "novels/山海.txt"_gbk;
    state.novelConfigPath = Utf8ToGbk(NovelPath());
    state.novel.novelName = "山海"_gbk;
    // Holds just the name and the mode. Tests that need a pattern or a body line add the key with
    // IniWrite before building the window.
    QVERIFY(WriteFileAtomic(NovelPath(), "[设定]\r\n小说名称=山海\r\n分页方式=直接分页\r\n"_gbk));
  }

  // Something changed on every page, the current one last, so that OK has edits everywhere.
  static void EditEveryPage(SettingsWindow& window, int current) {
    auto* tabs = Child<QTabWidget>(&window, "选择夹1");
    // Indexed by tab, in the order of the pages, with an empty entry for the last page, which has
    // nothing to edit. Items are added to the lists directly, so this works even where a page has
    // disabled its list.
    const std::function<void()> edits[] = {
        [&] {
          Child<QLineEdit>(&window, "编辑框_常规_行间距")->setText(U("3"));
          Child<QLineEdit>(&window, "编辑框_常规_小说名称")->setText(U("别名"));
        },
        [&] { Child<QRadioButton>(&window, "单选框_分页_按字数")->click(); },
        [&] { Child<QListWidget>(&window, "列表框_书签_查看")->addItem(U("00001 ※ 第一章")); },
        [&] { Child<QPlainTextEdit>(&window, "编辑框_过滤器")->setPlainText(U("新的")); },
        [&] { Child<QListWidget>(&window, "列表框_语音库")->addItem(U("cmn")); },
        [] {},
    };
    // Entering a page loads it and drops earlier edits, so the current page is left out here and
    // edited after the final switch. Otherwise OK would find it unedited.
    for (int tab = 0; tab < 6; ++tab) {
      if (tab == current) continue;
      tabs->setCurrentIndex(tab);
      edits[tab]();
    }
    tabs->setCurrentIndex(current);
    edits[current]();
  }

  static QString EnabledControls(const SettingsWindow& window) {
    QStringList names;
    // The names come out in this fixed order, which the expected strings have to follow. A control
    // inside a disabled parent counts as disabled.
    for (const char* name :
         {"单选框_分页_按字数", "单选框_分页_表达式", "编辑框_分页_字数", "选择框_分页_高级模式",
          "组合框_分页_页表达式", "超级链接框_分页_X页", "选择框_分页_支持分卷",
          "组合框_分页_卷表达式", "超级链接框_分页_X卷"}) {
      if (Child<QWidget>(&window, name)->isEnabled()) names << U(name);
    }
    return names.join(QLatin1Char(' '));
  }

  // Declared before the host, so that at destruction the host again goes first, as in cleanup.
  std::unique_ptr<test::DialogTestHome> home_;
  std::unique_ptr<test::RecordingSettingsHost> host_;
};

}  // namespace mz

MZ_DIALOG_TEST_MAIN(mz::SettingsWindowTest)
#include "settings_window_test.moc"
