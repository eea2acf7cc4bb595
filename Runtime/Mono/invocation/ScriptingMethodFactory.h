#pragma once
// Makes and frees method records. The scripting manager owns one factory; the
// method registry (MethodRegistry.h) asks it for the methods it remembers.

#include "Runtime/Mono/invocation/ScriptingMethod.h"

class IScriptingMethodFactory
{
public:
    virtual ~IScriptingMethodFactory() = default;
    /// The first of the class's own methods (base classes are not searched) in
    /// declaration order with that name and passing filter; null when none.
    virtual ScriptingMethod* FindMethod(MonoClass* klass, const char* name, int filter) = 0;
    /// A new record; null (the loader's failure logged) when the runtime cannot
    /// load the method's signature.
    virtual ScriptingMethod* CreateMethod(MonoMethod* method) = 0;
    /// Frees a record made here; null is ignored.
    virtual void ReleaseMethod(ScriptingMethod* method) = 0;
};

class ScriptingMethodFactory_Mono : public IScriptingMethodFactory
{
public:
    ScriptingMethod* FindMethod(MonoClass* klass, const char* name, int filter) override;
    ScriptingMethod* CreateMethod(MonoMethod* method) override;
    void ReleaseMethod(ScriptingMethod* method) override;
};
