#pragma once
// The page-script functions that put marks around a stretch of a page's text and take them away
// again, shared by the marks of find and the sentence marked while reading aloud.

#include <QString>

namespace mz {

// Script source (function declarations, to be placed inside a script's own function) defining
//   mzWrap(pieces, s, e, make): wraps the code units [s, e) of the text made by `pieces` (text
//     nodes in order, each {node, start} with where it starts in that text) in elements made by
//     `make()`, one per text node it touches; returns them in text order;
//   mzUnwrap(m): puts the content of mark `m` back in its place and removes `m`.
[[nodiscard]] const QString& TextMarkFunctions();

}  // namespace mz
