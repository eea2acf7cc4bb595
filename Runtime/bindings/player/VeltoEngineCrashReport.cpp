/*
 * Gives scripts the list of crash reports, the time and text of one, and a way to delete it. The
 * ids from GetReports are the keys for the other two calls. All storage is left to CrashReports;
 * this code only converts strings and results.
 */
#include "Runtime/bindings/player/VeltoEngineCrashReport.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/platform/ios/app/CrashReports.h"

#include <string>
#include <vector>

namespace
{
MonoArray* CrashReport_GetReports(ScriptingRaise&)
{
    return CreateScriptingStringArray(CrashReports::GetReports());
}

void CrashReport_GetReportData(ScriptingRaise&, MonoString* id, double* seconds, MonoString** text)
{
    // The read goes into locals first, so the caller's arguments are written once, with the final
    // values. A failed read gives 0.0 and a null text, whatever was put into the locals.
    double time = 0.0;
    std::string reportText;
    const bool read = CrashReports::GetReportData(ScriptingStringToStdString(id), time, reportText);
    // The out arguments are the caller's locals or fields: managed memory.
    *seconds = read ? time : 0.0;
    // The target may be a field of a managed object, so the reference is stored through the helper
    // and not by plain assignment, which could hide it from the garbage collector. The double
    // above needs no such care.
    StoreScriptingReference(text, read ? reinterpret_cast<MonoObject*>(CreateScriptingStringFromStdString(reportText))
                                       : nullptr);
}

MonoBoolean CrashReport_RemoveReport(ScriptingRaise&, MonoString* id)
{
    // Tells the script whether the report was removed.
    return CrashReports::RemoveReport(ScriptingStringToStdString(id));
}
} // namespace

void RegisterCrashReportInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.CrashReport::GetReports", InternalCall<&CrashReport_GetReports>());
    registrar("VeltoEngine.CrashReport::GetReportData", InternalCall<&CrashReport_GetReportData>());
    registrar("VeltoEngine.CrashReport::RemoveReport", InternalCall<&CrashReport_RemoveReport>());
}
