#pragma once
// What kind of script a managed class makes, or why it cannot be one. The
// negative codes name the reason a script component refuses its class.

#include <string>

enum ScriptType
{
    kScriptTypeMonoBehaviourDerived = 0,
    kScriptTypeScriptableObjectDerived = 1,
    /// Accepted as valid; the cache builder never produces it.
    kScriptTypeEditorScriptableObjectDerived = 2,
    kScriptTypeNotInitialized = -1,
    kScriptTypeClassNotDerived = -2,
    kScriptTypeClassDoesNotExist = -3,
    kScriptTypeClassIsAbstract = -4,
    kScriptTypeClassIsInterface = -5,
    kScriptTypeClassIsGeneric = -6,
    kScriptTypeScriptMissing = -7,
};

/// True for 0, 1 and 2.
bool IsValidScriptType(int scriptType);
/// The script error text of a code; empty for the valid codes and unknown
/// ones. An empty class name reads "Unknown".
void GetScriptTypeErrorMessage(std::string& text, int scriptType, const char* className);
