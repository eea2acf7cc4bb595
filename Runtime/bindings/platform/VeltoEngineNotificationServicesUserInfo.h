#pragma once
// The conversion between the platform's property-list values and managed
// values that the notifications' user info uses. Foundation to managed:
// dictionaries become Hashtables, arrays and data ArrayLists, dates
// DateTimes, numbers boxed values of their type code ("q" keeps all 64
// bits). Managed to Foundation: IDictionary, IList (a list of bytes becomes
// data), string, DateTime, Int32, Int64 (all 64 bits), Single, Double,
// Boolean. An unsupported value or a non-string key raises "Invalid
// key/value type."; nesting beyond the depth limit (a collection that holds
// itself, say) raises instead of recursing for ever. A raised conversion
// yields nothing of the partly built value. Main thread only.

#include "Host/UserNotifications/PropertyList.h"
#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingExceptions.h"

#include <optional>

/// The managed value; null for values that are left out (number types
/// without a managed counterpart) and when an exception was recorded.
MonoObject* FoundationToScripting(ScriptingRaise& raise, const HostUserNotifications::PropertyListValue& value,
                                  int depth = 1);
/// A new Hashtable of the dictionary; an empty one for none.
MonoObject* NSDictionaryToHashtable(ScriptingRaise& raise,
                                    const std::optional<HostUserNotifications::PropertyListValue>& dictionary);

/// False when an exception was recorded. out: none for null (nil).
bool ScriptingToFoundation(ScriptingRaise& raise, MonoObject* object, int depth,
                           std::optional<HostUserNotifications::PropertyListValue>& out);
/// A managed IDictionary (or null) to a dictionary (or none).
bool ScriptingDictionaryToNSDictionary(ScriptingRaise& raise, MonoObject* dictionary,
                                       std::optional<HostUserNotifications::PropertyListValue>& out);
