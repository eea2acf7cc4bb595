#include "Runtime/bindings/platform/VeltoEngineNotificationServicesUserInfo.h"

#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/platform/ios/notifications/NotificationEntryPoints.h"

#include <mono/metadata/debug-helpers.h>

#include <cmath>
#include <string>

using HostUserNotifications::PropertyListValue;

namespace
{
const char kInvalidType[] = "Invalid key/value type.";
/// 2001-01-01 00:00:00 in managed ticks.
constexpr int64_t kReferenceDateTicks = 0x08C2419CEB14C000;
constexpr double kTicksPerSecond = 10000000.0;
/// The largest tick count a DateTime holds.
constexpr int64_t kMaxDateTimeTicks = INT64_C(3155378975999999999);

struct CoreClasses
{
    MonoClass* hashtable = nullptr;
    MonoMethod* hashtableAdd = nullptr;
    MonoClass* arrayList = nullptr;
    MonoMethod* arrayListAdd = nullptr;
    MonoClass* dateTime = nullptr;
    MonoMethod* dateTimeFromTicks = nullptr;
    MonoMethod* toUniversalTime = nullptr;
    MonoMethod* getTicks = nullptr;
    MonoClass* dictionary = nullptr;
    MonoMethod* dictionaryGetEnumerator = nullptr;
    MonoMethod* entryKey = nullptr;
    MonoMethod* entryValue = nullptr;
    MonoMethod* moveNext = nullptr;
    MonoMethod* current = nullptr;
    MonoClass* list = nullptr;
    MonoMethod* listCount = nullptr;
    MonoMethod* listItem = nullptr;
    MonoMethod* enumerableGetEnumerator = nullptr;
};

MonoMethod* Method(MonoClass* klass, const char* name, int parameters)
{
    return klass != nullptr ? mono_class_get_method_from_name(klass, name, parameters) : nullptr;
}

const CoreClasses& Core()
{
    static const CoreClasses classes = [] {
        CoreClasses c;
        MonoImage* core = mono_get_corlib();
        c.hashtable = mono_class_from_name(core, "System.Collections", "Hashtable");
        c.hashtableAdd = Method(c.hashtable, "Add", 2);
        c.arrayList = mono_class_from_name(core, "System.Collections", "ArrayList");
        c.arrayListAdd = Method(c.arrayList, "Add", 1);
        c.dateTime = mono_class_from_name(core, "System", "DateTime");
        if (c.dateTime != nullptr)
        {
            // DateTime has two one-argument constructors: the ticks one is wanted.
            MonoMethodDesc* desc = mono_method_desc_new(":.ctor(long)", false);
            c.dateTimeFromTicks = mono_method_desc_search_in_class(desc, c.dateTime);
            mono_method_desc_free(desc);
        }
        c.toUniversalTime = Method(c.dateTime, "ToUniversalTime", 0);
        c.getTicks = Method(c.dateTime, "get_Ticks", 0);
        c.dictionary = mono_class_from_name(core, "System.Collections", "IDictionary");
        c.dictionaryGetEnumerator = Method(c.dictionary, "GetEnumerator", 0);
        MonoClass* entryEnumerator = mono_class_from_name(core, "System.Collections", "IDictionaryEnumerator");
        c.entryKey = Method(entryEnumerator, "get_Key", 0);
        c.entryValue = Method(entryEnumerator, "get_Value", 0);
        MonoClass* enumerator = mono_class_from_name(core, "System.Collections", "IEnumerator");
        c.moveNext = Method(enumerator, "MoveNext", 0);
        c.current = Method(enumerator, "get_Current", 0);
        c.list = mono_class_from_name(core, "System.Collections", "IList");
        c.listCount = Method(mono_class_from_name(core, "System.Collections", "ICollection"), "get_Count", 0);
        c.listItem = Method(c.list, "get_Item", 1);
        c.enumerableGetEnumerator = Method(mono_class_from_name(core, "System.Collections", "IEnumerable"),
                                           "GetEnumerator", 0);
        return c;
    }();
    return classes;
}

void RaiseTooDeep(ScriptingRaise& raise)
{
    RaiseVeltoException(raise, "The user info is nested deeper than %d levels.", kNotificationPayloadDepthLimit);
}

/// Calls a method (an interface's, resolved on the target) and records the
/// script's exception. Value-type targets are called on their boxed data.
MonoObject* Call(ScriptingRaise& raise, MonoObject* target, MonoMethod* method, void** arguments = nullptr)
{
    MonoMethod* resolved = method != nullptr ? mono_object_get_virtual_method(target, method) : nullptr;
    if (resolved == nullptr)
    {
        RaiseVeltoException(raise, "%s", kInvalidType);
        return nullptr;
    }
    void* self = mono_class_is_valuetype(mono_object_get_class(target)) ? mono_object_unbox(target) : target;
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(resolved, self, arguments, &exception);
    if (exception != nullptr)
    {
        raise.Set(reinterpret_cast<MonoException*>(exception));
        return nullptr;
    }
    return result;
}

MonoObject* NewConstructed(ScriptingRaise& raise, MonoClass* klass)
{
    if (klass == nullptr)
    {
        RaiseVeltoException(raise, "%s", kInvalidType);
        return nullptr;
    }
    MonoObject* object = mono_object_new(mono_domain_get(), klass);
    mono_runtime_object_init(object);
    return object;
}

template <class T>
MonoObject* Box(MonoClass* klass, T value)
{
    return mono_value_box(mono_domain_get(), klass, &value);
}

MonoObject* NewDateTime(ScriptingRaise& raise, double secondsSinceReferenceDate)
{
    // Whole ticks from the reference date, added as integers: tick counts
    // pass what a double holds exactly.
    const double offset = std::round(secondsSinceReferenceDate * kTicksPerSecond);
    const double lowest = -static_cast<double>(kReferenceDateTicks);
    const double highest = static_cast<double>(kMaxDateTimeTicks - kReferenceDateTicks);
    if (!std::isfinite(offset) || offset < lowest || offset > highest || Core().dateTimeFromTicks == nullptr)
    {
        RaiseVeltoException(raise, "%s", kInvalidType);
        return nullptr;
    }
    int64_t value = static_cast<int64_t>(offset) + kReferenceDateTicks;
    if (value > kMaxDateTimeTicks)
        value = kMaxDateTimeTicks;
    if (value < 0)
        value = 0;
    MonoObject* boxed = mono_object_new(mono_domain_get(), Core().dateTime);
    void* arguments[] = {&value};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(Core().dateTimeFromTicks, mono_object_unbox(boxed), arguments, &exception);
    if (exception != nullptr)
    {
        raise.Set(reinterpret_cast<MonoException*>(exception));
        return nullptr;
    }
    return boxed;
}

MonoObject* NumberToScripting(const PropertyListValue& value)
{
    switch (value.GetTypeCode())
    {
    case 'c': return Box<MonoBoolean>(mono_get_boolean_class(), value.BoolValue());
    case 'd': return Box<double>(mono_get_double_class(), value.GetDouble());
    case 'f': return Box<float>(mono_get_single_class(), static_cast<float>(value.GetDouble()));
    case 'i': return Box<int32_t>(mono_get_int32_class(), value.IntValue());
    case 'q': return Box<int64_t>(mono_get_int64_class(), value.GetInteger());
    default: return nullptr;
    }
}

/// Adds to a collection held in `collection`; the arguments are re-read
/// from their handles after every allocation.
bool Add(ScriptingRaise& raise, const ScriptingObjectHandle& collection, MonoMethod* add,
         std::initializer_list<const ScriptingObjectHandle*> arguments)
{
    void* values[2] = {};
    size_t i = 0;
    for (const ScriptingObjectHandle* argument : arguments)
        values[i++] = argument->Get();
    Call(raise, collection.Get(), add, values);
    return !raise.IsSet();
}

bool IsClass(MonoObject* object, MonoClass* klass)
{
    return mono_object_get_class(object) == klass;
}

bool DictionaryToFoundation(ScriptingRaise& raise, const ScriptingObjectHandle& dictionary, int depth,
                            std::optional<PropertyListValue>& out)
{
    ScriptingObjectHandle enumerator(Call(raise, dictionary.Get(), Core().dictionaryGetEnumerator));
    if (raise.IsSet())
        return false;
    if (enumerator.IsEmpty())
    {
        RaiseVeltoException(raise, "%s", kInvalidType);
        return false;
    }
    PropertyListValue result = PropertyListValue::Dictionary();
    for (;;)
    {
        MonoObject* more = Call(raise, enumerator.Get(), Core().moveNext);
        if (raise.IsSet())
            return false;
        if (more == nullptr || !*static_cast<MonoBoolean*>(mono_object_unbox(more)))
            break;
        MonoObject* key = Call(raise, enumerator.Get(), Core().entryKey);
        if (raise.IsSet())
            return false;
        if (key == nullptr || !IsClass(key, mono_get_string_class()))
        {
            RaiseVeltoException(raise, "%s", kInvalidType);
            return false;
        }
        const std::string keyText = ScriptingStringToStdString(reinterpret_cast<MonoString*>(key));
        MonoObject* value = Call(raise, enumerator.Get(), Core().entryValue);
        if (raise.IsSet())
            return false;
        std::optional<PropertyListValue> converted;
        if (!ScriptingToFoundation(raise, value, depth + 1, converted))
            return false;
        if (converted)
            result.Set(keyText, std::move(*converted));
    }
    out = std::move(result);
    return true;
}

bool ListToFoundation(ScriptingRaise& raise, const ScriptingObjectHandle& list, int depth,
                      std::optional<PropertyListValue>& out)
{
    MonoObject* count = Call(raise, list.Get(), Core().listCount);
    if (raise.IsSet())
        return false;
    bool bytes = false;
    if (count != nullptr && *static_cast<int32_t*>(mono_object_unbox(count)) > 0)
    {
        int32_t zero = 0;
        void* arguments[] = {&zero};
        MonoObject* first = Call(raise, list.Get(), Core().listItem, arguments);
        if (raise.IsSet())
            return false;
        bytes = first != nullptr && IsClass(first, mono_get_byte_class());
    }
    ScriptingObjectHandle enumerator(Call(raise, list.Get(), Core().enumerableGetEnumerator));
    if (raise.IsSet())
        return false;
    if (enumerator.IsEmpty())
    {
        RaiseVeltoException(raise, "%s", kInvalidType);
        return false;
    }
    std::string data;
    PropertyListValue::Elements elements;
    for (;;)
    {
        MonoObject* more = Call(raise, enumerator.Get(), Core().moveNext);
        if (raise.IsSet())
            return false;
        if (more == nullptr || !*static_cast<MonoBoolean*>(mono_object_unbox(more)))
            break;
        MonoObject* element = Call(raise, enumerator.Get(), Core().current);
        if (raise.IsSet())
            return false;
        if (bytes)
        {
            if (element == nullptr || !IsClass(element, mono_get_byte_class()))
            {
                RaiseVeltoException(raise, "%s", kInvalidType);
                return false;
            }
            data.push_back(static_cast<char>(*static_cast<uint8_t*>(mono_object_unbox(element))));
            continue;
        }
        std::optional<PropertyListValue> converted;
        if (!ScriptingToFoundation(raise, element, depth + 1, converted))
            return false;
        if (converted)
            elements.push_back(std::move(*converted));
    }
    out = bytes ? PropertyListValue::Data(std::move(data)) : PropertyListValue::Array(std::move(elements));
    return true;
}

bool DateTimeToFoundation(ScriptingRaise& raise, MonoObject* date, std::optional<PropertyListValue>& out)
{
    ScriptingObjectHandle universal(Call(raise, date, Core().toUniversalTime));
    if (raise.IsSet())
        return false;
    MonoObject* ticks = universal.IsEmpty() ? nullptr : Call(raise, universal.Get(), Core().getTicks);
    if (raise.IsSet())
        return false;
    if (ticks == nullptr)
    {
        RaiseVeltoException(raise, "%s", kInvalidType);
        return false;
    }
    const int64_t value = *static_cast<int64_t*>(mono_object_unbox(ticks));
    out = PropertyListValue::Date(static_cast<double>(value - kReferenceDateTicks) / kTicksPerSecond);
    return true;
}
} // namespace

MonoObject* FoundationToScripting(ScriptingRaise& raise, const PropertyListValue& value, int depth)
{
    // Containers count towards the depth, leaves do not.
    const bool container =
        value.GetKind() == PropertyListValue::Kind::Dictionary || value.GetKind() == PropertyListValue::Kind::Array;
    if (container && depth > kNotificationPayloadDepthLimit)
    {
        RaiseTooDeep(raise);
        return nullptr;
    }
    switch (value.GetKind())
    {
    case PropertyListValue::Kind::Dictionary:
    {
        ScriptingObjectHandle table(NewConstructed(raise, Core().hashtable));
        if (raise.IsSet())
            return nullptr;
        for (const auto& [key, element] : value.GetEntries())
        {
            ScriptingObjectHandle keyObject(reinterpret_cast<MonoObject*>(CreateScriptingStringFromStdString(key)));
            ScriptingObjectHandle elementObject(FoundationToScripting(raise, element, depth + 1));
            if (raise.IsSet())
                return nullptr;
            if (elementObject.IsEmpty())
                continue;
            if (!Add(raise, table, Core().hashtableAdd, {&keyObject, &elementObject}))
                return nullptr;
        }
        return table.Get();
    }
    case PropertyListValue::Kind::Array:
    case PropertyListValue::Kind::Data:
    {
        ScriptingObjectHandle list(NewConstructed(raise, Core().arrayList));
        if (raise.IsSet())
            return nullptr;
        const bool data = value.GetKind() == PropertyListValue::Kind::Data;
        const size_t count = data ? value.GetBytes().size() : value.GetElements().size();
        for (size_t i = 0; i < count; ++i)
        {
            ScriptingObjectHandle element(
                data ? Box<uint8_t>(mono_get_byte_class(), static_cast<uint8_t>(value.GetBytes()[i]))
                     : FoundationToScripting(raise, value.GetElements()[i], depth + 1));
            if (raise.IsSet())
                return nullptr;
            if (element.IsEmpty())
                continue;
            if (!Add(raise, list, Core().arrayListAdd, {&element}))
                return nullptr;
        }
        return list.Get();
    }
    case PropertyListValue::Kind::String:
        return reinterpret_cast<MonoObject*>(CreateScriptingStringFromStdString(value.GetBytes()));
    case PropertyListValue::Kind::Date: return NewDateTime(raise, value.GetDate());
    case PropertyListValue::Kind::Number: return NumberToScripting(value);
    case PropertyListValue::Kind::Null: break;
    }
    RaiseVeltoException(raise, "%s", kInvalidType);
    return nullptr;
}

MonoObject* NSDictionaryToHashtable(ScriptingRaise& raise, const std::optional<PropertyListValue>& dictionary)
{
    if (!dictionary)
        return NewConstructed(raise, Core().hashtable);
    return FoundationToScripting(raise, *dictionary);
}

bool ScriptingToFoundation(ScriptingRaise& raise, MonoObject* object, int depth, std::optional<PropertyListValue>& out)
{
    out.reset();
    if (object == nullptr)
        return true;
    MonoClass* klass = mono_object_get_class(object);
    const bool dictionary = Core().dictionary != nullptr && mono_class_is_assignable_from(Core().dictionary, klass);
    const bool list = !dictionary && Core().list != nullptr && mono_class_is_assignable_from(Core().list, klass);
    // Containers count towards the depth, leaves do not.
    if ((dictionary || list) && depth > kNotificationPayloadDepthLimit)
    {
        RaiseTooDeep(raise);
        return false;
    }
    if (dictionary)
    {
        const ScriptingObjectHandle held(object);
        return DictionaryToFoundation(raise, held, depth, out);
    }
    if (list)
    {
        const ScriptingObjectHandle held(object);
        return ListToFoundation(raise, held, depth, out);
    }
    if (klass == mono_get_string_class())
        out = PropertyListValue::String(ScriptingStringToStdString(reinterpret_cast<MonoString*>(object)));
    else if (klass == Core().dateTime)
        return DateTimeToFoundation(raise, object, out);
    else if (klass == mono_get_int32_class())
        out = PropertyListValue::Int32(*static_cast<int32_t*>(mono_object_unbox(object)));
    else if (klass == mono_get_int64_class())
        out = PropertyListValue::Int64(*static_cast<int64_t*>(mono_object_unbox(object)));
    else if (klass == mono_get_single_class())
        out = PropertyListValue::Float(*static_cast<float*>(mono_object_unbox(object)));
    else if (klass == mono_get_double_class())
        out = PropertyListValue::Double(*static_cast<double*>(mono_object_unbox(object)));
    else if (klass == mono_get_boolean_class())
        out = PropertyListValue::Boolean(*static_cast<MonoBoolean*>(mono_object_unbox(object)) != 0);
    else
    {
        RaiseVeltoException(raise, "%s", kInvalidType);
        return false;
    }
    return true;
}

bool ScriptingDictionaryToNSDictionary(ScriptingRaise& raise, MonoObject* dictionary,
                                       std::optional<PropertyListValue>& out)
{
    std::optional<PropertyListValue> converted;
    if (!ScriptingToFoundation(raise, dictionary, 1, converted))
        return false;
    if (converted && !converted->IsDictionary())
    {
        RaiseVeltoException(raise, "%s", kInvalidType);
        return false;
    }
    out = std::move(converted);
    return true;
}
