/*
 * Builds the JavaScript that marks the hits of a search in the page on display and moves from mark
 * to mark. Both builders end in Call, which joins the script's pieces into one function and calls
 * it at once with the arguments written in as literals. The script keeps its marks in
 * window.mzFindMarks, with the key of the search and the index last scrolled to. A later call with
 * the same key goes on from there; another key, or a mark that has left the page, makes it mark
 * anew.
 */
#include "app/find/page_marks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/display/reading_view.h"
#include "app/display/text_marks_script.h"
#include "app/shell/qt_text.h"

namespace mz {
namespace {

// mode 0: `arg` is the text to mark; mode 1: `arg` is the list of places (HitMark as JSON).
// The script's function opens with kScriptHead, then the shared mark functions, then kScriptBody.
constexpr char kScriptHead[] = "(function(mode, arg, key, action, at) {";
constexpr char kScriptBody[] = R"JS(
  var body = document.body;
  if (!body) return -1;
  function newMark(byPlace) {
    var m = document.createElement('B');
    m.setAttribute('style', 'COLOR: #ffff66; BACKGROUND-COLOR: #ff0000');
    if (byPlace) m.setAttribute('data-mz-hit', '');
    return m;
  }
  // The text nodes below `root` with their starts in the text they make together; with `breaks`
  // a line break or block adds a line end to that text.
  function collect(root, breaks) {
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
          var breaking = breaks && (tag === 'BR' || display !== 'inline');
          if (breaking) whole += '\n';
          walk(c);
          if (breaking) whole += '\n';
        }
      }
    })(root);
    return {pieces: pieces, whole: whole};
  }
  // Wraps the code units [s, e) of a collected text; the first mark, or null.
  function wrap(text, s, e, byPlace) {
    var marks = mzWrap(text.pieces, s, e, function() { return newMark(byPlace); });
    return marks.length ? marks[0] : null;
  }
  function fold(s) {
    var out = '';
    for (var i = 0; i < s.length; ++i) {
      var c = s.charAt(i), l = c.toLowerCase();
      out += l.length === 1 ? l : c;
    }
    return out;
  }
  // The marks of a search by place go before another search's.
  function unmarkPlaces() {
    Array.prototype.forEach.call(body.querySelectorAll('b[data-mz-hit]'), mzUnwrap);
  }
  function byText(text) {
    unmarkPlaces();
    var t = collect(body, true), hay = fold(t.whole), needle = fold(text), found = [], marks = [];
    if (needle.length === 0) return [];
    for (var i = hay.indexOf(needle); i >= 0; i = hay.indexOf(needle, i + needle.length))
      found.push(i);
    for (var k = found.length - 1; k >= 0; --k)
      marks.push({at: -1, mark: wrap(t, found[k], found[k] + needle.length, false)});
    return marks.reverse();
  }
  // The code unit where code point `n` of `s` starts (the end for one beyond it).
  function unitOf(s, n) {
    var i = 0;
    for (var k = 0; k < n && i < s.length; ++k) {
      var c = s.charCodeAt(i);
      i += c >= 0xD800 && c < 0xDC00 && i + 1 < s.length ? 2 : 1;
    }
    return i;
  }
  function byPlace(list) {
    unmarkPlaces();
    var content = document.getElementById('BookContent') ||
        document.getElementsByName('BookContent')[0] || body;
    var title = document.getElementById('BookName') || document.getElementsByName('BookName')[0];
    var lines = Array.prototype.slice.call(content.querySelectorAll('span[data-at]'));
    var anchors = lines.map(function(l) { return Number(l.getAttribute('data-at')); });
    // The line named `anchor`, else the last one before it.
    function lineOf(anchor) {
      var found = -1;
      for (var i = 0; i < anchors.length && anchors[i] <= anchor; ++i) found = i;
      return found;
    }
    // Code points [from, to) of the text of `el`; `shown` (when given) is what they should read.
    function markIn(el, from, to, shown) {
      var t = collect(el, false), s = unitOf(t.whole, from), e = unitOf(t.whole, to);
      if (shown) {
        var whole = t.whole.replace(/\u00a0/g, ' ');
        if (whole.substring(s, e) !== shown) {
          var best = -1;
          for (var i = whole.indexOf(shown); i >= 0; i = whole.indexOf(shown, i + 1))
            if (best < 0 || Math.abs(i - s) < Math.abs(best - s)) best = i;
          if (best >= 0) {
            s = best;
            e = best + shown.length;
          }
        }
      }
      return e > s ? wrap(t, s, e, true) : null;
    }
    var out = [];
    list.forEach(function(h) {
      var first = null;
      if (h.anchor < 0) {
        if (title) first = markIn(title, h.from, h.to, h.shown);
      } else {
        var i = lineOf(h.anchor), j = Math.max(i, lineOf(h.endAnchor));
        for (var k = i; i >= 0 && k <= j; ++k) {
          var m = markIn(lines[k], k === i ? h.from : 0, k === j ? h.to : Infinity,
                         i === j ? h.shown : '');
          first = first || m;
        }
      }
      if (first) out.push({at: h.position, mark: first});
    });
    return out;
  }
  var state = window.mzFindMarks;
  // Marks of this search that are all still in the page need not be made again (none to make
  // twice when there are none).
  var current = state && state.key === key && state.marks.length > 0 &&
      state.marks.every(function(m) { return body.contains(m.mark); });
  if (!current)
    state = window.mzFindMarks = {key: key, marks: mode === 0 ? byText(arg) : byPlace(arg), at: -1};
  function show(k) {
    state.at = k;
    state.marks[k].mark.scrollIntoView({block: 'center'});
  }
  if (action === 1) {
    for (var k = 0; k < state.marks.length; ++k) {
      if (state.marks[k].at === at) {
        show(k);
        break;
      }
    }
  } else if (action === 2) {
    if (state.at + 1 >= state.marks.length) return 0;
    show(state.at + 1);
    return 1;
  }
  return state.marks.length;
}))JS";

// The script tests the action against the numbers 1 and 2, so the enumerators of MarkAction must
// keep their order. `arg` is pasted in as it stands and must already be a JavaScript literal: a
// quoted string for mode 0, an array for mode 1.
QString Call(int mode, const QString& arg, const QString& key, MarkAction action, int at) {
  return U(kScriptHead) + TextMarkFunctions() + U(kScriptBody) + QLatin1Char('(') +
         QString::number(mode) + QLatin1Char(',') + arg + QLatin1Char(',') +
         ReadingView::JsonString(key) + QLatin1Char(',') +
         QString::number(static_cast<int>(action)) + QLatin1Char(',') + QString::number(at) +
         QLatin1Char(')');
}

}  // namespace

// The prefix of the key keeps a text apart from a search by place whose key reads the same. Marks
// by text have no novel position: each carries -1, the same value passed here as `at`, so it is
// Step that tells them apart, by their order.
QString PageMarksScript(const QString& text, MarkAction action) {
  return Call(0, ReadingView::JsonString(text), QStringLiteral("text:") + text, action, -1);
}

// Step follows the order of `marks`. A hit whose line is not in the page gets no mark, so the
// count returned can be smaller than the list; Scroll to such a hit moves nothing and still
// returns the count.
QString PageHitMarksScript(const QString& key, std::span<const HitMark> marks, MarkAction action,
                           int at) {
  QJsonArray list;
  for (const HitMark& mark : marks) {
    // The script compares `shown` with the page's Unicode text, hence the conversion from GBK. The
    // anchors travel as doubles, which hold whole numbers exactly up to 2^53.
    list.append(QJsonObject{{QStringLiteral("position"), mark.position},
                            {QStringLiteral("anchor"), static_cast<double>(mark.anchor)},
                            {QStringLiteral("from"), mark.from},
                            {QStringLiteral("endAnchor"), static_cast<double>(mark.endAnchor)},
                            {QStringLiteral("to"), mark.to},
                            {QStringLiteral("shown"), FromGbk(mark.shown)}});
  }
  return Call(1, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)),
              QStringLiteral("place:") + key, action, at);
}

}  // namespace mz
