#pragma once
// What the script field tests share: the test scripts (FieldScripts/*.cs,
// compiled at test time), script instances made as the engine makes them,
// and the fields of an instance through a byte buffer and back.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/serialize/SerializeTypes.h"

#include <gtest/gtest.h>

#include <string>

class MonoManager;
class TypeTree;

class ScriptFieldTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    /// Fails (rather than skips) every test when the scripts did not load.
    void SetUp() override { ASSERT_NE(s_Manager, nullptr) << "the test scripts did not compile or load"; }

    static MonoClass* Class(const char* name);
    /// A new instance of a test script, its constructor run, held by a handle.
    static ScriptingObjectHandle NewScript(const char* className);
    /// Calls a static method of a test class; the result (null on an exception,
    /// which fails the test).
    static MonoObject* Call(const char* className, const char* method, void** arguments);
    static std::string CallText(const char* className, const char* method, void** arguments);

    static dynamic_array<UInt8> WriteFields(MonoObject* instance, TransferInstructionFlags flags = 0);
    /// Reads the buffer into the instance; true when the reader stayed in bounds
    /// and consumed all of it.
    static bool ReadFields(MonoObject* instance, dynamic_array<UInt8>& buffer, TransferInstructionFlags flags = 0);
    static void FieldsTypeTree(MonoClass* klass, TypeTree& tree);
    /// A full collection, objects moved and promoted.
    static void Collect();

    static MonoManager* s_Manager;
};
