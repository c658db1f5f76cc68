/*
 * Turns a selection into the address of one of three web services. TextsOf ties a service to its
 * settings key, built-in base and query path; LookupBase uses the first two, LookupAddress the
 * third. LookupBase's result is meant as LookupAddress's base, and nothing is kept between calls.
 */
#include "core/online/lookup.h"

#include "core/config/program_config.h"
#include "core/online/online_texts.h"

namespace mz {
namespace {

struct ServiceTexts {
  const Gbk& key;
  const char* base;
  const char* path;
};

ServiceTexts TextsOf(LookupService service) {
  switch (service) {
    case LookupService::Translate:
      return {online_texts::TranslateBaseKey(), online_texts::kTranslateBase,
              online_texts::kTranslatePath};
    case LookupService::Baike:
      return {online_texts::BaikeBaseKey(), online_texts::kBaikeBase, online_texts::kBaikePath};
    case LookupService::Search:
      break;
  }
  return {online_texts::SearchBaseKey(), online_texts::kSearchBase, online_texts::kSearchPath};
}

std::string_view WithoutTrailingSlashes(std::string_view base) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  return base;
}

}  // namespace

std::string PercentEncode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (const char c : bytes) {
    // GBK bytes can be negative as plain char, and then b >> 4 would index before kHex. 0xC4 gives
    // kHex[12] and kHex[4]: "%C4".
    const auto b = static_cast<unsigned char>(c);
    const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                            (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' || b == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    }
  }
  return out;
}

Gbk LookupBase(const IniFile& config, LookupService service) {
  const ServiceTexts texts = TextsOf(service);
  const Gbk stored = Trim(config.Read(config_keys::Program(), texts.key));
  // A view into `stored`, which must outlive it. A setting of only slashes ends up empty here and
  // so gets the built-in base.
  const std::string_view base = WithoutTrailingSlashes(stored);
  return base.empty() ? Gbk(texts.base) : Gbk(base);
}

Gbk LookupAddress(std::string_view base, LookupService service, std::string_view selection) {
  return Gbk(WithoutTrailingSlashes(base)) + TextsOf(service).path + PercentEncode(selection);
}

}  // namespace mz
