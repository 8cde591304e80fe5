#include "base/file_name.h"

namespace tamiq {

QString SafeFileName(QString text)
{
    for (QChar& character : text) {
        if (character == '/' || character == '\\' || character.category() == QChar::Other_Control)
            character = '_';
    }
    return text == "." || text == ".." ? "_" : text;
}

} // namespace tamiq
