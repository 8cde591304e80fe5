#include "flash/media/fl_file.h"

namespace tamiq {

ErrorCode _fl_OpenFile(FlFileContext&, FlFileResult& result)
{
    return result.ErrorCode = ErrorCode::NotImplemented;
}
ErrorCode _fl_CloseFile(FlFileContext&, FlFileResult& result)
{
    return result.ErrorCode = ErrorCode::NotImplemented;
}
ErrorCode _fl_DetectFlFileType(FlFileContext&, FlFileResult& result)
{
    return result.ErrorCode = ErrorCode::NotImplemented;
}
ErrorCode _fl_CheckCorrectFile(FlFileContext&, FlFileResult& result)
{
    return result.ErrorCode = ErrorCode::NotImplemented;
}
ErrorCode _fl1_ReadWholeFlashPage(FlFileContext&, FlFileResult& result, int)
{
    return result.ErrorCode = ErrorCode::NotImplemented;
}
ErrorCode _fl2_ReadWholeFlashPage(FlFileContext&, FlFileResult& result, int)
{
    return result.ErrorCode = ErrorCode::NotImplemented;
}
ErrorCode _fl1_ReadAllSignificantDataForm0x01Fl1File(FlFileContext&, FlFileResult& result)
{
    return result.ErrorCode = ErrorCode::NotImplemented;
}
ErrorCode _fl_DecodeFTPConnOptFile(FlFileContext&, FlFileResult& result)
{
    return result.ErrorCode = ErrorCode::NotImplemented;
}

} // namespace tamiq
