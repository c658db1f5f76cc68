// FirstOpenDialog: its controls, the wiring of clicks to the rules, the messages and the file that
// OK writes.

#include "app/novel/first_open_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "app/pagination/digit_class_dialog.h"
#include "app/pagination/heading_preview.h"
#include "app/shell/user_prompt.h"
#include "core/config/ini.h"
#include "core/config/program_config.h"
#include "core/files/file_io.h"
#include "core/pagination/expression.h"
#include "core/text/encoding.h"
#include "dialog_test_support.h"

namespace mz {

using namespace mz::literals;
using test::Child;
using test::PagedListNovel;
using test::SectionedNovel;

namespace {

// Drives FirstOpenDialog the way a user would and compares its controls, its messages and the
// settings that OK writes for one novel. A test first puts any special defaults into the program
// configuration, then builds the dialog from a reading of them, acts on controls found by object
// name, and reads the novel's file back through Stored(). Tests with a novel text hand it to
// FindHeadingsIn() and wait, since suggestions, preview and check arrive later through the event
// loop. The home directory, program configuration, novel path and recording prompt are shared
// members that init() renews for each test and row.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A small novel, GBK: `count` headings "第一<unit> 题一" … with a paragraph each, under the
// volumes "第一部 …" (one per three chapters) when `volumes`.
Gbk Novel(const char* unit, int count, bool volumes = false) {
  // There are nine numerals, so count may be at most 9; a larger one would read past the array.
  static const char* const numbers[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
  std::string text = "书名\r\n";
  for (int i = 0; i < count; ++i) {
    // A volume line precedes chapters 1, 4 and 7. Five chapters therefore give two volumes,
    // because i is 0 and then 3, and i / 3 picks 一 and 二.
    if (volumes && i % 3 == 0) text += std::string("第") + numbers[i / 3] + "部 部名\r\n";
    text += std::string("第") + numbers[i] + unit + " 题" + numbers[i] + "\r\n";
    for (int k = 0; k < 3; ++k)
      text += "　　他走了很远的路，终于到了山下的小村子里，天色已经晚了。\r\n";
  }
  // The text is put together in UTF-8, the encoding of the literals here, and converted once at
  // the end.
  return Utf8ToGbk(text);
}

// A label's text as the user reads it.
QString Shown(const QLabel* label) {
  // Rich text holds markup such as links, so it is reduced to its plain words before a comparison.
  return label->textFormat() == Qt::RichText
             ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
             : label->text();
}

Gbk Stored(const std::string& path, const char* key) {
  return IniRead(path, "设定"_gbk, Utf8ToGbk(key), "<none>");
}

}  // namespace

class FirstOpenDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // The home comes first because both paths lie in it. For the novel only a path is made, not a
  // file, so that a test can tell by the file's existence whether OK wrote anything.
  void init() {
    home_ = std::make_unique<test::DialogTestHome>();
    config_ = std::make_unique<ProgramConfig>(home_->File("Config.ini"));
    novelConfig_ = home_->File(U("山海.mzcfg"));
    prompt_ = RecordingUserPrompt();
  }
  void cleanup() {
    // The write fault is set through a free function and outlives the test object's members. A
    // test that stops at a failed check would otherwise pass its fault on to the next one.
    SetWriteFaultForTesting(std::nullopt);
    // The configuration is released before the directory that holds its file.
    config_.reset();
    home_.reset();
  }

  void controlsHaveTheirNamesCaptionsAndPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");
    const auto row = [](const char* name, const char* text, int x, int y, int w, int h) {
      QTest::newRow(name) << U(name) << U(text) << QRect(x, y, w, h);
    };
    row("标签1", "小说名：", 16, 8, 96, 24);
    row("编辑框1", "山海", 64, 8, 120, 20);
    row("标签2", "作者：", 200, 8, 80, 24);
    row("编辑框2", "小说作者", 240, 8, 104, 20);
    row("分组框1", "", 8, 32, 344, 236);
    row("标签3", "分页表达式", 24, 16, 80, 24);
    row("组合框_分页", "第X章[ |　]*", 96, 16, 184, 20);
    row("超级链接框_分页", "X定义", 280, 16, 40, 20);
    row("选择框_分卷", "这部小说支持分卷", 16, 40, 128, 24);
    row("选择框_高级", "高级模式", 208, 40, 112, 24);
    row("标签4", "分卷表达式", 24, 64, 80, 24);
    row("组合框_分卷", "第X卷[ |　]*", 96, 64, 184, 20);
    row("超级链接框_分卷", "X定义", 280, 64, 40, 20);
    row("选择框_字数", "我这个小说按上面方法分不了！？", 16, 88, 208, 24);
    row("标签5", "按每        字符为一页自动分页", 64, 112, 232, 24);
    row("编辑框_字数", "10000", 88, 112, 44, 24);
    row("正文起始行", "", 16, 138, 320, 22);
    row("标签_正文起始行", "正文起始行", 0, 0, 72, 22);
    row("编辑框_正文起始行", "", 72, 0, 64, 22);  // empty: no body line
    row("标签_预览", "", 16, 164, 320, 34);       // empty without a novel
    row("标签_体检", "", 16, 198, 320, 34);
    row("标签6", "指定正确的小说名可以在阅读时联网获取小说简介及分类等信息！", 8, 274, 160, 40);
    row("按钮1", "取消", 184, 276, 72, 24);
    row("按钮2", "确定", 272, 276, 72, 24);
  }
  void controlsHaveTheirNamesCaptionsAndPlaces() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);
    FirstOpenDialog dialog(prompt_, novelConfig_, "山海"_gbk, ReadFirstOpenDefaults(*config_));
    auto* widget = dialog.findChild<QWidget*>(name);
    QVERIFY2(widget != nullptr, qPrintable(name));
    QCOMPARE(widget->geometry(), geometry);
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      // A rich text label returns its markup from text(), while the rows hold the words a user
      // sees.
      shown = label->textFormat() == Qt::RichText
                  ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                  : label->text();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) shown = edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) shown = button->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) shown = combo->currentText();
    QCOMPARE(shown, text);
  }

  void windowAndLists() {
    FirstOpenDialog dialog(prompt_, novelConfig_, "山海"_gbk, ReadFirstOpenDefaults(*config_));
    QCOMPARE(dialog.windowTitle(), U("首次打开小说"));
    QVERIFY(dialog.isModal());
    auto* page = Child<QComboBox>(&dialog, "组合框_分页");
    auto* volume = Child<QComboBox>(&dialog, "组合框_分卷");
    QVERIFY(page->isEditable());
    QCOMPARE(page->count(), 3);
    QCOMPARE(page->itemText(0), U("第X章 *"));
    QCOMPARE(page->itemText(1), U("第X节 *"));
    QCOMPARE(page->itemText(2), U("第X篇 *"));
    QCOMPARE(volume->itemText(0), U("第X卷 *"));
    QCOMPARE(volume->itemText(1), U("第X部 *"));
    QCOMPARE(volume->itemText(2), U("第X集 *"));
    // The timer is found by its object name and must be idle until something in the dialog starts
    // it.
    auto* timer = Child<QTimer>(&dialog, "时钟1");
    QVERIFY(timer != nullptr);
    QVERIFY(!timer->isActive());
  }

  // The state table of the start: one row per program-wide mode.
  void startStateFollowsTheProgramMode_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("enabled");  // the usable controls, in a fixed order
    QTest::addColumn<QString>("checked");
    QTest::newRow("直接分页")
        << U("直接分页") << U("组合框_分页 超级链接框_分页 选择框_分卷 选择框_高级 选择框_字数")
        << U("");
    QTest::newRow("支持分卷")
        << U("支持分卷")
        << U("组合框_分页 超级链接框_分页 组合框_分卷 超级链接框_分卷 选择框_分卷 选择框_高级 "
             "选择框_字数")
        << U("选择框_分卷");
    // Size mode locks the whole expression side, including the volume and advanced boxes, and
    // leaves only its own toggle and the size edit.
    QTest::newRow("按字数分") << U("按字数分") << U("选择框_字数 编辑框_字数") << U("选择框_字数");
    // A mode text that is none of the three known ones must start like 直接分页, so the row repeats
    // the values of the first.
    QTest::newRow("other") << U("随便")
                           << U("组合框_分页 超级链接框_分页 选择框_分卷 选择框_高级 选择框_字数")
                           << U("");
  }
  void startStateFollowsTheProgramMode() {
    QFETCH(QString, mode);
    QFETCH(QString, enabled);
    QFETCH(QString, checked);
    // The mode has to be stored before the dialog is built, because the dialog gets its defaults
    // from the reading done in the constructor call.
    QVERIFY(config_->SetPaginationMode(ToGbk(mode)));
    FirstOpenDialog dialog(prompt_, novelConfig_, "", ReadFirstOpenDefaults(*config_));
    QCOMPARE(EnabledControls(dialog), enabled);
    QCOMPARE(CheckedBoxes(dialog), checked);
    // A usable link is blue, an unusable one gray.
    for (const char* link : {"超级链接框_分页", "超级链接框_分卷"}) {
      auto* label = Child<QLabel>(&dialog, link);
      // The colour comes from the style sheet and not from the enabled state alone, so both have
      // to change together.
      QVERIFY(label->styleSheet().contains(label->isEnabled() ? U("#0000FF") : U("#808080")));
    }
  }

  void sizeModeToggleThenOkWritesSizeModeWithTheTypedSize() {
    FirstOpenDialog dialog(prompt_, novelConfig_, "山海"_gbk, ReadFirstOpenDefaults(*config_));
    Child<QCheckBox>(&dialog, "选择框_字数")->click();
    QCOMPARE(EnabledControls(dialog), U("选择框_字数 编辑框_字数"));
    auto* size = Child<QLineEdit>(&dialog, "编辑框_字数");
    // The preset is selected so that the typed digits replace it. Without the selection they would
    // meet a box that is already full.
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("5000"));
    QCOMPARE(size->text(), U("5000"));
    Child<QPushButton>(&dialog, "按钮2")->click();
    QVERIFY(dialog.accepted());
    // The mode and the size come from the dialog's controls, and both go to the novel's file.
    QCOMPARE(Stored(novelConfig_, "分页方式"), "按字数分"_gbk);
    QCOMPARE(Stored(novelConfig_, "分页字数"), Gbk("5000"));
    QCOMPARE(Stored(novelConfig_, "小说名称"), "山海"_gbk);
    QCOMPARE(config_->PageSize(), Gbk("10000"));  // the program default is not touched

    // The dialog object still works after OK. Leaving size mode must bring back the same usable
    // controls as at the start in 直接分页.
    Child<QCheckBox>(&dialog, "选择框_字数")->click();
    QCOMPARE(EnabledControls(dialog),
             U("组合框_分页 超级链接框_分页 选择框_分卷 选择框_高级 选择框_字数"));
  }

  void theSizeBoxTakesAtMostFourDigits() {
    QVERIFY(config_->SetPaginationMode("按字数分"_gbk));
    FirstOpenDialog dialog(prompt_, novelConfig_, "", ReadFirstOpenDefaults(*config_));
    auto* size = Child<QLineEdit>(&dialog, "编辑框_字数");
    QCOMPARE(size->text(), U("10000"));  // the preset has five
    // The cursor goes to the end with nothing selected, so the 7 would have to be appended. The
    // preset 10000 is already over the limit of four, which must block further typing but not
    // shorten the preset.
    size->end(false);
    QTest::keyClicks(size, QStringLiteral("7"));
    QCOMPARE(size->text(), U("10000"));
    size->clear();
    // The letter is dropped and the 5 finds no room, so 1234 remains.
    QTest::keyClicks(size, QStringLiteral("12a345"));
    QCOMPARE(size->text(), U("1234"));
  }

  void okWithoutChangesWritesTheDefaultPatterns() {
    QVERIFY(config_->SetPaginationMode("支持分卷"_gbk));
    FirstOpenDialog dialog(prompt_, novelConfig_, "山海"_gbk, ReadFirstOpenDefaults(*config_));
    Child<QLineEdit>(&dialog, "编辑框2")->setText(U("某人"));  // the author is never stored
    Child<QPushButton>(&dialog, "按钮2")->click();
    QVERIFY(dialog.accepted());
    QCOMPARE(Stored(novelConfig_, "分页方式"), "支持分卷"_gbk);
    // The file gets the full pattern, not the X expression that the box shows.
    QCOMPARE(Stored(novelConfig_, "页表达式"), DefaultPageExpr());
    QCOMPARE(Stored(novelConfig_, "卷表达式"), DefaultVolumeExpr());
    // The page size is written in this mode too, although no page is cut by size.
    QCOMPARE(Stored(novelConfig_, "分页字数"), Gbk("10000"));
    // The raw bytes of the file are searched, so the author would be noticed under any key or
    // section.
    QVERIFY(Find(ReadFileBytes(novelConfig_).value_or(""), "某人"_gbk) == kNone);
    QVERIFY(prompt_.shown.empty());
  }

  void advancedModeShowsPatternsAndStoresTypedOnes() {
    FirstOpenDialog dialog(prompt_, novelConfig_, "", ReadFirstOpenDefaults(*config_));
    auto* page = Child<QComboBox>(&dialog, "组合框_分页");
    // Advanced mode replaces the expressions in both boxes by the patterns they stand for.
    Child<QCheckBox>(&dialog, "选择框_高级")->click();
    QCOMPARE(ToGbk(page->currentText()), DefaultPageExpr());
    QCOMPARE(ToGbk(Child<QComboBox>(&dialog, "组合框_分卷")->currentText()), DefaultVolumeExpr());
    // The link edits what X stands for, and a pattern has its digits written out, so the link is
    // locked while patterns are shown.
    QVERIFY(!Child<QLabel>(&dialog, "超级链接框_分页")->isEnabled());
    page->lineEdit()->selectAll();
    test::TypeText(page->lineEdit(), U("^第([0-9]{1,3})回(.*?)\\n"));
    Child<QPushButton>(&dialog, "按钮2")->click();
    // A typed pattern is stored as it stands, without conversion. The mode stays 直接分页, since
    // advanced is a way of entering patterns and not a mode of its own.
    QCOMPARE(Stored(novelConfig_, "页表达式"), "^第([0-9]{1,3})回(.*?)\\n"_gbk);
    QCOMPARE(Stored(novelConfig_, "分页方式"), "直接分页"_gbk);
  }

  void choosingAPresetShowsItsExpression() {
    FirstOpenDialog dialog(prompt_, novelConfig_, "", ReadFirstOpenDefaults(*config_));
    auto* page = Child<QComboBox>(&dialog, "组合框_分页");
    Child<QCheckBox>(&dialog, "选择框_高级")->click();
    page->setCurrentIndex(1);
    // Changing the index from code does not emit activated(), which Qt keeps for a choice by the
    // user, so the signal is sent by hand.
    emit page->activated(1);  // as a pick from the list
    QCOMPARE(page->currentText(), U("第X节[ |　]*"));
    // A preset is an X expression, so choosing one leaves advanced mode. The volume box goes back
    // from its pattern to an expression as well, though nothing was chosen there.
    QVERIFY(!Child<QCheckBox>(&dialog, "选择框_高级")->isChecked());
    QCOMPARE(Child<QComboBox>(&dialog, "组合框_分卷")->currentText(), U("第X卷[ |　]*"));
    QVERIFY(Child<QLabel>(&dialog, "超级链接框_分页")->isEnabled());
  }

  void theDigitLinkUsesTheEditedClass() {
    QVERIFY(config_->SetPaginationMode("支持分卷"_gbk));
    FirstOpenDialog dialog(prompt_, novelConfig_, "", ReadFirstOpenDefaults(*config_));
    std::vector<Gbk> asked;
    dialog.SetDigitClassEditor([&](const Gbk& digitClass) -> std::optional<Gbk> {
      asked.push_back(digitClass);
      if (asked.size() == 1) return Gbk("([0-9]{1,3})");
      return std::nullopt;  // cancelled: the class stays
    });
    QTest::mouseClick(Child<QLabel>(&dialog, "超级链接框_分页"), Qt::LeftButton);
    QTest::mouseClick(Child<QLabel>(&dialog, "超级链接框_分卷"), Qt::LeftButton);
    QCOMPARE(asked.size(), std::size_t{2});
    QCOMPARE(asked[0], DefaultDigitClass());
    // The page and the volume have separate digit classes: the second link is still handed the
    // default after the first one was changed.
    QCOMPARE(asked[1], DefaultDigitClass());
    Child<QPushButton>(&dialog, "按钮2")->click();
    // The new class takes the place of X, so 第X章 becomes 第([0-9]{1,3})章, while the cancelled edit
    // leaves the volume pattern at its default.
    QCOMPARE(Stored(novelConfig_, "页表达式"), "第([0-9]{1,3})章[ |　](.*?)\\n"_gbk);
    QCOMPARE(Stored(novelConfig_, "卷表达式"), DefaultVolumeExpr());
  }

  void theDigitLinkOpensTheDigitClassDialog() {
    FirstOpenDialog dialog(prompt_, novelConfig_, "", ReadFirstOpenDefaults(*config_));
    dialog.show();
    bool seen = false;
    // The click below does not return while the modal digit dialog is open. The timer is therefore
    // started first, and its function runs inside that dialog's event loop.
    QTimer::singleShot(0, this, [&] {
      auto* digits = qobject_cast<DigitClassDialog*>(QApplication::activeModalWidget());
      if (digits == nullptr) return;
      seen = true;
      Child<QCheckBox>(digits, "选择框2")->click();  // leave only the ASCII digits
      Child<QPushButton>(digits, "按钮2")->click();
    });
    QTest::mouseClick(Child<QLabel>(&dialog, "超级链接框_分页"), Qt::LeftButton);
    QVERIFY(seen);
    // Only the characters were changed, so the range {1,10} of the default stays.
    QCOMPARE(dialog.form().pageDigits(), Gbk("([0-9]{1,10})"));
  }

  void cancelAnsweredNoKeepsTheDialogWithItsEntries() {
    FirstOpenDialog dialog(prompt_, novelConfig_, "山海"_gbk, ReadFirstOpenDefaults(*config_));
    dialog.show();
    Child<QLineEdit>(&dialog, "编辑框1")->setText(U("别名"));
    // One prepared answer serves one question. The second click on 取消 finds none left and gets the
    // prompt's usual Yes.
    prompt_.answers = {prompt::kAnswerNo};
    Child<QPushButton>(&dialog, "按钮1")->click();
    QCOMPARE(prompt_.shown.size(), std::size_t{1});
    QCOMPARE(prompt_.shown[0].text, U("是否取消该小说的打开？"));
    QCOMPARE(prompt_.shown[0].title, U("询问"));
    QCOMPARE(prompt_.shown[0].flags, 36);
    QVERIFY(dialog.isVisible());
    QCOMPARE(Child<QLineEdit>(&dialog, "编辑框1")->text(), U("别名"));

    Child<QPushButton>(&dialog, "按钮1")->click();  // Yes
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.accepted());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // A cancelled opening must not leave a configuration file behind.
    QVERIFY(!FileExists(novelConfig_));

    // Esc and the close box ask the same question; No keeps the dialog.
    dialog.show();
    // Two answers are needed, one for Esc and one for the close box. With the two questions before
    // them the count reaches four, so shown[3] belongs to close().
    prompt_.answers = {prompt::kAnswerNo, prompt::kAnswerNo};
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    dialog.close();
    QVERIFY(dialog.isVisible());
    QCOMPARE(prompt_.shown.size(), std::size_t{4});
    QCOMPARE(prompt_.shown[3].text, U("是否取消该小说的打开？"));
    QCOMPARE(Child<QLineEdit>(&dialog, "编辑框1")->text(), U("别名"));
  }

  void runReportsOkCancelAndClose() {
    // Each call builds its own dialog on the same path and queues the act, which runs once Run()
    // has started its event loop. The novel's file carries over between calls, so the calls that
    // cancel must come before the one that accepts.
    const auto runWith = [&](const std::function<void(QDialog*)>& act) {
      FirstOpenDialog dialog(prompt_, novelConfig_, "", ReadFirstOpenDefaults(*config_));
      QTimer::singleShot(0, &dialog, [&dialog, act] { act(&dialog); });
      return dialog.Run();
    };
    QVERIFY(!runWith([](QDialog* d) { d->close(); }));  // Yes
    QVERIFY(!FileExists(novelConfig_));
    QVERIFY(!runWith([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }));  // Yes
    // Close and Esc have asked once each. A higher count would mean that one of them asks again
    // while the dialog is closing.
    QCOMPARE(prompt_.shown.size(), std::size_t{2});
    QCOMPARE(prompt_.shown[1].text, U("是否取消该小说的打开？"));
    QVERIFY(!runWith([](QDialog* d) { Child<QPushButton>(d, "按钮1")->click(); }));  // Yes
    QVERIFY(!FileExists(novelConfig_));
    QVERIFY(runWith([](QDialog* d) { Child<QPushButton>(d, "按钮2")->click(); }));
    QVERIFY(FileExists(novelConfig_));
  }

  // Return accepts the dialog wherever the focus is: "确定" is the default button.
  void returnAccepts_data() {
    QTest::addColumn<QString>("focus");
    for (const char* name : {"编辑框1", "编辑框2", "组合框_分页", "选择框_分卷", "选择框_高级"})
      QTest::newRow(name) << U(name);
  }
  // The focus is put on a different kind of control in each row, since edits and combo boxes
  // handle keys themselves and could swallow Return before it reaches the default button.
  void returnAccepts() {
    QFETCH(QString, focus);
    FirstOpenDialog dialog(prompt_, novelConfig_, "山海"_gbk, ReadFirstOpenDefaults(*config_));
    QVERIFY(Child<QPushButton>(&dialog, "按钮2")->isDefault());
    dialog.show();
    // Focus can only be given reliably in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QWidget* widget = dialog.findChild<QWidget*>(focus);
    // The keyboard input of an editable combo box goes to its inner line edit, so the key has to
    // be sent there.
    if (auto* combo = qobject_cast<QComboBox*>(widget)) widget = combo->lineEdit();
    widget->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(widget, Qt::Key_Return);
    QVERIFY(!dialog.isVisible());
    QVERIFY(dialog.accepted());
    QCOMPARE(Stored(novelConfig_, "小说名称"), "山海"_gbk);
    QVERIFY(prompt_.shown.empty());
  }

  void aFailedWriteSaysSoAndKeepsTheDialogOpen() {
    FirstOpenDialog dialog(prompt_, novelConfig_, "山海"_gbk, ReadFirstOpenDefaults(*config_));
    dialog.show();
    // From here on the file write fails, until the fault is cleared with nullopt.
    SetWriteFaultForTesting(0);
    Child<QPushButton>(&dialog, "按钮2")->click();
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.accepted());
    QCOMPARE(prompt_.shown.size(), std::size_t{1});
    // The message names the full path and gives the reason on a line of its own.
    QCOMPARE(
        prompt_.shown[0].text,
        U("小说配置文件写入失败：") + QString::fromStdString(novelConfig_) + U("\r\n磁盘空间不足"));
    QCOMPARE(prompt_.shown[0].title, U("错误"));
    QCOMPARE(prompt_.shown[0].flags, 16);
    // The failed write must not leave an empty or partial file at the novel's path.
    QVERIFY(!FileExists(novelConfig_));

    // With the fault gone, the same dialog is confirmed again. This shows that the failure kept
    // the entries and left OK usable.
    SetWriteFaultForTesting(std::nullopt);
    Child<QPushButton>(&dialog, "按钮2")->click();
    QVERIFY(dialog.accepted());
    QCOMPARE(Stored(novelConfig_, "小说名称"), "山海"_gbk);
  }

  void aNameWithALineBreakIsRefusedWithItsReason() {
    // A Linux file name may hold a line feed; it reaches the name box.
    FirstOpenDialog dialog(prompt_, novelConfig_, "山\n海"_gbk, ReadFirstOpenDefaults(*config_));
    dialog.show();
    Child<QPushButton>(&dialog, "按钮2")->click();
    QVERIFY(!dialog.accepted());
    QCOMPARE(prompt_.shown.size(), std::size_t{1});
    // Only the end of the text is compared: the reason, which follows the line break as in the
    // message for a failed write.
    QVERIFY(prompt_.shown[0].text.endsWith(U("\r\n设定值中含有换行符")));
    QVERIFY(!FileExists(novelConfig_));
  }

  // The best way found goes into the boxes; the preview shows what the boxes find.
  void foundHeadingsArePreselectedAndPreviewed_data() {
    QTest::addColumn<QByteArray>("novel");  // GBK
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("preview");
    // The preview counts all five headings but lists only the first three. There are no volume
    // lines, so the volume box keeps its default expression and 选择框_分卷 stays unticked.
    QTest::newRow("chapters") << QByteArray::fromStdString(Novel("回", 5)) << U("第X回 *")
                              << U("第X卷[ |　]*") << U("")
                              << U("找到 5 章：第一回 题一 / 第二回 题二 / 第三回 题三");
    // Six chapters have volume lines before the first and the fourth, which makes two volumes.
    // Finding them also ticks 选择框_分卷 and selects 第X部 * for it.
    QTest::newRow("volumes") << QByteArray::fromStdString(Novel("章", 6, true)) << U("第X章 *")
                             << U("第X部 *") << U("选择框_分卷")
                             << U("找到 2 卷 6 章：第一章 题一 / 第二章 题二 / 第三章 题三");
    std::string english;
    for (const char* n : {"I", "II", "III"}) {
      english += std::string("CHAPTER ") + n + "\r\n\r\n";
      for (int k = 0; k < 3; ++k)
        english += "It was a dark night and the wind blew over the moor.\r\n";
    }
    // These headings have no X expression, so the dialog switches to advanced mode and shows a
    // pattern. The volume box follows and shows the default volume pattern written out.
    QTest::newRow("pattern") << QByteArray::fromStdString(english)
                             << U("(?im)^Chapter[ \\t]+([IVXLCDM]{1,9})(?![A-Z0-9])(.*?)\\n")
                             << U("第([0-9|零○一二三四五六七八九十百千两]{1,10})卷[ |　](.*?)\\n")
                             << U("选择框_高级")
                             << U("找到 3 章：CHAPTER I / CHAPTER II / CHAPTER III");
  }
  void foundHeadingsArePreselectedAndPreviewed() {
    QFETCH(QByteArray, novel);
    QFETCH(QString, page);
    QFETCH(QString, volume);
    QFETCH(QString, checked);
    QFETCH(QString, preview);
    const Gbk text = novel.toStdString();
    FirstOpenDialog dialog(prompt_, novelConfig_, "山海"_gbk, ReadFirstOpenDefaults(*config_));
    // The spy is connected before the search starts, so that the first signal cannot be missed.
    QSignalSpy shown(dialog.preview(), &HeadingPreview::previewShown);
    dialog.FindHeadingsIn(text);
    // Both conditions are needed: a preview has been shown, and it belongs to the present contents
    // of the boxes and not to earlier ones.
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty() && dialog.preview()->upToDate(), 20000);
    QCOMPARE(Child<QComboBox>(&dialog, "组合框_分页")->currentText(), page);
    QCOMPARE(Child<QComboBox>(&dialog, "组合框_分卷")->currentText(), volume);
    QCOMPARE(CheckedBoxes(dialog), checked);
    QCOMPARE(Child<QLabel>(&dialog, "标签_预览")->text(), preview);
    QCOMPARE(Child<QLabel>(&dialog, "标签_预览")->parentWidget(),
             Child<QWidget>(&dialog, "分组框1"));

    // OK stores what the boxes show.
    Child<QPushButton>(&dialog, "按钮2")->click();
    QVERIFY(dialog.accepted());
    const Gbk storedPage = Stored(novelConfig_, "页表达式");
    // An X expression is turned into a pattern with the default digits before it is stored. In
    // advanced mode the box already holds the pattern, which is stored unchanged.
    QCOMPARE(storedPage, checked.contains(U("选择框_高级"))
                             ? ToGbk(page)
                             : ExpressionToPattern(ToGbk(page), DefaultDigitClass()));
    QCOMPARE(Stored(novelConfig_, "分页方式"),
             checked.contains(U("选择框_分卷")) ? "支持分卷"_gbk : "直接分页"_gbk);
  }

  // A pattern without an expression of its own, found in the novel or stored as the program's
  // default, comes back unchanged from every change between the modes.
  void aPatternSurvivesEveryRoundTrip_data() {
    QTest::addColumn<bool>("found");
    QTest::newRow("found in the novel") << true;
    QTest::newRow("program default") << false;
  }
  void aPatternSurvivesEveryRoundTrip() {
    QFETCH(bool, found);
    QString english = U("(?im)^Chapter[ \\t]+([IVXLCDM]{1,9})(?![A-Z0-9])(.*?)\\n");
    std::string text;
    for (const char* n : {"I", "II", "III"}) {
      text += std::string("CHAPTER ") + n + "\r\n\r\n";
      for (int k = 0; k < 3; ++k)
        text += "It was a dark night and the wind blew over the moor.\r\n";
    }
    // The pattern must be in the program configuration before the next line reads the defaults
    // from it.
    if (!found) QVERIFY(config_->Write("程序"_gbk, "页表达式"_gbk, ToGbk(english)));
    FirstOpenDialog dialog(prompt_, novelConfig_, "", ReadFirstOpenDefaults(*config_));
    auto* advanced = Child<QCheckBox>(&dialog, "选择框_高级");
    auto* page = Child<QComboBox>(&dialog, "组合框_分页");
    if (found) {
      dialog.FindHeadingsIn(text);
      QTRY_VERIFY_WITH_TIMEOUT(!dialog.preview()->suggestions().empty(), 20000);
      QVERIFY(dialog.preview()->suggestions().front().page.isPattern);
      // For a found pattern the expected text is taken from the suggestion itself, so the round
      // trip is checked against what the search really offered.
      english =
          QString::fromStdString(GbkToUtf8(dialog.preview()->suggestions().front().page.text));
    }
    QVERIFY(advanced->isChecked());
    QCOMPARE(page->currentText(), english);
    // Advanced mode is switched off and on again. The pattern has no X expression to be rebuilt
    // from, so the dialog has to remember it while the mode is off.
    advanced->click();
    QVERIFY(!advanced->isChecked());
    advanced->click();
    QCOMPARE(page->currentText(), english);
    // OK is pressed with advanced mode off this time, and the remembered pattern must still be
    // what is stored.
    advanced->click();
    Child<QPushButton>(&dialog, "按钮2")->click();
    QVERIFY(dialog.accepted());
    QCOMPARE(Stored(novelConfig_, "页表达式"), ToGbk(english));
  }

  void thePreviewFollowsTheBoxes() {
    // The novel has five 回 chapters under two volumes, so an expression for 章 finds none and one
    // for 回 finds five.
    const Gbk text = Novel("回", 5, true);
    FirstOpenDialog dialog(prompt_, novelConfig_, "", ReadFirstOpenDefaults(*config_));
    auto* page = Child<QComboBox>(&dialog, "组合框_分页");
    auto* label = Child<QLabel>(&dialog, "标签_预览");
    QSignalSpy shown(dialog.preview(), &HeadingPreview::previewShown);
    dialog.FindHeadingsIn(text);
    // Typed before the headings are found: the found ones do not replace it.
    page->lineEdit()->selectAll();
    test::TypeText(page->lineEdit(), U("第X章 *"));
    // The suggestions arrive first and the preview of the typed expression may follow later, so
    // the two are awaited one after the other. The checks after them would otherwise see a state
    // in between.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.preview()->suggestions().empty(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.preview()->upToDate() && !shown.isEmpty(), 20000);
    QCOMPARE(page->currentText(), U("第X章 *"));
    QCOMPARE(label->text(), U("找到 0 章"));

    // Each change of the boxes shows its own count.
    page->lineEdit()->selectAll();
    test::TypeText(page->lineEdit(), U("第X回 *"));
    QTRY_COMPARE_WITH_TIMEOUT(label->text(),
                              U("找到 5 章：第一回 题一 / 第二回 题二 / 第三回 题三"), 20000);
    // The volume box is usable only after this tick. Typing 第X部 * then adds the two volumes to the
    // count.
    Child<QCheckBox>(&dialog, "选择框_分卷")->click();
    auto* volume = Child<QComboBox>(&dialog, "组合框_分卷");
    volume->lineEdit()->selectAll();
    test::TypeText(volume->lineEdit(), U("第X部 *"));
    QTRY_COMPARE_WITH_TIMEOUT(label->text(),
                              U("找到 2 卷 5 章：第一回 题一 / 第二回 题二 / 第三回 题三"), 20000);
    // Size mode needs no headings.
    Child<QCheckBox>(&dialog, "选择框_字数")->click();
    // There is no wait here: switching to size mode must clear the label at once.
    QCOMPARE(label->text(), QString());
  }

  void aLongNovelIsSearchedWithoutHoldingUpTheDialog() {
    // About 30 MB: the search runs on the worker, so the call returns before it is done and the
    // dialog keeps handling events meanwhile.
    Gbk text;
    // Nine chapters are repeated until the text reaches 30,000,000 bytes, so the numbering starts
    // again at 第一章 in every copy.
    const Gbk chapters = Novel("章", 9);
    while (text.size() < 30'000'000) text += chapters;
    FirstOpenDialog dialog(prompt_, novelConfig_, "", ReadFirstOpenDefaults(*config_));
    dialog.show();
    dialog.FindHeadingsIn(text);
    // The label already shows that the search is under way while the suggestions are still empty.
    // Together they show that the call did not wait for the result.
    QCOMPARE(Child<QLabel>(&dialog, "标签_预览")->text(), U("正在查找章节标题…"));
    QVERIFY(dialog.preview()->suggestions().empty());
    auto* name = Child<QLineEdit>(&dialog, "编辑框1");
    name->setText(U("长篇"));
    // An edit made during the search must reach the form right away.
    QCOMPARE(dialog.form().novelName(), "长篇"_gbk);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.preview()->suggestions().empty(), 60000);
    QCOMPARE(Child<QComboBox>(&dialog, "组合框_分页")->currentText(), U("第X章 *"));
    // Closing while a preview pass may still run waits for it and leaves nothing behind.
  }

  // The body line of the way found shows with its text; an edit of the headings makes it stale,
  // a typed line replaces it, and OK stores what the row shows.
  void theBodyLineIsShownEditedAndStored() {
    const Gbk text = PagedListNovel();
    FirstOpenDialog dialog(prompt_, novelConfig_, "山海"_gbk, ReadFirstOpenDefaults(*config_));
    QSignalSpy checked(dialog.preview(), &HeadingPreview::checkShown);
    dialog.FindHeadingsIn(text);
    QTRY_VERIFY_WITH_TIMEOUT(!checked.isEmpty() && dialog.preview()->checkUpToDate(), 20000);
    auto* box = Child<QLineEdit>(&dialog, "编辑框_正文起始行");
    auto* lineText = Child<QLabel>(&dialog, "标签_正文起始行内容");
    auto* preview = Child<QLabel>(&dialog, "标签_预览");
    // The suggestion carries the line where the body starts, and the row shows that number with
    // the line's own text.
    QCOMPARE(dialog.preview()->suggestions().front().bodyLine, 10);
    QCOMPARE(box->text(), U("10"));
    QCOMPARE(lineText->text(), U("第一回 题一"));
    QCOMPARE(preview->text(), U("找到 5 章：第一回 题一 / 第二回 题二 / 第三回 题三"));

    // Another expression: the line was found for the one before.
    auto* page = Child<QComboBox>(&dialog, "组合框_分页");
    page->lineEdit()->selectAll();
    test::TypeText(page->lineEdit(), U("第X回 "));
    QCOMPARE(box->text(), QString());
    QCOMPARE(lineText->text(), QString());
    test::TypeText(page->lineEdit(), U("*"));  // back to the expression found
    QCOMPARE(box->text(), U("10"));

    // A typed line, counted from.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("2"));
    QCOMPARE(lineText->text(), U("目录"));
    QTRY_COMPARE_WITH_TIMEOUT(preview->text(),
                              U("找到 10 章：第一回 题一……1 / 第二回 题二……4 / 第三回 题三……7"),
                              20000);
    QTest::keyClicks(box, QStringLiteral("00"));
    QCOMPARE(lineText->text(), U("（没有这一行）"));
    QTRY_COMPARE_WITH_TIMEOUT(preview->text(), U("找到 0 章"), 20000);
    // Two backspaces turn 200 back into 2, the value that OK has to store below.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);

    // Size mode has no body line.
    Child<QCheckBox>(&dialog, "选择框_字数")->click();
    QVERIFY(!box->isEnabled());
    Child<QCheckBox>(&dialog, "选择框_字数")->click();
    // Going through size mode only locks the box. The typed 2 must survive it, as the stored value
    // shows.
    QVERIFY(box->isEnabled());

    Child<QPushButton>(&dialog, "按钮2")->click();
    QVERIFY(dialog.accepted());
    QCOMPARE(Stored(novelConfig_, "正文起始行"), Gbk("2"));
  }

  // The check line says what looks wrong in the boxes' contents and offers the way found when it
  // has fewer findings; following the offer puts it into the boxes.
  void theCheckLineOffersTheWayFound() {
    const Gbk text = SectionedNovel();
    FirstOpenDialog dialog(prompt_, novelConfig_, "", ReadFirstOpenDefaults(*config_));
    QSignalSpy checked(dialog.preview(), &HeadingPreview::checkShown);
    dialog.FindHeadingsIn(text);
    QTRY_VERIFY_WITH_TIMEOUT(!checked.isEmpty() && dialog.preview()->checkUpToDate(), 20000);
    auto* checkLine = Child<QLabel>(&dialog, "标签_体检");
    auto* page = Child<QComboBox>(&dialog, "组合框_分页");
    QCOMPARE(page->currentText(), U("第X回 *"));
    QCOMPARE(Shown(checkLine), QString());  // nothing looks wrong

    // A pattern of the user's own for the sections, which are no chapters.
    Child<QCheckBox>(&dialog, "选择框_高级")->click();
    // The pattern matches sections instead of chapters. One number is missing among them, which
    // gives the check something to report.
    page->setEditText(U("(?m)^第(.*?)节(.*?)\\n"));
    // The offer is awaited together with the check, since the line compared next contains both the
    // finding and the proposal.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.preview()->checkUpToDate() && dialog.preview()->offer(), 20000);
    QCOMPARE(Shown(checkLine), U("目录体检：第三节缺失 改用“第X回 *”（6 章，没有问题）"));
    QVERIFY(checkLine->toolTip().contains(U("第三节缺失")));

    // The link is followed by sending the label's signal, which spares the test from finding the
    // link's position in the text.
    emit checkLine->linkActivated(QStringLiteral("next"));
    QCOMPARE(page->currentText(), U("第X回 *"));
    // The offered way is an X expression, so accepting it also leaves advanced mode.
    QVERIFY(!Child<QCheckBox>(&dialog, "选择框_高级")->isChecked());
    QTRY_VERIFY_WITH_TIMEOUT(dialog.preview()->checkUpToDate(), 20000);
    // The check runs again for the new contents and has no finding left, so the line is empty.
    QCOMPARE(Shown(checkLine), QString());
    QCOMPARE(Child<QLabel>(&dialog, "标签_预览")->text(),
             U("找到 6 章：第一回 题一 / 第二回 题二 / 第三回 题三"));
    Child<QPushButton>(&dialog, "按钮2")->click();
    QCOMPARE(Stored(novelConfig_, "页表达式"),
             ExpressionToPattern("第X回 *"_gbk, DefaultDigitClass()));
  }

  // A pattern that can match an empty line would make every line a heading: OK refuses it with
  // its reason, and the dialog stays with its entries.
  void okRefusesAPatternThatMatchesAnEmptyLine_data() { test::AddEmptyLineRefusalRows(); }
  void okRefusesAPatternThatMatchesAnEmptyLine() {
    QFETCH(QString, page);
    QFETCH(QString, volume);
    QFETCH(QString, refusal);
    FirstOpenDialog dialog(prompt_, novelConfig_, "山海"_gbk, ReadFirstOpenDefaults(*config_));
    dialog.show();
    // Advanced mode is switched on first, so that the texts set below are taken as patterns and
    // not as X expressions.
    Child<QCheckBox>(&dialog, "选择框_高级")->click();
    // A row with an empty volume tests the page pattern alone. Otherwise volumes are switched on
    // too, so that the volume pattern takes part in the check.
    if (!volume.isEmpty()) {
      Child<QCheckBox>(&dialog, "选择框_分卷")->click();
      Child<QComboBox>(&dialog, "组合框_分卷")->setEditText(volume);
    }
    Child<QComboBox>(&dialog, "组合框_分页")->setEditText(page);
    Child<QPushButton>(&dialog, "按钮2")->click();
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.accepted());
    QCOMPARE(prompt_.shown.size(), std::size_t{1});
    QCOMPARE(prompt_.shown[0].text, refusal);
    QCOMPARE(prompt_.shown[0].title, U("错误"));
    QCOMPARE(prompt_.shown[0].flags, 16);
    // The refusal comes before the write, so no file may exist.
    QVERIFY(!FileExists(novelConfig_));
    QCOMPARE(Child<QComboBox>(&dialog, "组合框_分页")->currentText(), page);
  }

  void focusedNameAndAuthorBoxesAreHighlightedAndSelected() {
    FirstOpenDialog dialog(prompt_, novelConfig_, "山海"_gbk, ReadFirstOpenDefaults(*config_));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* name = Child<QLineEdit>(&dialog, "编辑框1");
    auto* author = Child<QLineEdit>(&dialog, "编辑框2");
    author->setFocus(Qt::MouseFocusReason);
    // Any selection that came with the focus is removed, so the selection awaited next must have
    // been made by the dialog afterwards.
    author->deselect();
    QTRY_COMPARE(author->selectedText(), U("小说作者"));
    // lastFocus() gives 2 for the author box and 1 for the name box.
    QCOMPARE(dialog.lastFocus(), 2);
    QCOMPARE(author->palette().color(QPalette::Text), QColor(0, 0, 0xFF));
    name->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(name->selectedText(), U("山海"));
    QCOMPARE(dialog.lastFocus(), 1);
    // The author box turns gray again once the focus has moved to the name box; blue marks only
    // the box in use.
    QCOMPARE(author->palette().color(QPalette::Text), QColor(0x80, 0x80, 0x80));
    // The timer must not keep running after the text has been selected.
    QVERIFY(!Child<QTimer>(&dialog, "时钟1")->isActive());
  }

 private:
  static Gbk ToGbk(const QString& text) { return Utf8ToGbk(text.toStdString()); }

  // The usable pagination controls, in the order of the state table.
  static QString EnabledControls(const QDialog& dialog) {
    QStringList names;
    for (const char* name : {"组合框_分页", "超级链接框_分页", "组合框_分卷", "超级链接框_分卷",
                             "选择框_分卷", "选择框_高级", "选择框_字数", "编辑框_字数"}) {
      if (Child<QWidget>(&dialog, name)->isEnabled()) names << U(name);
    }
    return names.join(QLatin1Char(' '));
  }
  // The names follow the order of this list, and an expected string with several names has to keep
  // it.
  static QString CheckedBoxes(const QDialog& dialog) {
    QStringList names;
    for (const char* name : {"选择框_分卷", "选择框_高级", "选择框_字数"}) {
      if (Child<QCheckBox>(&dialog, name)->isChecked()) names << U(name);
    }
    return names.join(QLatin1Char(' '));
  }

  std::unique_ptr<test::DialogTestHome> home_;
  // The program-wide settings. A dialog sees only what ReadFirstOpenDefaults() returned when it
  // was built, so a test changes them before that.
  std::unique_ptr<ProgramConfig> config_;
  // The path of the novel's own file in the test home, which does not exist until an accepted OK
  // writes it.
  std::string novelConfig_;
  RecordingUserPrompt prompt_;
};

}  // namespace mz

MZ_DIALOG_TEST_MAIN(mz::FirstOpenDialogTest)
#include "first_open_dialog_test.moc"
