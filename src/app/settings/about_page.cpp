/*
 * Fills the settings group with the program's icon, a read-only text and two links whose clicks go
 * to the host's OpenAddress.
 */
#include "app/settings/about_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/settings/settings_host.h"
#include "app/settings/settings_texts.h"
#include "app/shell/app_icons.h"
#include "app/shell/dialog_parts.h"
#include "app/shell/qt_text.h"
#include "app/shell/site.h"

namespace mz {

using dialog_parts::DialogLink;
using dialog_parts::Place;
namespace texts = settings_texts;

void AboutPage::Build(QGroupBox* group) {
  auto* picture = Place(new QLabel(group), "图片框1", 16, 18, 48, 48);
  picture->setPixmap(icons::ProgramIcon().pixmap(48, 48));
  // The text's CR LF pairs become single LF line ends for the text box.
  auto* about =
      Place(new QPlainTextEdit(
                U(texts::kAboutText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), group),
            "编辑框4", 76, 14, 256, 148);
  about->setReadOnly(true);
  auto* site = new DialogLink(U(texts::kVisitSite), group);
  site->setObjectName(QStringLiteral("超级链接框_说明_官网"));
  // The width follows the caption's size hint, and the mail link starts 16 pixels after it: a hint
  // of 60 gives a width of 64 and puts the mail link at 76 + 64 + 16 = 156.
  site->setGeometry(76, 166, site->sizeHint().width() + 4, 20);
  site->setToolTip(ProductSiteBase());
  auto* mail = new DialogLink(U(texts::kSendMail), group);
  mail->setObjectName(QStringLiteral("超级链接框_说明_邮件"));
  mail->setGeometry(site->x() + site->width() + 16, 166, mail->sizeHint().width() + 4, 20);
  mail->setToolTip(ContactMail());
  connect(site, &DialogLink::clicked, this, [this] { host_.OpenAddress(QUrl(ProductSiteBase())); });
  connect(mail, &DialogLink::clicked, this, [this] { host_.OpenAddress(MailUrl(ContactMail())); });
}

}  // namespace mz
