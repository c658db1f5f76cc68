#pragma once
// Texts between the core (GBK) and Qt (UTF-16), and the window's own UTF-8 literals.

#include <QString>
#include <string_view>

#include "core/text/encoding.h"

namespace mz {

// A UTF-8 literal of the window (captions, messages) as a QString.
inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A GBK text as a QString, and back (lossless: undecodable bytes travel as private code points).
inline QString FromGbk(std::string_view gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }
inline Gbk ToGbk(const QString& text) { return Utf8ToGbk(text.toStdString()); }

}  // namespace mz
