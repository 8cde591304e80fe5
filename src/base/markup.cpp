#include "base/markup.h"

#include <algorithm>

namespace tamiq {
namespace {

struct Tag {
    QStringView text;
    bool breaksLine;
    Script script = Script::Normal;
};

// Descriptions of changes end their lines with LF CR.
constexpr Tag kTags[] = {
    {u"<sub>", false, Script::Subscript},
    {u"<sup>", false, Script::Superscript},
    {u"</sub>", false},
    {u"</sup>", false},
    {u"<br>", true},
    {u"\r\n", true},
    {u"\n\r", true},
    {u"\n", true},
};

} // namespace

std::vector<MarkupLine> ParseMarkup(QStringView markup)
{
    std::vector<MarkupLine> lines(1);
    Script script = Script::Normal;
    while (!markup.isEmpty()) {
        const Tag* const tag = std::ranges::find_if(kTags, [markup](const Tag& candidate) {
            return markup[0] == candidate.text[0] && markup.startsWith(candidate.text, Qt::CaseInsensitive);
        });
        if (tag == std::end(kTags)) {
            MarkupLine& line = lines.back();
            if (line.empty() || line.back().Position != script)
                line.push_back({.Position = script});
            line.back().Text += markup[0];
            markup = markup.mid(1);
            continue;
        }
        if (tag->breaksLine)
            lines.emplace_back();
        script = tag->script;
        markup = markup.mid(tag->text.size());
    }
    return lines;
}

QString StripMarkup(QStringView markup, QStringView separator)
{
    QString text;
    for (const MarkupLine& line : ParseMarkup(markup)) {
        for (const MarkupSpan& span : line)
            text += span.Text;
        text += separator;
    }
    return text.chopped(separator.size());
}

} // namespace tamiq
