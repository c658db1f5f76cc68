#include "core/online/lookup.h"

#include <gtest/gtest.h>

#include "core/support/temp_folder.h"
#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;

TEST(LookupAddress, SelectionTravelsAsPercentEncodedGbkBytes) {
  struct Case {
    LookupService service;
    const char* base;
    Gbk selection;
    const char* address;
  };
  const Case cases[] = {
      {LookupService::Search, "https://www.baidu.com", "你好"_gbk,
       "https://www.baidu.com/baidu?word=%C4%E3%BA%C3"},
      {LookupService::Translate, "https://dict.baidu.com", "word",
       "https://dict.baidu.com/s?f=3&wd=word"},
      {LookupService::Baike, "https://baike.baidu.com", "孙悟空"_gbk,
       "https://baike.baidu.com/searchword/?word=%CB%EF%CE%F2%BF%D5"},
      // Spaces and line breaks go with the selection, untrimmed.
      {LookupService::Search, "http://s", " a b\r\n", "http://s/baidu?word=%20a%20b%0D%0A"},
      // Characters that would change the address's structure stay inside the query value.
      {LookupService::Search, "http://s", "a&wd=b#c?d/e+f%g",
       "http://s/baidu?word=a%26wd%3Db%23c%3Fd%2Fe%2Bf%25g"},
      // The trail byte of 丂 (81 40) is "@" and is encoded as well; unreserved bytes stay.
      {LookupService::Search, "http://s/", "丂-._~"_gbk, "http://s/baidu?word=%81%40-._~"},
      {LookupService::Baike, "http://s", "", "http://s/searchword/?word="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(LookupAddress(c.base, c.service, c.selection), c.address);
  }
}

TEST(LookupBase, SettingsWithBuiltInDefaults) {
  testing::TempFolder folder;
  const IniFile config(folder.File("Config.ini"));
  EXPECT_EQ(LookupBase(config, LookupService::Search), "https://www.baidu.com");
  EXPECT_EQ(LookupBase(config, LookupService::Translate), "https://dict.baidu.com");
  EXPECT_EQ(LookupBase(config, LookupService::Baike), "https://baike.baidu.com");
  folder.Write("Config.ini",
               "[程序]\r\n百度搜索地址= http://search.local/ \r\n百度百科地址=\r\n"_gbk);
  EXPECT_EQ(LookupBase(config, LookupService::Search), "http://search.local");
  // A blank setting falls back to the built-in base.
  EXPECT_EQ(LookupBase(config, LookupService::Baike), "https://baike.baidu.com");
}

}  // namespace
}  // namespace mz
