#pragma once
// Turns an object's serialized bytes into a generic value and back, steered
// only by the class's type tree, so the builder needs no knowledge of any
// class: the class writes its defaults, they are decoded, the source's fields
// are merged over them and the result is encoded for the class to read.
//
// The generic value is a JSON value: numbers and booleans for the basic
// types, strings, arrays (vectors, maps as arrays of pairs, byte blobs),
// objects keyed by field name for structs, and for a reference the instance
// ID as a number. Bytes are little-endian with references as (instance ID, 0),
// the layout of a transfer without the serialized-file option.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/serialize/TypeTree.h"

#include <nlohmann/json.hpp>

#include <string>

class TypeTreeValueCodec
{
public:
    /// What the merge asks of its caller for each reference the source writes.
    class ReferenceResolver
    {
    public:
        virtual ~ReferenceResolver() = default;
        /// source is the reference as written (not null); className the class
        /// the field holds ("Transform" for a "PPtr<Transform>" field). False
        /// with error set when it names nothing usable.
        virtual bool Resolve(const nlohmann::json& source, const std::string& className, int& instanceID,
                             std::string& error) = 0;
    };

    /// The value of bytes laid out by tree (a "Base" root). False, with error
    /// set, when the bytes do not fit the tree exactly.
    static bool Decode(const TypeTree& tree, const dynamic_array<UInt8>& bytes, nlohmann::json& value,
                       std::string& error);
    /// Decode, when the value encodes back to the same bytes: the tree then
    /// describes what its class writes, and a source can be built over it.
    static bool DecodeExactly(const TypeTree& tree, const dynamic_array<UInt8>& bytes, nlohmann::json& value,
                              std::string& error);
    /// The bytes of value laid out by tree; value must have the shape Decode gives.
    static bool Encode(const TypeTree& tree, const nlohmann::json& value, dynamic_array<UInt8>& bytes,
                       std::string& error);
    /// base with the fields of source (a JSON object of field names) written
    /// over it. Fields and struct members source leaves out keep base's value;
    /// an array source gives replaces base's, and its struct elements must
    /// list every field (there is no default element to fall back on). error
    /// names the field path ("m_LocalPosition.x", "m_Axes[2].gravity"), and
    /// errorField (may be null) receives it alone. A rotation ("Quaternionf")
    /// must be of unit length, or be given as {"euler": [x, y, z]} in degrees.
    static bool Merge(const TypeTree& tree, const nlohmann::json& base, const nlohmann::json& source,
                      ReferenceResolver& resolver, nlohmann::json& merged, std::string& error,
                      std::string* errorField = nullptr);

    /// "Transform" for a node of type "PPtr<Transform>"; empty when node is no reference.
    static std::string ReferencedClassName(const TypeTree& node);

    /// The element node of an array node ("size", then "data"); null when the node has no such pair.
    static const TypeTree* ArrayElement(const TypeTree& array);
};
