#pragma once

#include "report/render/page.h"

namespace tamiq {

/// Breaks a document into numbered pages. A table that overflows goes on under its headings again.
std::vector<Page> Paginate(const Document& document, const Typefaces& typefaces);

} // namespace tamiq
