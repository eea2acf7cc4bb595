#pragma once
// Shared pieces of the player manager tests: a manager made from code for the
// length of a test, and a round trip through the binary transfers.

#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"
#include "Runtime/objects/streaming/tests/SerializedLayoutTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

/// A manager made as engine start makes a missing one (defaults, Reset,
/// awake), destroyed at the end of the scope. Not slotted.
template <class T>
class ManagerScope
{
public:
    ManagerScope() : m_Manager(static_cast<T*>(CreateGameManagerFromCode(T::GetClassIDStatic()))) {}
    ~ManagerScope() { DestroyObjectAndFree(m_Manager); }
    ManagerScope(const ManagerScope&) = delete;
    ManagerScope& operator=(const ManagerScope&) = delete;

    T& operator*() const { return *m_Manager; }
    T* operator->() const { return m_Manager; }
    T* get() const { return m_Manager; }

private:
    T* m_Manager;
};

/// Reads source's bytes into copy and expects copy to write them back
/// unchanged, without a report. Returns the bytes.
template <class T>
std::vector<UInt8> ExpectRoundTrip(T& source, T& copy)
{
    LogCapture capture;
    const std::vector<UInt8> bytes = WriteObjectBytes(source);
    ReadObjectBytes(copy, bytes);
    EXPECT_EQ(WriteObjectBytes(copy), bytes);
    EXPECT_TRUE(capture.Entries().empty()) << capture.Entries().front().message;
    return bytes;
}
