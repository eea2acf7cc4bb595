#pragma once
// What adding, removing and describing components needs of the scripting
// runtime: script behaviours' managed classes, script assets, the attributes
// scripts declare and managed exceptions. The default answers as an engine
// without a scripting runtime: no managed classes, no script assets.

#include <string>
#include <vector>

class Component;
class Object;

/// A managed class of the scripting runtime; null for none.
using ScriptingClassPtr = void*;

class ComponentScriptingInterface
{
public:
    virtual ~ComponentScriptingInterface() = default;

    /// The script class of a script behaviour (class 114).
    virtual ScriptingClassPtr GetScriptClass(Component& behaviour);
    /// The class of the behaviour's managed instance; null when it has none.
    virtual ScriptingClassPtr GetInstanceClass(Component& behaviour);
    /// The managed class registered for an engine class.
    virtual ScriptingClassPtr ClassIDToScriptingClass(int classID);
    /// klass is base or derives from it.
    virtual bool IsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base);
    virtual std::string GetClassName(ScriptingClassPtr klass);
    virtual std::string GetClassNamespace(ScriptingClassPtr klass);

    /// The script asset registered for a managed class.
    virtual Object* FindScriptForClass(ScriptingClassPtr klass);
    /// The script asset whose class has that name.
    virtual Object* FindScriptByClassName(const std::string& className);
    /// The managed class a script asset defines.
    virtual ScriptingClassPtr GetClassOfScript(Object& script);
    /// 0 for a usable script behaviour class; see the refusals of adding a script.
    virtual int GetScriptTypeStatus(Object& script);
    virtual bool IsEditorScript(Object& script);
    /// The class name stored in the script asset.
    virtual std::string GetScriptClassName(Object& script);

    /// The class, among klass and its bases, that allows one instance per game object.
    virtual ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass);
    /// The component classes the script class declares it requires, in order.
    virtual std::vector<ScriptingClassPtr> GetRequiredComponents(ScriptingClassPtr klass);

    /// Binds a new script behaviour to its script (the asset when given, else the class).
    virtual void BindScript(Component& behaviour, Object* script, ScriptingClassPtr klass);
    /// The behaviour is already being destroyed (set when its destruction starts).
    virtual bool IsBeingDestroyed(Component& behaviour);
    virtual std::string GetDebugName(Component& behaviour);
    /// "NameSpace.Class", or the class alone.
    virtual std::string GetScriptFullClassName(Component& behaviour);

    /// Raises the engine's managed exception. Without a runtime it is logged
    /// as an error and returns, so callers must still return afterwards.
    virtual void RaiseVeltoException(const std::string& message);
};

/// Null puts back the default. Not owned.
void SetComponentScripting(ComponentScriptingInterface* scripting);
ComponentScriptingInterface& GetComponentScripting();
