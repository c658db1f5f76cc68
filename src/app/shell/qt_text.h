#pragma once
// Texts between the core (GBK) and Qt (UTF-16), the window's own UTF-8 literals, and colour
// numbers between the core (0x00BBGGRR) and Qt.

#include <QColor>
#include <QString>
#include <string_view>

#include "core/text/encoding.h"

namespace mz {

// A UTF-8 literal of the window (captions, messages) as a QString.
inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A GBK text as a QString, and back (lossless: undecodable bytes travel as private code points).
inline QString FromGbk(std::string_view gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }
inline Gbk ToGbk(const QString& text) { return Utf8ToGbk(text.toStdString()); }

// A colour number of the settings (red + green * 256 + blue * 65536) as a QColor.
inline QColor FromColorNumber(int number) {
  return {number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF};
}

}  // namespace mz
