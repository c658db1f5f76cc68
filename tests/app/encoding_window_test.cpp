// The encoding a novel is read in, as the reader window offers it: "文字编码" of the View menu, the
// preview of the first lines in the chosen encoding, the novel read again in it, the choice kept in
// the novel's settings file and read at the next open, and the status bar's note on a file that
// mixes encodings.

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTreeWidget>
#include <QtTest>

#include "app/novel/encoding_dialog.h"
#include "app/reader/main_window.h"
#include "app/shell/window_parts.h"
#include "core/config/novel_config.h"
#include "core/text/encoding.h"
#include "gui_test_support.h"

namespace mz {
namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

const char* const kCaptions[] = {"自动",      "GBK",      "GB18030", "UTF-8", "Big5（含HKSCS）",
                                 "UTF-16 LE", "UTF-16 BE"};

// The novel of every case: two chapters, "直接分页" set in its settings file.
constexpr char kNovel[] = "第一章 山水\r\n天地玄黄。\r\n第二章 日月\r\n宇宙洪荒。\r\n";
// The same in Big5 (traditional: 黃).
constexpr char kBig5Text[] = "第一章 山水\r\n天地玄黃。\r\n第二章 日月\r\n宇宙洪荒。\r\n";
const QByteArray kBig5 = QByteArray(
    "\xB2\xC4\xA4\x40\xB3\xB9\x20\xA4\x73\xA4\xF4\x0D\x0A\xA4\xD1\xA6\x61\xA5\xC8\xB6\xC0\xA1\x43"
    "\x0D\x0A\xB2\xC4\xA4\x47\xB3\xB9\x20\xA4\xE9\xA4\xEB\x0D\x0A\xA6\x74\xA9\x7A\xAC\x78\xAF\xEE"
    "\xA1\x43\x0D\x0A");

struct EncodingReader : test::Reader {
  const test::TempHome& home;
  QString path;
  explicit EncodingReader(const test::TempHome& h) : home(h) {}

  // Writes the novel's bytes and its settings file (its pagination mode, `stored` as its chosen
  // encoding).
  void Write(const QByteArray& bytes, EncodingChoice stored = EncodingChoice::Auto,
             const char* mode = "直接分页") {
    path = home.path() + QStringLiteral("/novels/novel.txt");
    home.WriteFile(QStringLiteral("novels/novel.txt"), bytes);
    QVERIFY(config().SetPaginationMode(Utf8ToGbk(mode)));
    QVERIFY(config().SetChosenEncoding(stored));
  }
  [[nodiscard]] NovelConfig config() const {
    return NovelConfig(home.path().toStdString() + "/novels/novel.mzcfg");
  }
  [[nodiscard]] QByteArray configBytes() const {
    QFile file(home.path() + QStringLiteral("/novels/novel.mzcfg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void Open() { window->OpenNovel(Utf8ToGbk(path.toStdString())); }
  [[nodiscard]] QString Item(int index) const {
    return QString::fromStdString(GbkToUtf8(window->state().contents.Text(index)));
  }
  [[nodiscard]] QMenu* Menu() const { return window->findChild<QMenu*>(U("文字编码")); }
  // The menu's captions as it shows them, the checked one in brackets, "-" before disabled ones.
  [[nodiscard]] QStringList Entries() const {
    emit Menu()->aboutToShow();
    QStringList entries;
    for (QAction* entry : Menu()->actions()) {
      QString caption = entry->isChecked() ? '[' + entry->text() + ']' : entry->text();
      entries << (entry->isEnabled() ? caption : '-' + caption);
    }
    return entries;
  }
  QAction* Entry(int index) const { return Menu()->actions().at(index); }
};

struct Preview {
  QString heading;
  QString lines;
};

// Waits for the preview of the next EncodingDialog, keeps it, and presses `button`.
void AnswerPreview(Preview& seen, const char* button) {
  test::WhenModal<EncodingDialog>([&seen, button](EncodingDialog* dialog) {
    QTRY_VERIFY_WITH_TIMEOUT(dialog->previewShown(), 20000);
    seen.heading = dialog->findChild<QLabel*>(U("标签_编码"))->text();
    seen.lines = dialog->findChild<QPlainTextEdit*>(U("编辑框_开头"))->toPlainText();
    dialog->findChild<QPushButton*>(U(button))->click();
  });
}

QStringList Marked(int checked, bool enabled = true) {
  QStringList entries;
  for (int i = 0; i < 7; ++i) {
    QString caption = U(kCaptions[i]);
    if (i == checked) caption = '[' + caption + ']';
    entries << (enabled ? caption : '-' + caption);
  }
  return entries;
}

}  // namespace

class EncodingWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void ChoiceRereadsTheNovel_data();
  void ChoiceRereadsTheNovel();
  void StoredChoiceIsReadAndAutoRemovesIt();
  void MixedFileSaysWhatCouldNotBeRead();
};

void EncodingWindowTest::ChoiceRereadsTheNovel_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("stored");  // the entry of the encoding the novel is read in first
  QTest::addColumn<int>("entry");   // the entry chosen
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("text");  // the novel read in it
  const QString text = U(kNovel);
  QTest::newRow("UTF-16 LE") << QByteArray(QStringEncoder(QStringConverter::Utf16LE)(text)) << 1
                             << 5 << U("UTF-16LE") << text;
  QTest::newRow("UTF-16 BE") << QByteArray(QStringEncoder(QStringConverter::Utf16BE)(text)) << 1
                             << 6 << U("UTF-16BE") << text;
  QTest::newRow("UTF-8") << text.toUtf8() << 1 << 3 << U("UTF-8") << text;
  QTest::newRow("Big5") << kBig5 << 1 << 4 << U("Big5") << U(kBig5Text);
  QTest::newRow("GB18030") << test::GbkBytes(U(kNovel)) << 3 << 2 << U("GB18030") << text;
}

void EncodingWindowTest::ChoiceRereadsTheNovel() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, stored);
  QFETCH(int, entry);
  QFETCH(QString, name);
  QFETCH(QString, text);
  test::TempHome home;
  EncodingReader reader(home);
  // Kept in another encoding and cut by size (its lines make no headings in that encoding).
  reader.Write(bytes, kEncodingChoices[stored], "按字数分");
  QVERIFY(reader.window->Start({}));
  QCOMPARE(reader.Entries(), Marked(0, false));  // no novel open
  reader.Open();
  QCOMPARE(reader.Entries(), Marked(stored));
  QVERIFY(reader.window->state().novelText != Utf8ToGbk(text.toStdString()));

  Preview seen;
  AnswerPreview(seen, "按钮_确定");
  reader.Entry(entry)->trigger();
  QCOMPARE(seen.heading, U("按 %1 读取，小说开头是这样的：").arg(name));
  QVERIFY2(seen.lines.startsWith(text.left(10).replace(U("\r\n"), U("\n"))),
           qPrintable(seen.lines));
  // Read again in it; the choice kept and marked.
  QCOMPARE(reader.window->state().novelText, Utf8ToGbk(text.toStdString()));
  QCOMPARE(reader.config().ChosenEncoding(), kEncodingChoices[entry]);
  QVERIFY(reader.configBytes().contains(QByteArray::fromStdString(
      Utf8ToGbk("文字编码=") + EncodingChoiceName(kEncodingChoices[entry]))));
  QCOMPARE(reader.Entries(), Marked(entry));
}

void EncodingWindowTest::StoredChoiceIsReadAndAutoRemovesIt() {
  test::TempHome home;
  EncodingReader reader(home);
  // A Big5 novel its settings file says to read in GBK: it opens as GBK bytes (cut by size: its
  // lines make no headings then).
  reader.Write(kBig5, EncodingChoice::Gbk, "按字数分");
  QVERIFY(reader.window->Start({}));
  reader.Open();
  QCOMPARE(reader.Entries(), Marked(1));
  QCOMPARE(reader.window->state().novelText, kBig5.toStdString());

  // A preview that is cancelled changes nothing.
  Preview seen;
  AnswerPreview(seen, "按钮_取消");
  reader.Entry(3)->trigger();
  QCOMPARE(seen.heading, U("按 UTF-8 读取，小说开头是这样的："));
  QCOMPARE(reader.config().ChosenEncoding(), EncodingChoice::Gbk);
  QCOMPARE(reader.Entries(), Marked(1));

  // 自动: the encoding found, the novel read in it, and no key left.
  AnswerPreview(seen, "按钮_确定");
  reader.Entry(0)->trigger();
  QCOMPARE(seen.heading, U("自动识别为 Big5，小说开头是这样的："));
  QVERIFY2(seen.lines.startsWith(U("第一章 山水\n天地玄黃。")), qPrintable(seen.lines));
  QCOMPARE(reader.window->state().novelText, Utf8ToGbk(kBig5Text));
  QVERIFY(!reader.configBytes().contains(test::GbkBytes(U("文字编码"))));
  QCOMPARE(reader.Entries(), Marked(0));
}

void EncodingWindowTest::MixedFileSaysWhatCouldNotBeRead() {
  test::TempHome home;
  EncodingReader reader(home);
  // GBK lines and one UTF-8 line: read as GBK, the UTF-8 line's six bytes not readable in it.
  reader.Write(test::GbkBytes(U("第一章 山水\r\n天地玄黄。\r\n")) + U("混合\r\n").toUtf8() +
               test::GbkBytes(U("第二章 日月\r\n宇宙洪荒。\r\n")));
  QVERIFY(reader.window->Start({}));
  reader.Open();
  StatusBar* status = reader.window->statusBarParts();
  QCOMPARE(status->Note(), U("按 GBK 读取，6 字节无法识别"));
  QCOMPARE(reader.Item(1), U("第一章 山水"));

  // A clean file says nothing.
  reader.Write(test::GbkBytes(U(kNovel)));
  reader.Open();
  QCOMPARE(status->Note(), QString());
}

}  // namespace mz

MZ_GUI_TEST_MAIN(mz::EncodingWindowTest)
#include "encoding_window_test.moc"
