/*
 * Replaces two callbacks of libjpeg's standard error manager, so fatal errors are logged and then
 * jump; the caller must have called setjmp on recovery before a library call can fail.
 */
#include "Runtime/textures/imaging/JPEGSupport.h"

#include "Runtime/core/utilities/LogReport.h"

namespace
{
void JpegOutputMessage(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    WarningString(FormatString("JPEG: %s", text));
}

void JpegErrorExit(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    ErrorString(FormatString("JPEG: %s", text));
    // The cast relies on standard being the first member of JpegErrorManager.
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->recovery, 1);
}
} // namespace

jpeg_error_mgr* InitJpegErrorManager(JpegErrorManager& manager)
{
    jpeg_error_mgr* standard = jpeg_std_error(&manager.standard);
    standard->error_exit = JpegErrorExit;
    standard->output_message = JpegOutputMessage;
    return standard;
}
