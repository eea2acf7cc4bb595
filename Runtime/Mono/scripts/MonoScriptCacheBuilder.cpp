/*
 * Decides what kind of script a class makes, announces its remote calls and fills the method table
 * of its cache. The work comes in two phases: Build runs when the cache is created and sets the
 * script type, on which the later BuildMethods depends. BuildMethods first indexes the methods by
 * name, then sizes the table, then fills the fixed entries and the message entries from that
 * index. A method that does not fit leaves its entry null, and the error texts are gathered for
 * the caller to report after the build. Remote calls are found from metadata tables first, so that
 * classes without them cost little.
 */
#include "Runtime/Mono/scripts/MonoScriptCacheBuilder.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"

#include <mono/metadata/row-indexes.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace
{
constexpr int kScriptErrorMode = 2052;

// Stands in when there is no scripting manager, so m_Common can be read without a null check. Code
// that compares against one of its classes still has to allow for that class being null.
const CommonScriptingClasses& NoCommonClasses()
{
    static const CommonScriptingClasses none{};
    return none;
}

// Null means that no module wants remote calls; RegisterRemoteProcedures then does not look for
// them.
std::atomic<ScriptRPCRegistration> g_RPCRegistration{nullptr};

const char* NameOf(MonoClass* klass)
{
    return klass != nullptr ? GetScriptingClassName(klass) : "";
}

// What a fixed entry is looked up by and which signatures it takes; AcceptFixedEntry applies the
// rule.
struct FixedEntry
{
    const char* name;
    enum Rule
    {
        kPlain,            // no parameters, not a coroutine
        kPlainOrSkip,      // no parameters; a coroutine leaves the entry null silently
        kCoroutineAllowed, // no parameters; coroutine or not
        kParameters,       // checked against expected classes
    } rule;
};

// Indexed by ScriptMethodIndex, so the order here must match that enum. Start and Main stand in it
// twice: a plain Start fills entries 4 and 10, while a coroutine Start leaves 4 null and fills
// only 10.
const FixedEntry kFixedEntries[kScriptMethodCount] = {
    {"Update", FixedEntry::kPlain},
    {"LateUpdate", FixedEntry::kPlain},
    {"FixedUpdate", FixedEntry::kPlain},
    {"Awake", FixedEntry::kPlain},
    {"Start", FixedEntry::kPlainOrSkip},
    {"Main", FixedEntry::kPlainOrSkip},
    {"OnRenderObject", FixedEntry::kPlain},
    {"OnEnable", FixedEntry::kPlain},
    {"OnDisable", FixedEntry::kPlain},
    {"OnDisableINTERNAL", FixedEntry::kPlain},
    {"Start", FixedEntry::kCoroutineAllowed},
    {"Main", FixedEntry::kCoroutineAllowed},
    {"OnRenderImage", FixedEntry::kParameters},
    {"OnDrawGizmos", FixedEntry::kPlain},
    {"OnGUI", FixedEntry::kPlain},
    {"OnValidate", FixedEntry::kPlain},
    {"OnSerializeNetworkView", FixedEntry::kParameters},
    {"OnNetworkInstantiate", FixedEntry::kParameters},
    {"OnDestroy", FixedEntry::kPlain},
    {"OnAudioFilterRead", FixedEntry::kParameters},
    {"OnDidApplyAnimationProperties", FixedEntry::kPlain},
};

// An instance of a generic class, or a generic definition: the compiler gives
// every generic definition an arity suffix ("Name`1"), and a class nested in
// one is generic too. The runtime exports no direct test of the definition.
bool IsGenericScriptClass(MonoClass* klass)
{
    if (mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_GENERICINST)
        return true;
    // The walk outward is needed because a nested class need not carry the suffix itself: for
    // Inner inside "Outer`1" the name Inner has no backtick, but its nesting class does.
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_nesting_type(current))
    {
        if (std::strchr(mono_class_get_name(current), '`') != nullptr)
            return true;
    }
    return false;
}

/// Whether the custom-attribute row's constructor is one of the attribute
/// class's, read from the tables alone: loading each attributed method to
/// ask would make the runtime build every one of them.
bool RowConstructsAttribute(MonoImage* image, const MonoTableInfo* attributes, int row, MonoClass* attributeClass)
{
    // The column packs a table tag into its low bits and a row number, counted from 1, above them.
    // With 3 tag bits a value of 42 is 5 * 8 + 2: tag 2, a method definition, row 5.
    const uint32_t type = mono_metadata_decode_row_col(attributes, row, MONO_CUSTOM_ATTR_TYPE);
    const uint32_t index = type >> MONO_CUSTOM_ATTR_TYPE_BITS;
    if ((type & MONO_CUSTOM_ATTR_TYPE_MASK) == MONO_CUSTOM_ATTR_TYPE_METHODDEF)
    {
        // A constructor of this image: the attribute is declared here.
        if (mono_class_get_image(attributeClass) != image)
            return false;
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(attributeClass, &iterator))
        {
            // A method token is the table's token type combined with the row number, so row 5 is
            // compared as 0x06000005.
            if (mono_method_get_token(method) == (MONO_TOKEN_METHOD_DEF | index))
                return true;
        }
        return false;
    }
    // Row 0 means no row. It has to be refused here, because the decoder counts rows from 0 and
    // index - 1 would wrap around.
    if ((type & MONO_CUSTOM_ATTR_TYPE_MASK) != MONO_CUSTOM_ATTR_TYPE_MEMBERREF || index == 0)
        return false;
    const MonoTableInfo* members = mono_image_get_table_info(image, MONO_TABLE_MEMBERREF);
    const uint32_t parent = mono_metadata_decode_row_col(members, static_cast<int>(index - 1), MONO_MEMBERREF_CLASS);
    const uint32_t typeRow = parent >> MONO_MEMBERREF_PARENT_BITS;
    // Only a constructor whose parent is a plain type reference is followed; other kinds of parent
    // count as no match.
    if ((parent & MONO_MEMBERREF_PARENT_MASK) != MONO_MEMBERREF_PARENT_TYPEREF || typeRow == 0)
        return false;
    // By name: a reference names the class it was compiled against.
    const MonoTableInfo* types = mono_image_get_table_info(image, MONO_TABLE_TYPEREF);
    const char* name =
        mono_metadata_string_heap(image, mono_metadata_decode_row_col(types, static_cast<int>(typeRow - 1), MONO_TYPEREF_NAME));
    const char* nameSpace = mono_metadata_string_heap(
        image, mono_metadata_decode_row_col(types, static_cast<int>(typeRow - 1), MONO_TYPEREF_NAMESPACE));
    // Both names come straight from the string heap, so the reference is compared without being
    // resolved or its class loaded.
    return std::strcmp(name, mono_class_get_name(attributeClass)) == 0 &&
           std::strcmp(nameSpace, mono_class_get_namespace(attributeClass)) == 0;
}

/// Whether any method of the image carries the attribute, read once per
/// image from its custom-attribute table: most script classes and all their
/// engine bases have no remote call, and walking every method of a class
/// and its bases for one was most of a script's load.
bool ImageHasMethodAttribute(MonoImage* image, MonoClass* attributeClass)
{
    // The answers are keyed by image alone, so callers must keep asking about the same attribute
    // class; RegisterRemoteProcedures passes the rpc class. The lock is held during the scan as
    // well, so two threads do not read the same image twice.
    static std::mutex lock;
    static std::unordered_map<MonoImage*, bool> answers;
    std::lock_guard<std::mutex> guard(lock);
    const auto known = answers.find(image);
    if (known != answers.end())
        return known->second;
    bool found = false;
    const MonoTableInfo* table = mono_image_get_table_info(image, MONO_TABLE_CUSTOMATTRIBUTE);
    // An image without the table counts as having no rows, and the answer stored for it is false.
    const int rows = table != nullptr ? mono_table_info_get_rows(table) : 0;
    for (int row = 0; row < rows && !found; ++row)
    {
        const uint32_t parent = mono_metadata_decode_row_col(table, row, MONO_CUSTOM_ATTR_PARENT);
        // The parent's tag is tested first: attributes on types, fields or parameters are dropped
        // before the costlier constructor lookup.
        found = (parent & MONO_CUSTOM_ATTR_MASK) == MONO_CUSTOM_ATTR_METHODDEF &&
                RowConstructsAttribute(image, table, row, attributeClass);
    }
    answers.emplace(image, found);
    return found;
}

/// Whether the class or a base is of an image with a method of the attribute.
bool MayHaveMethodAttribute(MonoClass* klass, MonoClass* attributeClass)
{
    // Bases are followed into their own images, since a script may inherit a remote call from
    // another assembly. True says only that some method in one of these images has the attribute,
    // not that this class has one.
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        if (ImageHasMethodAttribute(mono_class_get_image(current), attributeClass))
            return true;
    }
    return false;
}

// The types are in declaration order. A method whose signature can't be read gives an empty list,
// the same as one without parameters.
std::vector<MonoType*> ParameterTypes(MonoMethod* method)
{
    std::vector<MonoType*> types;
    MonoMethodSignature* signature = mono_method_signature(method);
    if (signature == nullptr)
        return types;
    void* iterator = nullptr;
    while (MonoType* type = mono_signature_get_params(signature, &iterator))
        types.push_back(type);
    return types;
}

/// True when the parameters fit; otherwise false with the script error's text in error.
bool CheckParameters(ScriptingMethod* method, MonoClass* klass, MonoClass* const* expected, int count,
                     MonoClass* systemObject, std::string& error)
{
    const char* methodName = GetScriptingMethodName(method->method);
    std::vector<MonoType*> parameters = ParameterTypes(method->method);
    // The count is settled first, so the loop below can index the parameters up to count.
    if (static_cast<int>(parameters.size()) != count)
    {
        std::string prefix = FormatString("Script error (%s): %s.\n", NameOf(klass), methodName);
        error = FormatString("%sThe function must have exactly %i parameters.\n%s", prefix.c_str(), count,
                             "The function will be ignored.");
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        MonoClass* parameterClass = mono_class_from_mono_type(parameters[static_cast<size_t>(i)]);
        // The test runs from the expected class to the declared one, because the engine passes an
        // object of the expected class. A parameter declared with a base of it fits; one declared
        // with a class derived from it does not.
        const bool fits = (systemObject != nullptr && parameterClass == systemObject) ||
                          ScriptingClassIsSubclassOf(expected[i], parameterClass);
        if (fits)
            continue;
        std::string text = FormatString("Script error(%s): %s.\n", NameOf(klass), methodName);
        text += "The function parameters have to be of type: ";
        // The text lists the whole expected signature rather than the parameter that failed, and
        // the first misfit ends the check, so a method yields one error at most.
        for (int j = 0; j < count; ++j)
        {
            if (j > 0)
                text += " and ";
            text += NameOf(expected[j]);
        }
        text += ".\nThe function will be ignored.";
        error = std::move(text);
        return false;
    }
    return true;
}
} // namespace

void SetScriptRPCRegistration(ScriptRPCRegistration registration)
{
    // Caches read this once, while they are created, and are not visited again. The registration
    // must therefore be set before the scripts load, or their remote calls go unannounced.
    g_RPCRegistration.store(registration);
}

bool CheckMethodParameters(ScriptingMethod* method, MonoClass* klass, MonoClass* const* expected, int count,
                           Object* context)
{
    // A null method is refused without a log entry.
    if (method == nullptr)
        return false;
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* systemObject = manager != nullptr ? manager->GetCommonClasses().systemObject : nullptr;
    std::string error;
    if (CheckParameters(method, klass, expected, count, systemObject, error))
        return true;
    // Logged at once, unlike the builder's own checks, which collect their errors until the table
    // is built.
    MonoScriptCacheBuilder::ReportScriptError(error, context != nullptr ? context->GetInstanceID() : 0);
    return false;
}

MonoScriptCacheBuilder::MonoScriptCacheBuilder(MonoScriptCache& cache, int contextInstanceID)
    : m_Cache(cache), m_Context(contextInstanceID), m_Common(&NoCommonClasses())
{
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        m_Common = &manager->GetCommonClasses();
}

void MonoScriptCacheBuilder::ReportScriptError(const std::string& text, int contextInstanceID)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    ReportLogEntry(text.c_str(), 0, "", 0, kScriptErrorMode, contextInstanceID,
                   manager != nullptr ? manager->GetInstanceID() : 0);
}

const char* MonoScriptCacheBuilder::ClassName() const
{
    return NameOf(m_Cache.m_Class);
}

// The first match decides, so the order matters: an abstract generic class is reported as
// abstract, and an abstract or generic class is turned away even when it derives from
// MonoBehaviour.
int MonoScriptCacheBuilder::Classify() const
{
    MonoClass* klass = m_Cache.m_Class;
    if (klass == nullptr)
        return kScriptTypeScriptMissing;
    // Interfaces carry the abstract bit too.
    if (mono_class_get_flags(klass) & MONO_TYPE_ATTR_ABSTRACT)
        return kScriptTypeClassIsAbstract;
    if (IsGenericScriptClass(klass))
        return kScriptTypeClassIsGeneric;
    if (ScriptingClassIsSubclassOf(klass, m_Common->monoBehaviour))
        return kScriptTypeMonoBehaviourDerived;
    if (ScriptingClassIsSubclassOf(klass, m_Common->scriptableObject))
        return kScriptTypeScriptableObjectDerived;
    return kScriptTypeClassNotDerived;
}

void MonoScriptCacheBuilder::Build()
{
    // Kept in the cache because the method table is built later by another builder, which needs
    // the same context for its errors.
    m_Cache.m_Context = m_Context;
    m_Cache.m_ScriptType = Classify();
    // A negative type marks a class that can't be used as a script. Its remote calls are not
    // looked for, and BuildMethods leaves its table empty by the same test.
    if (m_Cache.m_ScriptType < 0)
        return;
    // Peers learn the names when the scripts load, not when a class is first used.
    RegisterRemoteProcedures();
}

void MonoScriptCacheBuilder::BuildMethods(std::vector<std::string>& errors)
{
    if (m_Cache.m_ScriptType < 0)
        return;
    // Points to the caller's list only while this method runs. AddError uses it unchecked, so the
    // checks that add errors may be called only from the fill steps below.
    m_Errors = &errors;
    CollectMethodsByName();
    MessageDispatchTable* table = GetMessageDispatchTable();
    const int messageCount = table != nullptr ? table->GetNumberedMessageCount() : 0;
    // All entries start null and the fill steps write only into this range. With 40 numbered
    // messages the table has 21 + 40 = 61 entries, and message 3 sits at 24.
    m_Cache.m_Methods.resize_initialized(kScriptMethodCount + static_cast<size_t>(messageCount), nullptr);
    FillFixedEntries();
    FillMessageEntries();
    m_Errors = nullptr;
}

void MonoScriptCacheBuilder::AddError(std::string text)
{
    m_Errors->push_back(std::move(text));
}

bool MonoScriptCacheBuilder::FitsParameters(ScriptingMethod* method, MonoClass* const* expected, int count)
{
    std::string error;
    // Passes the cache's class for the error text, and the builder's System.Object, which fits in
    // any position.
    if (CheckParameters(method, m_Cache.m_Class, expected, count, m_Common->systemObject, error))
        return true;
    AddError(std::move(error));
    return false;
}

void MonoScriptCacheBuilder::CollectMethodsByName()
{
    m_Cache.m_MethodIndex.clear();
    std::vector<ScriptingMethod*> methods;
    // Static methods are left out, so neither the fixed entries nor the messages can bind to one.
    GetScriptingMethodRegistry().CollectMethods(m_Cache.m_Class, kScriptingMethodInstanceOnly, methods);
    // Enough for every method; overridden or hidden names make the index smaller than this.
    m_Cache.m_MethodIndex.reserve(methods.size());
    // Most derived class first, each class in declaration order: the first
    // of a name wins.
    for (ScriptingMethod* method : methods)
        m_Cache.m_MethodIndex.emplace(GetScriptingMethodName(method->method), method);
}

ScriptingMethod* MonoScriptCacheBuilder::AcceptFixedEntry(int index, ScriptingMethod* method)
{
    const FixedEntry& entry = kFixedEntries[index];
    if (entry.rule == FixedEntry::kParameters)
    {
        switch (index)
        {
        case kScriptMethodRenderImage:
        {
            MonoClass* expected[2] = {m_Common->renderTexture, m_Common->renderTexture};
            return FitsParameters(method, expected, 2) ? method : nullptr;
        }
        case kScriptMethodSerializeNetView:
        {
            MonoClass* expected[2] = {m_Common->bitStream, m_Common->networkMessageInfo};
            // The second parameter is optional. One parameter is checked against the bit stream
            // alone; any other number is checked as two, so a method with none or three gets the
            // error that asks for exactly 2.
            const int count = method->parameterCount == 1 ? 1 : 2;
            return FitsParameters(method, expected, count) ? method : nullptr;
        }
        case kScriptMethodNetworkInstantiate:
        {
            MonoClass* expected[1] = {m_Common->networkMessageInfo};
            return FitsParameters(method, expected, 1) ? method : nullptr;
        }
        // Among the entries with the parameter rule only OnAudioFilterRead reaches this. A new
        // entry with that rule needs its own case, or it would be checked against a float array
        // and an int.
        default:
        {
            MonoClass* expected[2] = {m_Common->floatArray, m_Common->int32};
            return FitsParameters(method, expected, 2) ? method : nullptr;
        }
        }
    }

    const char* methodName = GetScriptingMethodName(method->method);
    if (method->parameterCount != 0)
    {
        AddError(std::string("Script error (") + ClassName() + "): " + methodName + "() can not take parameters.");
        return nullptr;
    }
    MonoClass* returnClass = GetScriptingMethodReturnClass(method->method);
    // Only a return type of exactly IEnumerator makes a coroutine. The null test keeps an unknown
    // return class from matching when the common classes are missing.
    const bool isCoroutine = returnClass != nullptr && returnClass == m_Common->iEnumerator;
    if (!isCoroutine || entry.rule == FixedEntry::kCoroutineAllowed)
        return method;
    // No error here, because the same method is accepted by the second entry of its name, which
    // allows coroutines.
    if (entry.rule == FixedEntry::kPlainOrSkip)
        return nullptr;
    AddError(std::string("Script error (") + ClassName() + "): " + methodName + "() can not be a coroutine.");
    return nullptr;
}

void MonoScriptCacheBuilder::FillFixedEntries()
{
    for (int index = 0; index < kScriptMethodCount; ++index)
    {
        // Uses the index directly, as the build is still running. The lookup covers base classes
        // too, so an inherited Update fills the entry when the class declares none.
        ScriptingMethod* method = m_Cache.FindIndexedMethod(kFixedEntries[index].name);
        m_Cache.m_Methods[static_cast<size_t>(index)] = method != nullptr ? AcceptFixedEntry(index, method) : nullptr;
    }
}

bool MonoScriptCacheBuilder::AcceptsMessage(ScriptingMethod* method, const MessageDescriptor& message)
{
    const std::string prefix = std::string("Script error: ") + message.name + "\n";
    const char* tail = "The message will be ignored.";
    // A method may leave out the parameter of a message that has one, so no parameters fit every
    // message.
    if (method->parameterCount == 0)
        return true;
    if (method->parameterCount >= 2)
    {
        AddError(prefix + "The message must have 0 or 1 parameters.\n" + tail);
        return false;
    }
    // Holds either a class ID or one of the kMessageParameter values; the range test below tells
    // which. The checks after it each accept on their own, and the error is reached only when none
    // does.
    const int expected = message.parameterType;
    if (expected == kMessageParameterNone)
    {
        AddError(prefix + "The message may not have any parameters.\n" + tail);
        return false;
    }

    std::vector<MonoType*> parameters = ParameterTypes(method->method);
    // The registry counted one parameter but the signature gave none, so there is no type to
    // check; the method is refused without an error.
    if (parameters.empty())
        return false;
    MonoType* parameterType = parameters[0];
    MonoClass* parameterClass = mono_class_from_mono_type(parameterType);
    const int typeCode = mono_type_get_type(parameterType);
    const bool isClassID = expected >= 0 && expected < kClassIDLimit;

    if (message.scriptParameterName != nullptr)
    {
        MonoManager* manager = GetMonoManagerPtr();
        if (manager != nullptr && manager->GetEngineClass(message.scriptParameterName, true) == parameterClass)
            return true;
    }
    if (parameterClass != nullptr && parameterClass == m_Common->systemObject)
        return true;
    if (expected == kMessageParameterCollision2D && parameterClass != nullptr && parameterClass == m_Common->collision2D)
        return true;
    if (expected == kMessageParameterCollision && parameterClass != nullptr && parameterClass == m_Common->collision)
        return true;
    if (isClassID)
    {
        // A parameter may be declared with any engine base class of the message's class.
        const int declaredClassID = GetClassIDForScriptingClass(parameterClass);
        // The message's class must derive from the declared one, not the reverse: a parameter
        // typed with a base takes the object, one typed with a subclass is refused. A negative ID
        // means that the parameter is not an engine class.
        if (declaredClassID >= 0 && IsDerivedFrom(expected, declaredClassID))
            return true;
    }
    // The type is not checked for this message; any single parameter is accepted.
    if (expected == kMessageParameterControllerHit)
        return true;
    // The primitive kinds must match exactly. A number message takes a float but not a double, and
    // an int message takes a 32-bit int but not a long.
    if (typeCode == MONO_TYPE_BOOLEAN && expected == kMessageParameterBool)
        return true;
    if (typeCode == MONO_TYPE_R4 && expected == kMessageParameterNumber)
        return true;
    if (typeCode == MONO_TYPE_I4 && expected == kMessageParameterInt)
        return true;

    // Stays empty when the expected kind has neither a class ID nor a script parameter name, and
    // the error then ends without a type.
    std::string typeName;
    if (expected == kMessageParameterCollision2D)
        typeName = "Collision2D";
    else if (expected == kMessageParameterCollision)
        typeName = "Collision";
    else if (isClassID)
        typeName = Object::GetClassNameByID(expected);
    else if (message.scriptParameterName != nullptr)
        typeName = message.scriptParameterName;
    AddError(prefix + "This message parameter has to be of type: " + typeName + "\n" + tail);
    return false;
}

void MonoScriptCacheBuilder::FillMessageEntries()
{
    MessageDispatchTable* table = GetMessageDispatchTable();
    // Taken from the size of the table rather than asked for again, so the writes below stay
    // within what BuildMethods allocated. Without a dispatch table this is 0 and the loop does not
    // touch the null pointer.
    const int messageCount = static_cast<int>(m_Cache.m_Methods.size()) - kScriptMethodCount;
    for (int i = 0; i < messageCount; ++i)
    {
        const MessageDescriptor message = table->CopyMessage(i);
        // Messages without this option keep a null entry even if the script has a method of that
        // name. FindMethodByName still finds such a method.
        if ((message.options & kSendToAllMessagesHandler) == 0)
            continue;
        ScriptingMethod* method = m_Cache.FindIndexedMethod(message.name);
        if (method != nullptr && AcceptsMessage(method, message))
            m_Cache.m_Methods[kScriptMethodCount + static_cast<size_t>(i)] = method;
    }
}

void MonoScriptCacheBuilder::RegisterRemoteProcedures()
{
    ScriptRPCRegistration registration = g_RPCRegistration.load();
    // Leaving here keeps m_RemoteCallsFound false, so GetRemoteCalls returns null and its callers
    // know that nobody looked.
    if (registration == nullptr || m_Common->rpc == nullptr)
        return;
    m_Cache.m_RemoteCalls.clear();
    // Set before the image test on purpose: from here on an empty list means that the class was
    // searched and has no remote calls.
    m_Cache.m_RemoteCallsFound = true;
    if (!MayHaveMethodAttribute(m_Cache.m_Class, m_Common->rpc))
        return;
    std::vector<ScriptingMethod*> methods;
    GetScriptingMethodRegistry().CollectMethods(m_Cache.m_Class, kScriptingMethodInstanceOnly, methods);
    // The method a name finds is the first of it, as in the name index; the
    // names are registered in their order.
    std::unordered_set<std::string_view> seen;
    std::vector<std::pair<std::string_view, const ScriptingMethod*>> remoteCalls;
    for (ScriptingMethod* method : methods)
    {
        const char* name = GetScriptingMethodName(method->method);
        // The name is noted before the attribute is read, and for every method. If a derived Fire
        // lacks the attribute and the base Fire has it, the derived one claims the name and Fire
        // is not registered.
        if (seen.insert(name).second && MethodHasAttribute(method->method, m_Common->rpc))
            remoteCalls.emplace_back(name, method);
    }
    // Makes the order depend on the names alone, not on where the methods are declared. Each name
    // occurs once, so there are no ties.
    std::sort(remoteCalls.begin(), remoteCalls.end(),
              [](const auto& left, const auto& right) { return left.first < right.first; });
    for (const auto& [name, method] : remoteCalls)
    {
        // The runtime's method names end in a null.
        registration(name.data());
        // Received calls look here instead of reading the attribute each time.
        m_Cache.m_RemoteCalls.push_back(method);
    }
}
