#pragma once

#include "base/markup.h"
#include "report/render/document.h"

#include <QFont>
#include <QFontMetricsF>

namespace tamiq {

struct Typeface {
    QFont Font;
    QFontMetricsF Metrics;
    double LineHeight;
};

/// The fonts of the pages. They are unhinted, so that the screen, the printer and the PDF measure alike.
class Typefaces {
public:
    Typefaces();

    const Typeface& Of(TextStyle style, Script script = Script::Normal) const;

private:
    std::vector<Typeface> full_;
    std::vector<Typeface> small_;
};

} // namespace tamiq
