#include "app/formats/rtf_reader.h"

#include "base/code_page.h"

#include <QTextCursor>
#include <QTextDocument>

#include <cctype>

namespace tamiq {
namespace {

constexpr double kTwipsPerPixel = 15;

/// Groups that hold no text of the document.
const QByteArrayList kSkippedGroups{"fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer"};

const std::map<QByteArray, char16_t> kNamedCharacters{
    {"line", u'\u2028'}, {"tab", u'\t'},   {"cell", u'\t'},  {"bullet", u'•'},    {"emdash", u'—'},
    {"endash", u'–'},    {"lquote", u'‘'}, {"rquote", u'’'}, {"ldblquote", u'“'}, {"rdblquote", u'”'},
};

const std::map<QByteArray, Qt::Alignment> kAlignments{
    {"ql", Qt::AlignLeft}, {"qc", Qt::AlignHCenter}, {"qr", Qt::AlignRight}, {"qj", Qt::AlignJustify}};

class RtfReader {
public:
    RtfReader(const QByteArray& rtf, QTextDocument& document) : rtf_(rtf), cursor_(&document) {}

    void Read()
    {
        while (at_ < rtf_.size()) {
            const char next = rtf_[at_++];
            if (next == '{')
                outer_.push_back(group_);
            else if (next == '}')
                CloseGroup();
            else if (next == '\\')
                ReadControl();
            else if (next != '\r' && next != '\n')
                PutByte(next);
        }
    }

private:
    struct Group {
        QTextCharFormat Letters;
        QTextBlockFormat Paragraph;
        bool Skipped = false;
        int FallbackLength = 1; ///< the bytes after a Unicode character that repeat it for old readers
    };

    std::uint8_t Peek() const { return at_ < rtf_.size() ? rtf_[at_] : 0; }

    QByteArray TakeWhile(int (*belongs)(int))
    {
        const qsizetype start = at_;
        while (belongs(Peek()))
            ++at_;
        return rtf_.mid(start, at_ - start);
    }

    bool Skip(unsigned char expected)
    {
        const bool found = Peek() == expected;
        at_ += found;
        return found;
    }

    void CloseGroup()
    {
        if (outer_.empty())
            return;
        group_ = outer_.back();
        outer_.pop_back();
    }

    void ReadControl()
    {
        const QByteArray word = TakeWhile([](int c) { return int{c < 0x80 && std::isalpha(c)}; });
        if (word.isEmpty()) {
            ReadSymbol();
            return;
        }
        const int sign = Skip('-') ? -1 : 1;
        const QByteArray digits = TakeWhile([](int c) { return std::isdigit(c); });
        Skip(' ');
        if (!group_.Skipped)
            ApplyWord(word, digits.isEmpty() ? 1 : sign * digits.toInt());
    }

    void ReadSymbol()
    {
        const char symbol = static_cast<char>(Peek());
        ++at_;
        if (symbol == '\'') {
            PutByte(static_cast<char>(rtf_.mid(at_, 2).toInt(nullptr, 16)));
            at_ += 2;
        } else if (symbol == '*') {
            group_.Skipped = true;
        } else if (symbol == '~') {
            Put(QChar(QChar::Nbsp));
        } else if (symbol == '\\' || symbol == '{' || symbol == '}') {
            PutByte(symbol);
        }
    }

    void ApplyWord(const QByteArray& word, int value)
    {
        if (kSkippedGroups.contains(word)) {
            group_.Skipped = true;
        } else if (word == "par" || word == "row") {
            cursor_.insertBlock(group_.Paragraph, group_.Letters);
        } else if (word == "uc") {
            group_.FallbackLength = value;
        } else if (word == "u") {
            Put(QChar(static_cast<char16_t>(value)));
            fallbackLeft_ = group_.FallbackLength;
        } else if (kNamedCharacters.contains(word)) {
            Put(QChar(kNamedCharacters.at(word)));
        } else {
            FormatLetters(word, value);
            FormatParagraph(word, value);
        }
    }

    void FormatLetters(const QByteArray& word, int value)
    {
        QTextCharFormat& format = group_.Letters;
        if (word == "plain")
            format = {};
        else if (word == "b")
            format.setFontWeight(value ? QFont::Bold : QFont::Normal);
        else if (word == "i")
            format.setFontItalic(value);
        else if (word == "ul" || word == "ulnone")
            format.setFontUnderline(word == "ul" && value);
        else if (word == "fs")
            format.setFontPointSize(std::clamp(value, 8, 144) / 2.0); // half points
    }

    void FormatParagraph(const QByteArray& word, int twips)
    {
        QTextBlockFormat& format = group_.Paragraph;
        if (word == "pard")
            format = {};
        else if (kAlignments.contains(word))
            format.setAlignment(kAlignments.at(word));
        else if (word == "li")
            format.setLeftMargin(twips / kTwipsPerPixel);
        else if (word == "fi")
            format.setTextIndent(twips / kTwipsPerPixel);
        else if (word == "sb")
            format.setTopMargin(twips / kTwipsPerPixel);
        else if (word == "sa")
            format.setBottomMargin(twips / kTwipsPerPixel);
    }

    void PutByte(char byte)
    {
        if (fallbackLeft_ > 0)
            --fallbackLeft_;
        else
            Put(FromCp1251(std::array{static_cast<std::uint8_t>(byte)}));
    }

    void Put(const QString& text)
    {
        if (group_.Skipped)
            return;
        if (cursor_.blockFormat() != group_.Paragraph)
            cursor_.setBlockFormat(group_.Paragraph);
        cursor_.insertText(text, group_.Letters);
    }

    const QByteArray& rtf_;
    qsizetype at_ = 0;
    QTextCursor cursor_;
    Group group_;
    std::vector<Group> outer_;
    int fallbackLeft_ = 0;
};

} // namespace

bool ReadRtf(const QByteArray& rtf, QTextDocument& document)
{
    document.clear();
    if (!rtf.startsWith("{\\rtf"))
        return false;
    QTextCursor edit(&document);
    edit.beginEditBlock(); // one layout at the end instead of one for each letter
    RtfReader(rtf, document).Read();
    edit.endEditBlock();
    return true;
}

} // namespace tamiq
