/*
 * Shows a text as a grid of pinyin cells and reads a clicked cell aloud. Open drives the sequence:
 * it readies the voice, widens the caller's text in place, cuts it into cells, and only then
 * creates, fills and places the popup. Each cell is a label that paints its own two lines and
 * carries its GBK caption as a property; a right click leads back to the popup, which turns that
 * caption into speech. The hidden template label must exist before the cells are built, as they
 * take their font and object name from it.
 */
#include "app/pinyin/pinyin_popup.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "app/shell/dialog_parts.h"
#include "app/shell/qt_text.h"
#include "app/shell/user_prompt.h"
#include "app/speech/popup_voice.h"
#include "core/config/program_config.h"
#include "core/pinyin/pinyin_texts.h"
#include "platform/speech/speech_engine.h"
#include "platform/speech/voice_choice.h"

namespace mz {
namespace {

namespace texts = pinyin_texts;

constexpr int kFontPixels = 14;
const char* const kCaptionProperty = "caption";

QFont CellFont() {
  // "宋体" where it is installed; else a Latin font that has every tone-marked pinyin letter
  // (some Chinese fonts lack ǎ and ǔ), with the desktop's Chinese fonts for the characters.
  QFont font;
  font.setFamilies({U("宋体"), QStringLiteral("SimSun"), QStringLiteral("DejaVu Sans"),
                    QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("WenQuanYi Micro Hei")});
  font.setPixelSize(kFontPixels);
  font.setWeight(QFont::Normal);
  return font;
}

// A copy of the template label: reading in the upper half, character in the lower half (a font
// of 14 pixels has more than 16 pixels of line spacing, so two plain lines would not fit 32).
class CellLabel : public QLabel {
 public:
  CellLabel(PinyinPopup* popup, QWidget* parent) : QLabel(parent), popup_(popup) {}

 protected:
  // Paints without QLabel's own drawing: background and text colour come from the palette that
  // BuildCells sets, and the text is split at the "\n" put there. A text with no line break fills
  // only the upper half.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    const QStringList lines = text().split(QLatin1Char('\n'));
    const int half = height() / 2;
    for (int i = 0; i < lines.size() && i < 2; ++i) {
      QFont lineFont = font();
      // A long reading ("zhuāng") is narrowed to the cell rather than cut.
      const int room = width() - 2;
      const int wide = QFontMetrics(lineFont).horizontalAdvance(lines[i]);
      // The stretch is a percentage: a reading 40 pixels wide with 30 to spare gets 100 * 30 / 40
      // = 75. It does not go below 50, so a line more than twice as wide as the room is still
      // wider than the cell.
      if (wide > room) lineFont.setStretch(std::max(50, 100 * room / wide));
      painter.setFont(lineFont);
      painter.drawText(QRect(0, i * half, width(), half), Qt::AlignCenter, lines[i]);
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Qt sends the release to the widget that took the press, even when the pointer has left it;
    // the rectangle test drops a release outside the cell.
    if (event->button() == Qt::RightButton && rect().contains(event->position().toPoint()))
      popup_->SpeakCharacter(this);
    QLabel::mouseReleaseEvent(event);
  }

 private:
  PinyinPopup* popup_;
};

}  // namespace

PinyinPopup::PinyinPopup(UserPrompt& prompt, platform::SpeechEngine& voice, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      prompt_(prompt),
      voice_(voice) {
  setObjectName(QStringLiteral("PinyinPopup"));
  setWindowTitle(U(texts::kPopupCaption));
  // Closing destroys the popup and its cells, so a pointer got from Open is good only until then.
  setAttribute(Qt::WA_DeleteOnClose);
  template_ = new QLabel(this);
  template_->setObjectName(U("标签1"));
  template_->setFont(CellFont());
  template_->hide();
}

PinyinPopup* PinyinPopup::Open(Gbk& text, const Context& context, QWidget* parent) {
  ReadyPopupVoice(context.prompt, context.voice, context.config);
  if (context.debugMode) text = ToGbk(U(texts::kDebugSentence));
  // The caller's text is already replaced here, by the debug sentence too in debug mode, and stays
  // so even when there turn out to be no cells.
  text = ToFullWidth(text);
  const PinyinCells cells = BuildPinyinCells(text);
  if (cells.cells.empty()) {
    context.prompt.Ask(U(texts::kNoContent), U(texts::kTitleInfo), prompt::kInfo);
    return nullptr;
  }
  if (cells.truncated)
    context.prompt.Ask(U(texts::kTooManyCharacters), U(texts::kTitleInfo), prompt::kInfo);
  auto* popup = new PinyinPopup(context.prompt, context.voice, parent);
  popup->BuildCells(cells.cells);
  popup->Place(static_cast<int>(cells.cells.size()));
  popup->show();
  return popup;
}

void PinyinPopup::BuildCells(const std::vector<PinyinCell>& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const PinyinCellPlace place = PinyinCellPlacement(static_cast<int>(i));
    auto* cell = new CellLabel(this, this);
    cell->setObjectName(template_->objectName());
    cell->setFont(template_->font());
    cell->setText(FromGbk(cells[i].reading) + QLatin1Char('\n') + FromGbk(cells[i].character));
    // The caption is kept as raw GBK bytes; SpeakCharacter converts it to UTF-8 when the cell is
    // read.
    cell->setProperty(kCaptionProperty, QByteArray::fromStdString(cells[i].caption));
    cell->setGeometry(place.left, place.top, place.width, place.height);
    QPalette palette = cell->palette();
    palette.setColor(QPalette::WindowText, FromColorNumber(place.textColor));
    palette.setColor(QPalette::Window, FromColorNumber(place.backColor));
    cell->setPalette(palette);
    cell->setAutoFillBackground(true);
    cell->show();
    cells_.push_back(cell);
  }
}

void PinyinPopup::Place(int cellCount) {
  const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
  const PinyinPopupPlace place = PinyinPopupPlacement(cellCount, area.width(), area.height());
  dialog_parts::SetDesignSize(this, place.outerWidth, place.outerHeight);
  // The place is computed from the screen's size alone, so the screen's origin is added: on a
  // screen that starts at x = 1920, a left of 100 becomes 2020.
  move(area.left() + place.left, area.top() + place.top);
}

void PinyinPopup::SpeakCharacter(const QLabel* cell) {
  // An empty result means that the caption gives nothing to read, and the click then has no
  // effect.
  const std::optional<std::string> spoken = platform::CellSpeechText(
      voice_, GbkToUtf8(cell->property(kCaptionProperty).toByteArray().toStdString()));
  if (spoken) SpeakOrSayProblem(prompt_, voice_, *spoken);
}

}  // namespace mz
