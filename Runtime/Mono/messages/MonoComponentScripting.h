#pragma once
// The component rules' view of the scripting runtime: script behaviours'
// classes, script assets by class and by name, the attributes scripts
// declare (required components, one instance per game object) and the
// binding of a new script behaviour to its script. Installed with the
// runtime; main thread only.

#include "Runtime/player/components/ComponentScriptingInterface.h"

class MonoComponentScripting : public ComponentScriptingInterface
{
public:
    ScriptingClassPtr GetScriptClass(Component& behaviour) override;
    ScriptingClassPtr GetInstanceClass(Component& behaviour) override;
    ScriptingClassPtr ClassIDToScriptingClass(int classID) override;
    bool IsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base) override;
    std::string GetClassName(ScriptingClassPtr klass) override;
    std::string GetClassNamespace(ScriptingClassPtr klass) override;

    Object* FindScriptForClass(ScriptingClassPtr klass) override;
    Object* FindScriptByClassName(const std::string& className) override;
    ScriptingClassPtr GetClassOfScript(Object& script) override;
    int GetScriptTypeStatus(Object& script) override;
    bool IsEditorScript(Object& script) override;
    std::string GetScriptClassName(Object& script) override;

    ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass) override;
    std::vector<ScriptingClassPtr> GetRequiredComponents(ScriptingClassPtr klass) override;

    void BindScript(Component& behaviour, Object* script, ScriptingClassPtr klass) override;
    bool IsBeingDestroyed(Component& behaviour) override;
    std::string GetDebugName(Component& behaviour) override;
    std::string GetScriptFullClassName(Component& behaviour) override;
    // RaiseVeltoException keeps the default (an error in the log): raising
    // from inside engine code would unwind past its destructors and locks.
};

/// Makes the runtime's view the one the component rules use.
void InstallMonoComponentScripting();
