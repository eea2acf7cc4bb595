#include "Runtime/bindings/core/VeltoEngineVeltoLogWriter.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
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
