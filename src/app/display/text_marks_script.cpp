/*
 * Holds the source of two page functions: one wraps a text range in mark elements, the other
 * unwraps a mark and rejoins the split text nodes with normalize().
 */
#include "app/display/text_marks_script.h"

namespace mz {

const QString& TextMarkFunctions() {
  // mzWrap cuts at the end first, so the start offset stays valid: "abcdef" starting at 10, with
  // [12, 14), is cut at 4, then at 2, leaving "cd" to wrap.
  static const QString kFunctions = QStringLiteral(R"JS(
  function mzWrap(pieces, s, e, make) {
    var marks = [];
    for (var k = pieces.length - 1; k >= 0; --k) {
      var node = pieces[k].node, ns = pieces[k].start, ne = ns + node.data.length;
      if (ne <= s || ns >= e) continue;
      var a = Math.max(s, ns) - ns, b = Math.min(e, ne) - ns;
      if (b < node.data.length) node.splitText(b);
      var piece = a > 0 ? node.splitText(a) : node;
      var m = make();
      piece.parentNode.insertBefore(m, piece);
      m.appendChild(piece);
      marks.unshift(m);
    }
    return marks;
  }
  function mzUnwrap(m) {
    var parent = m.parentNode;
    while (m.firstChild) parent.insertBefore(m.firstChild, m);
    parent.removeChild(m);
    parent.normalize();
  }
)JS");
  return kFunctions;
}

}  // namespace mz
