#pragma once
// The built-in welcome page, shown in the reading view when the product site's welcome page
// cannot be loaded, in the colours of the page in force.

#include "core/display/page_colors.h"
#include "core/text/gbk.h"

namespace mz {

// The page's HTML (GBK text, no charset of its own: it is handed to the view as text, not
// bytes): the heading (id "welcome") in the link colour and the two lines of help in the text
// colour, on the background, the scroll bars matching a dark page.
[[nodiscard]] Gbk WelcomePageHtml(const PageColors& colors);

}  // namespace mz
