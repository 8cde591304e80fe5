#include "report/render/typefaces.h"

namespace tamiq {
namespace {

struct Design {
    const char* family;
    int size; ///< tenths of a millimetre: 28 is 8 pt
    bool bold;
    double lineHeight;
};

// In the order of TextStyle.
constexpr Design kDesigns[] = {
    {"Liberation Sans", 28, false, 35}, {"Liberation Sans", 28, true, 35},  {"Liberation Sans", 40, true, 56},
    {"Liberation Sans", 24, false, 32}, {"Liberation Mono", 31, false, 40},
};

constexpr double kScriptScale = 0.75;

Typeface MakeTypeface(const Design& design, double scale)
{
    QFont font(design.family);
    font.setPixelSize(qRound(design.size * scale));
    font.setBold(design.bold);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return {font, QFontMetricsF(font), design.lineHeight};
}

} // namespace

Typefaces::Typefaces()
{
    for (const Design& design : kDesigns) {
        full_.push_back(MakeTypeface(design, 1));
        small_.push_back(MakeTypeface(design, kScriptScale));
    }
}

const Typeface& Typefaces::Of(TextStyle style, Script script) const
{
    return (script == Script::Normal ? full_ : small_)[static_cast<std::size_t>(style)];
}

} // namespace tamiq
