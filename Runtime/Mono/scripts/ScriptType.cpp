/*
 * Tests script type codes for validity and turns the failing ones into message text, so a code
 * added to the enum needs a decision in both functions.
 */
#include "Runtime/Mono/scripts/ScriptType.h"

#include "Runtime/core/utilities/LogReport.h"

bool IsValidScriptType(int scriptType)
{
    return scriptType == kScriptTypeMonoBehaviourDerived || scriptType == kScriptTypeScriptableObjectDerived ||
           scriptType == kScriptTypeEditorScriptableObjectDerived;
}

void GetScriptTypeErrorMessage(std::string& text, int scriptType, const char* className)
{
    // A null or empty class name becomes "Unknown", so the %s in the messages below is given a
    // real string.
    const char* name = className != nullptr && className[0] != '\0' ? className : "Unknown";
    switch (scriptType)
    {
    case kScriptTypeNotInitialized:
        text = FormatString("The class named '%s' is not yet initialized!", name);
        break;
    case kScriptTypeClassNotDerived:
        text = FormatString("The class named '%s' is not derived from MonoBehaviour or ScriptableObject!", name);
        break;
    case kScriptTypeClassDoesNotExist:
        text = FormatString("The class named '%s' does not exist!", name);
        break;
    case kScriptTypeClassIsAbstract:
        text = FormatString("The class named '%s' is abstract. The script class can't be abstract!", name);
        break;
    case kScriptTypeClassIsInterface:
        text = FormatString("The class named '%s' is an interface. The script can't be an interface!", name);
        break;
    case kScriptTypeClassIsGeneric:
        text = FormatString("The class named '%s' is generic. Generic MonoBehaviours are not supported!", name);
        break;
    case kScriptTypeScriptMissing:
        text = "The referenced script on this Behaviour is missing!";
        break;
    // Valid and unknown codes both clear the text, so a string the caller reuses keeps no earlier
    // message; code 1, for example, leaves it empty.
    default:
        text.clear();
        break;
    }
}
