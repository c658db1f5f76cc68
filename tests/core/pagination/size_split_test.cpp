/*
 * Checks how a text is cut by size and how link cells are laid out in table rows. Pieces copies
 * the slices from SplitBySize into strings, so that the cases compare text and not offsets. The
 * row test sends the same cells through LinkRowWriter one by one and through BuildLinkRows as one
 * joined string, and both must give the same rows.
 */
#include "core/pagination/size_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/encoding.h"

namespace mz {
namespace {

using namespace mz::literals;

std::vector<std::string> Pieces(std::string_view text, int size) {
  std::vector<std::string> pieces;
  for (const TextSlice& slice : SplitBySize(text, size)) pieces.emplace_back(slice.In(text));
  return pieces;
}

TEST(SplitBySize, CutsInFrontOfLineEnds) {
  struct Case {
    const char* name;
    std::string text;
    int size;
    std::vector<std::string> pieces;
  };
  const std::string lines = "aaaaa\r\nbbbbb\r\nccccc";
  // The search for a cut starts size bytes after the piece's start, which passes over the line end
  // that opens the piece: in the first case the second piece starts at 4, the search at 8, and the
  // cut falls at 10.
  const Case cases[] = {
      {"the 14-byte example", "AAAA\r\nBBBB\r\nCC", 4, {"AAAA", "\r\nBBBB", "\r\nCC"}},
      {"a rest of exactly size + 1 bytes", "ABCDE", 4, {"ABCDE"}},
      {"a rest of size + 1 after a cut", "AAAA\r\nBCD", 4, {"AAAA", "\r\nBCD"}},
      {"no line end after pos + size", "AAAA\r\nBBBBBBBB", 4, {"AAAA", "\r\nBBBBBBBB"}},
      {"a first line longer than the size", "AAAAAAAA", 4, {"AAAAAAAA"}},
      {"a size shorter than the lines", "AAAA\r\nB\r\nC", 1, {"AAAA", "\r\nB", "\r\nC"}},
      {"two bytes", "AB", 4, {"AB"}},
      {"one byte", "A", 4, {}},
      {"empty", "", 4, {}},
      {"size 1", lines, 1, {"aaaaa", "\r\nbbbbb", "\r\nccccc"}},
      {"size 0 counts as 10000", lines, 0, {lines}},
      {"a negative size counts as 10000", lines, -5, {lines}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Pieces(c.text, c.size), c.pieces);
  }
}

TEST(SplitBySize, NeverCutsADoubleByteCharacter) {
  // The cut search starts inside 乙 (D2 D2); only a line end ends a piece.
  const Gbk text = "甲乙丙\r\n丁戊\r\n己"_gbk;
  EXPECT_EQ(Pieces(text, 3),
            (std::vector<std::string>{"甲乙丙"_gbk, "\r\n丁戊"_gbk, "\r\n己"_gbk}));
}

TEST(LinkRows, PairCellsAndPadAnOddLastOne) {
  const Gbk pad = "<td>　</td></tr>"_gbk;
  struct Case {
    std::vector<std::string> cells;
    Gbk rows;
  };
  // A full row ends with CR LF, a padded one does not. The CR LF inside a cell must not split that
  // cell when the joined string is taken apart.
  const Case cases[] = {
      {{}, ""},
      {{"<td>1</td>"}, "<tr><td>1</td>" + pad},
      {{"<td>1</td>", "<td>2</td>"}, "<tr><td>1</td><td>2</td></tr>\r\n"},
      {{"<td>1</td>", "<td>2\r\n</td>", "<td>3</td>"},
       "<tr><td>1</td><td>2\r\n</td></tr>\r\n<tr><td>3</td>" + pad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells.size());
    LinkRowWriter writer;
    std::string joined;
    for (const std::string& cell : c.cells) {
      writer.Add(cell);
      joined += cell;
    }
    EXPECT_EQ(GbkToUtf8(writer.Finish()), GbkToUtf8(c.rows));
    EXPECT_EQ(GbkToUtf8(BuildLinkRows(joined)), GbkToUtf8(c.rows));
  }
}

TEST(LinkCells, AreExactAndEscapeTitles) {
  // The first argument goes into the link, the second into the caption.
  EXPECT_EQ(GbkToUtf8(SizePageLinkCell(12, 3)), "<td>　<a href=\"?Goto=12\">第3节</a></td>");
  EXPECT_EQ(GbkToUtf8(ChapterLinkCell(5, "第一章 <b>&\r\n"_gbk)),
            "<td>　<a href=\"?Goto=5\">第一章 &lt;b&gt;&amp;\r\n</a></td>");
}

}  // namespace
}  // namespace mz
