/*
 * Builds the JavaScript that marks the sentence being read, removes that mark, or finds where
 * reading begins. Each exported function supplies one call expression, and Script() puts it behind
 * a shared set of page functions, so every script is self-contained and keeps no state between
 * runs. The only trace left in the page is the data-mz-reading spans, by which a later run finds
 * the old mark. Positions are units of the joined text nodes, which do not change when spans are
 * wrapped around the text.
 */
#include "app/speech/listening_script.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "app/display/text_marks_script.h"

namespace mz::listening_script {
namespace {

// The functions every script shares, then `call`, one expression of them.
QString Script(const QString& call) {
  // Built once and reused; it ends in "return ", so the call must be a single expression. texts()
  // swaps no-break spaces one for one, which keeps offsets valid. mark() clears the old mark
  // first, so a failed match still leaves none. If the text is not at start, the nearest
  // occurrence wins: for start 40 and hits at 10 and 55 the distances are 30 and 15, so 55 is
  // marked; a tie keeps the earlier one. startPlace() halves a node cut by the top edge: with 8
  // characters and the sixth first in view, lo/hi go 0/7, 4/7, 4/5, 5/5.
  static const QString kCommon =
      QStringLiteral("(function() {") + TextMarkFunctions() + QStringLiteral(R"JS(
  var KEY = 'data-mz-reading';
  var STYLE = 'background-color: rgba(255, 180, 0, 0.3); ' +
      'text-decoration: underline rgba(230, 150, 0, 0.9) 2px; text-underline-offset: 3px';
  function element(k) {
    return document.querySelector('[name="' + k + '"],[id="' + k + '"]');
  }
  // The text nodes of `root` in order, with where each starts in its whole text.
  function texts(root) {
    var list = [], whole = '';
    (function walk(node) {
      for (var c = node.firstChild; c; c = c.nextSibling) {
        if (c.nodeType === 3) {
          list.push({node: c, start: whole.length});
          whole += c.data;
        } else if (c.nodeType === 1) {
          walk(c);
        }
      }
    })(root);
    return {list: list, whole: whole.replace(/\u00a0/g, ' ')};
  }
  function unmark() {
    var marks = document.querySelectorAll('span[' + KEY + ']');
    for (var i = 0; i < marks.length; ++i) mzUnwrap(marks[i]);
  }
  // Wraps units [s, e) of `t` in marks, which it returns in order.
  function wrap(t, s, e) {
    return mzWrap(t.list, s, e, function() {
      var m = document.createElement('span');
      m.setAttribute(KEY, '');
      m.setAttribute('style', STYLE);
      return m;
    });
  }
  function keepInView(marks) {
    if (!marks.length) return;
    var top = marks[0].getBoundingClientRect().top;
    var bottom = marks[marks.length - 1].getBoundingClientRect().bottom;
    var height = window.innerHeight;
    if (top >= 0 && bottom <= height) return;
    marks[0].scrollIntoView({block: bottom - top > height ? 'start' : 'center'});
  }
  // The place of a mark as the page names places: its line's data-at and the code points of the
  // line's text before it.
  function placeOf(m) {
    var line = m.parentNode;
    while (line && !(line.nodeType === 1 && line.hasAttribute('data-at'))) line = line.parentNode;
    if (!line) return {at: -1, characters: 0};
    var range = document.createRange();
    range.setStart(line, 0);
    range.setEndBefore(m);
    return {at: Number(line.getAttribute('data-at')),
            characters: Array.from(range.toString()).length};
  }
  function mark(m) {
    unmark();
    if (m.title) {
      var name = element('BookName');
      if (!name) return null;
      var tn = texts(name);
      if (!/\S/.test(tn.whole)) return null;
      keepInView(wrap(tn, 0, tn.whole.length));
      return {title: true};
    }
    var content = element('BookContent');
    if (!content || m.length <= 0) return null;
    var t = texts(content), at = m.start;
    if (t.whole.substr(at, m.length) !== m.text) {
      // The page was composed otherwise than the text read: the nearest occurrence.
      at = -1;
      for (var k = t.whole.indexOf(m.text); k >= 0; k = t.whole.indexOf(m.text, k + 1)) {
        if (at < 0 || Math.abs(k - m.start) < Math.abs(at - m.start)) at = k;
      }
      if (at < 0) return null;
    }
    var marks = wrap(t, at, at + m.length);
    if (!marks.length) return null;
    keepInView(marks);
    var place = placeOf(marks[0]);
    place.start = at;
    return place;
  }
  // The units of `root`'s text before the point (node, offset).
  function unitsBefore(root, node, offset) {
    var range = document.createRange();
    range.setStart(root, 0);
    range.setEnd(node, offset);
    return range.toString().length;
  }
  function inView(rect) {
    return rect.height > 0 && rect.bottom > 0 && rect.top < window.innerHeight;
  }
  function startPlace() {
    var name = element('BookName'), content = element('BookContent');
    if (!content) return null;
    var t = texts(content);
    function at(unit) { return {unit: unit, text: t.whole.substr(unit, 16)}; }
    var selection = window.getSelection();
    if (selection && selection.rangeCount > 0 && !selection.isCollapsed) {
      var r = selection.getRangeAt(0);
      if (name && name.contains(r.startContainer)) return -1;
      if (content.contains(r.startContainer))
        return at(unitsBefore(content, r.startContainer, r.startOffset));
      if (r.intersectsNode(content)) return name && r.intersectsNode(name) ? -1 : at(0);
    }
    if (name && inView(name.getBoundingClientRect())) return -1;
    var laidOut = false;
    for (var k = 0; k < t.list.length; ++k) {
      var node = t.list[k].node, range = document.createRange();
      range.selectNodeContents(node);
      var rects = range.getClientRects(), firstLine = true;
      for (var i = 0; i < rects.length; ++i) {
        if (rects[i].height <= 0) continue;
        laidOut = true;
        var first = firstLine;
        firstLine = false;
        if (rects[i].bottom <= 0) continue;
        if (first && rects[i].top >= 0) return at(t.list[k].start);
        // The node runs over the top of the view: its first character whose line is in view.
        var lo = 0, hi = node.data.length - 1;
        while (lo < hi) {
          var mid = (lo + hi) >> 1;
          range.setStart(node, mid);
          range.setEnd(node, mid + 1);
          if (range.getBoundingClientRect().bottom > 0) hi = mid; else lo = mid + 1;
        }
        return at(t.list[k].start + lo);
      }
    }
    return at(laidOut ? t.whole.length : 0);
  }
  return )JS");
  // Closes and calls the wrapping function, so its value becomes the script's result and its
  // helpers stay out of the global scope.
  return kCommon + call + QStringLiteral(";\n})()");
}

}  // namespace

// The sentence goes in as data: building it through QJsonDocument escapes quotes, backslashes and
// line breaks, so text such as a quoted line of dialogue cannot end the JavaScript string early.
QString MarkScript(const Mark& mark) {
  // These keys are read by name in the script's mark() as m.title, m.start, m.length and m.text,
  // so renaming one means changing both sides. With title true the other three are ignored;
  // otherwise a length of 0 or less marks nothing.
  QJsonObject object{{QStringLiteral("title"), mark.title},
                     {QStringLiteral("start"), mark.start},
                     {QStringLiteral("length"), mark.length},
                     {QStringLiteral("text"), mark.text}};
  // The compact JSON object is itself a valid JavaScript literal and becomes the argument
  // directly, with no parsing step in the page. toJson() yields UTF-8, hence fromUtf8 for Chinese
  // text.
  return Script(QStringLiteral("mark(") +
                QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) +
                QLatin1Char(')'));
}

// unmark() returns nothing, so the comma expression supplies the null result while keeping the
// call a single expression.
QString UnmarkScript() { return Script(QStringLiteral("(unmark(), null)")); }

// A selection that is not collapsed is tried first, then the title, then the first text line in
// view. Only nodes with a visible height count, and a page whose text has no such node starts at
// unit 0.
QString StartPlaceScript() { return Script(QStringLiteral("startPlace()")); }

}  // namespace mz::listening_script
