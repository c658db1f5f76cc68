#pragma once
// Looking the selected text up on the three web services of the reading view's context menu.
//
// The address is the service's base address (a setting, scheme and host without a trailing "/")
// followed by the service's query path and the selection's GBK bytes, percent-encoded: the
// service receives exactly the selected bytes, untrimmed, spaces and line breaks included, and no
// selected "&", "#", "?" or space can change the address's structure.
//   Search, base "https://www.baidu.com", selection "你 好" (C4 E3 20 BA C3)
//   -> "https://www.baidu.com/baidu?word=%C4%E3%20%BA%C3"

#include <string_view>

#include "core/config/ini.h"
#include "core/text/gbk.h"

namespace mz {

enum class LookupService {
  Search,     // "百度“搜索”选中内容": path "/baidu?word="
  Translate,  // "百度“翻译”选中内容": path "/s?f=3&wd="
  Baike,      // "百度“百科”选中内容": path "/searchword/?word="
};

// Every byte except the unreserved ASCII characters (A-Z a-z 0-9 - . _ ~) written as "%XX"
// (upper-case hexadecimal). "a b&c" -> "a%20b%26c".
[[nodiscard]] std::string PercentEncode(std::string_view bytes);

// The service's base address from Config.ini, section "程序" (keys "百度搜索地址", "百度翻译地址",
// "百度百科地址"), trimmed and without trailing "/"; the built-in base when the key is missing
// or blank.
[[nodiscard]] Gbk LookupBase(const IniFile& config, LookupService service);

// base + the service's query path + PercentEncode(selection). Trailing "/" of `base` dropped.
[[nodiscard]] Gbk LookupAddress(std::string_view base, LookupService service,
                                std::string_view selection);

}  // namespace mz
