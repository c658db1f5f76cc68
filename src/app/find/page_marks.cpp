#include "app/find/page_marks.h"

#include "app/display/reading_view.h"

namespace mz {

QString PageMarksScript(const QString& text, MarkAction action, int index) {
  static const QString kScript = QStringLiteral(R"JS((function(text, action, index) {
  var body = document.body;
  if (!body) return -1;
  function fold(s) {
    var out = '';
    for (var i = 0; i < s.length; ++i) {
      var c = s.charAt(i), l = c.toLowerCase();
      out += l.length === 1 ? l : c;
    }
    return out;
  }
  function mark() {
    var pieces = [], whole = '';
    (function walk(node) {
      for (var c = node.firstChild; c; c = c.nextSibling) {
        if (c.nodeType === 3) {
          pieces.push({node: c, start: whole.length});
          whole += c.data;
        } else if (c.nodeType === 1) {
          var tag = c.tagName;
          if (tag === 'SCRIPT' || tag === 'STYLE' || tag === 'NOSCRIPT' || tag === 'TEXTAREA') continue;
          var display = window.getComputedStyle(c).display;
          if (display === 'none') continue;
          var breaks = tag === 'BR' || display !== 'inline';
          if (breaks) whole += '\n';
          walk(c);
          if (breaks) whole += '\n';
        }
      }
    })(body);
    var hay = fold(whole), needle = fold(text), found = [];
    if (needle.length === 0) return [];
    for (var at = hay.indexOf(needle); at >= 0; at = hay.indexOf(needle, at + needle.length))
      found.push(at);
    var firsts = [];
    for (var k = found.length - 1; k >= 0; --k) {
      var s = found[k], e = s + needle.length, first = null;
      for (var p = pieces.length - 1; p >= 0; --p) {
        var node = pieces[p].node, ns = pieces[p].start, ne = ns + node.data.length;
        if (ne <= s || ns >= e) continue;
        var a = Math.max(s, ns) - ns, b = Math.min(e, ne) - ns;
        if (b < node.data.length) node.splitText(b);
        var piece = a > 0 ? node.splitText(a) : node;
        var m = document.createElement('B');
        m.setAttribute('style', 'COLOR: #ffff66; BACKGROUND-COLOR: #ff0000');
        piece.parentNode.insertBefore(m, piece);
        m.appendChild(piece);
        first = m;
      }
      firsts.push(first);
    }
    return firsts.reverse();
  }
  var state = window.mzFindMarks;
  var current = state && state.text === text &&
      state.marks.every(function(m) { return body.contains(m); });
  if (!current) state = window.mzFindMarks = {text: text, marks: mark(), at: -1};
  function show(m) {
    state.at = state.marks.indexOf(m);
    m.scrollIntoView({block: 'center'});
  }
  if (action === 1) {
    var content = document.getElementById('BookContent') ||
        document.getElementsByName('BookContent')[0] || body;
    var inContent = state.marks.filter(function(m) { return content.contains(m); });
    if (index >= 0 && index < inContent.length) show(inContent[index]);
  } else if (action === 2) {
    if (state.at + 1 >= state.marks.length) return 0;
    show(state.marks[state.at + 1]);
    return 1;
  }
  return state.marks.length;
}))JS");
  return kScript + QLatin1Char('(') + ReadingView::JsonString(text) + QLatin1Char(',') +
         QString::number(static_cast<int>(action)) + QLatin1Char(',') + QString::number(index) +
         QLatin1Char(')');
}

}  // namespace mz
