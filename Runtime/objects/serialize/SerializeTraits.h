#pragma once
// How each field type meets a transfer: its type-tree name and which transfer
// primitive it goes through. A class or struct with a member template
// `template<class TransferFunction> void Transfer(TransferFunction&)` needs no
// entry here; its type-tree name comes from a static GetTypeString() (a
// persistent reference names itself through TransferPPtr). The engine's
// containers, strings, pairs and math value types are described below.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/serialize/SerializeTypes.h"

#include <concepts>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

template <class T>
concept HasSerializeTypeString = requires {
    { T::GetTypeString() } -> std::convertible_to<const char*>;
};

/// Classes and structs with their own Transfer member template.
template <class T, class Enable = void>
struct SerializeTraits
{
    static const char* GetTypeString()
    {
        if constexpr (HasSerializeTypeString<T>)
            return T::GetTypeString();
        else
            return "";
    }
    static constexpr bool IsBasicType() { return false; }
    /// False lets the reference walk skip the field entirely.
    static constexpr bool MightContainPPtr() { return true; }
    template <class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

/// Fixed-size values copied as their bytes in the stream's byte order.
template <class T>
struct SerializeTraitsBasic
{
    static constexpr bool IsBasicType() { return true; }
    static constexpr bool MightContainPPtr() { return false; }
    template <class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        transfer.TransferBasicData(data);
    }
};

#define VELTO_BASIC_SERIALIZE_TRAITS(TYPE, NAME)                   \
    template <>                                                   \
    struct SerializeTraits<TYPE> : SerializeTraitsBasic<TYPE>     \
    {                                                             \
        static const char* GetTypeString() { return NAME; }       \
    }

VELTO_BASIC_SERIALIZE_TRAITS(bool, "bool");
VELTO_BASIC_SERIALIZE_TRAITS(char, "char");
VELTO_BASIC_SERIALIZE_TRAITS(SInt8, "SInt8");
VELTO_BASIC_SERIALIZE_TRAITS(UInt8, "UInt8");
VELTO_BASIC_SERIALIZE_TRAITS(SInt16, "SInt16");
VELTO_BASIC_SERIALIZE_TRAITS(UInt16, "UInt16");
VELTO_BASIC_SERIALIZE_TRAITS(SInt32, "int");
VELTO_BASIC_SERIALIZE_TRAITS(UInt32, "unsigned int");
VELTO_BASIC_SERIALIZE_TRAITS(long, "SInt64");
VELTO_BASIC_SERIALIZE_TRAITS(unsigned long, "UInt64");
VELTO_BASIC_SERIALIZE_TRAITS(long long, "SInt64");
VELTO_BASIC_SERIALIZE_TRAITS(unsigned long long, "UInt64");
VELTO_BASIC_SERIALIZE_TRAITS(float, "float");
VELTO_BASIC_SERIALIZE_TRAITS(double, "double");

#undef VELTO_BASIC_SERIALIZE_TRAITS

template <>
struct SerializeTraits<std::string>
{
    static const char* GetTypeString() { return "string"; }
    static constexpr bool IsBasicType() { return false; }
    static constexpr bool MightContainPPtr() { return false; }
    template <class TransferFunction>
    static void Transfer(std::string& data, TransferFunction& transfer)
    {
        transfer.TransferString(data);
    }
};

/// The element type a container's elements are read into before insertion.
template <class Container>
struct ContainerElement
{
    using type = typename Container::value_type;
};
template <class K, class V, class C, class A>
struct ContainerElement<std::map<K, V, C, A>>
{
    using type = std::pair<K, V>;
};
template <class K, class V, class C, class A>
struct ContainerElement<std::multimap<K, V, C, A>>
{
    using type = std::pair<K, V>;
};

template <class Container>
struct SerializeTraitsArray
{
    using Element = typename ContainerElement<Container>::type;
    static const char* GetTypeString() { return "vector"; }
    static constexpr bool IsBasicType() { return false; }
    static constexpr bool MightContainPPtr() { return SerializeTraits<Element>::MightContainPPtr(); }
    template <class TransferFunction>
    static void Transfer(Container& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data);
    }
};

template <class T, class A>
struct SerializeTraits<std::vector<T, A>> : SerializeTraitsArray<std::vector<T, A>>
{
    static_assert(!std::is_same_v<T, bool>, "std::vector<bool> has no element storage to transfer");
};
template <class T, size_t Alignment>
struct SerializeTraits<dynamic_array<T, Alignment>> : SerializeTraitsArray<dynamic_array<T, Alignment>>
{
};

template <class Container>
struct SerializeTraitsAssociative
{
    using Element = typename ContainerElement<Container>::type;
    static constexpr bool IsBasicType() { return false; }
    static constexpr bool MightContainPPtr() { return SerializeTraits<Element>::MightContainPPtr(); }
    template <class TransferFunction>
    static void Transfer(Container& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleMap(data);
    }
};

template <class K, class V, class C, class A>
struct SerializeTraits<std::map<K, V, C, A>> : SerializeTraitsAssociative<std::map<K, V, C, A>>
{
    static const char* GetTypeString() { return "map"; }
};
/// Stored like a map: the pairs in key order, equal keys one after the other.
template <class K, class V, class C, class A>
struct SerializeTraits<std::multimap<K, V, C, A>> : SerializeTraitsAssociative<std::multimap<K, V, C, A>>
{
    static const char* GetTypeString() { return "map"; }
};
template <class T, class C, class A>
struct SerializeTraits<std::set<T, C, A>> : SerializeTraitsAssociative<std::set<T, C, A>>
{
    static const char* GetTypeString() { return "set"; }
};

/// Strings inside containers and pairs are followed by alignment, as the type
/// tree of a string marks it.
template <class T, class TransferFunction>
inline void TransferNested(T& data, const char* name, TransferFunction& transfer)
{
    transfer.Transfer(data, name);
    if constexpr (std::is_same_v<T, std::string>)
        transfer.Align();
}

template <class A, class B>
struct SerializeTraits<std::pair<A, B>>
{
    static const char* GetTypeString() { return "pair"; }
    static constexpr bool IsBasicType() { return false; }
    static constexpr bool MightContainPPtr()
    {
        return SerializeTraits<A>::MightContainPPtr() || SerializeTraits<B>::MightContainPPtr();
    }
    template <class TransferFunction>
    static void Transfer(std::pair<A, B>& data, TransferFunction& transfer)
    {
        TransferNested(data.first, "first", transfer);
        TransferNested(data.second, "second", transfer);
    }
};

/// Sizing and filling of the array-like containers.
template <class Container>
inline void ResizeTransferArray(Container& data, size_t size)
{
    if constexpr (requires { data.resize_initialized(size); })
        data.resize_initialized(size);
    else
        data.resize(size);
}
