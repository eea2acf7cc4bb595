#include "Runtime/bindings/VeltoEngineVeltoLogWriter.h"

#include "Runtime/Mono/InternalCall.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/core/utilities/LogReport.h"

namespace
{
// The text as the script wrote it: no line break is added.
void VeltoLogWriter_WriteStringToVeltoLog(ScriptingRaise&, MonoString* text)
{
    if (text == nullptr)
        return;
    PrintConsole("%s", ScriptingStringToStdString(text).c_str());
}
} // namespace

void RegisterVeltoLogWriterInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.VeltoLogWriter::WriteStringToVeltoLog", InternalCall<&VeltoLogWriter_WriteStringToVeltoLog>());
}
