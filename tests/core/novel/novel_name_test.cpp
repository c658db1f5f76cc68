#include "core/novel/novel_name.h"

#include <gtest/gtest.h>

#include "core/text/encoding.h"

namespace mz {
namespace {

TEST(NovelName, FromFileName) {
  struct Case {
    const char* fileName;
    const char* expected;
  };
  const Case cases[] = {
      {"《山海》-甲乙.txt", "山海"},
      {"甲乙-《山海》.txt", "甲乙"},
      {"abc.TXT", "abc"},
      {"  <西游记>　.txt", "西游记"},
      {"a.txt.txt", "a"},
      {"-x.txt", ""},
      {"无扩展名", "无扩展名"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    EXPECT_EQ(GbkToUtf8(NovelNameFromFileName(Utf8ToGbk(c.fileName))), c.expected);
  }
}

TEST(NovelName, ConfigPathChangesOnlyTheFileName) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"/书/abc.TXT", "/书/abc.mzcfg"},
      {"/书/abc.txt", "/书/abc.mzcfg"},
      // A folder that holds the file name is left alone.
      {"/abc.txt/abc.txt", "/abc.txt/abc.mzcfg"},
      {"/a/b.Txt.txt", "/a/b.mzcfg.mzcfg"},
      // Without ".txt" the settings file is never the novel itself.
      {"/a/novel", "/a/novel.mzcfg"},
      {"novel.txt", "novel.mzcfg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GbkToUtf8(NovelConfigPathFor(Utf8ToGbk(c.path))), c.expected);
  }
  EXPECT_EQ(GbkToUtf8(FileNameOf(Utf8ToGbk("/书/abc.TXT"))), "abc.TXT");
}

}  // namespace
}  // namespace mz
