#pragma once
// Persistent references. On disk a reference is (file ID, path ID); in memory
// a PPtr holds the instance ID and finds the object on each dereference, in
// the instance-ID table or by loading it through the persistent manager.
//
// Every real instance ID is even, so a stored odd value is a reference read
// from a stream and not yet resolved: the low bit is ignored when the ID is
// read back.

#include "Runtime/objects/model/Object.h"

#include <string>
#include <type_traits>

/// The path ID of an object inside its serialized file.
using LocalIdentifierInFileType = int;

/// A reference as a serialized file stores it.
struct FileAndLocalID
{
    /// 0: the same file; otherwise an index into the file's external references.
    int fileID = 0;
    LocalIdentifierInFileType localID = 0;
};

/// The persistent manager's (file ID, path ID) of an instance ID, relative to
/// the file being written; (0, 0) for 0, an unknown ID or without a manager.
void InstanceIDToFileAndLocalID(int instanceID, FileAndLocalID& out);
FileAndLocalID InstanceIDToFileAndLocalID(int instanceID);
void InstanceIDToFileAndLocalID(int instanceID, int& fileID, LocalIdentifierInFileType& localID);

/// The persistent manager's instance ID of a pair read from the file being
/// loaded; 0 without a manager.
void FileAndLocalIDToInstanceID(const FileAndLocalID& pair, int& outInstanceID);
int FileAndLocalIDToInstanceID(int fileID, LocalIdentifierInFileType localID);

/// Null for IDs of 0 or below; otherwise the persistent manager's object,
/// read from its file when it is not in memory. Main thread.
Object* LoadObjectByInstanceID(int instanceID);

/// The object of an instance ID: null for 0, the table's object when there is
/// one, otherwise LoadObjectByInstanceID. Main thread.
Object* DerefInstanceID(int instanceID);

/// Whether the object is of the class or derived from it; false for null.
bool IsObjectOfClass(const Object* object, int classID);

/// Reports, once for each object and class, that a reference naming the
/// object was taken as the class it is not of. Any thread.
void ReportReferenceOfAnotherClass(const Object& object, int classID);

/// "PPtr<" + className + ">", the type name of a reference in type trees.
std::string MakePPtrTypeString(const char* className);

template <class T>
class PPtr
{
public:
    PPtr() : m_InstanceID(0) {}
    PPtr(const T* object) : m_InstanceID(object ? object->GetInstanceID() : 0) {}

    static PPtr FromInstanceID(int instanceID)
    {
        PPtr pptr;
        pptr.m_InstanceID = instanceID;
        return pptr;
    }

    /// Null when the object is missing or of another class: an ID read from
    /// a damaged file may name any object, and a cast to the wrong class is
    /// undefined. The check is one bit test.
    static T* Deref(int instanceID)
    {
        Object* object = DerefInstanceID(instanceID);
        if constexpr (std::is_same_v<T, Object>)
            return object;
        else
        {
            if (object == nullptr)
                return nullptr;
            if (IsObjectOfClass(object, T::GetClassIDStatic()))
                return static_cast<T*>(object);
            ReportReferenceOfAnotherClass(*object, T::GetClassIDStatic());
            return nullptr;
        }
    }

    int GetInstanceID() const { return m_InstanceID & ~1; }
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return GetInstanceID() == 0; }

    /// Null when the object is missing or of another class (see Deref).
    T* Resolve() const { return Deref(GetInstanceID()); }
    operator T*() const { return Resolve(); }
    T* operator->() const { return Resolve(); }
    T& operator*() const { return *Resolve(); }

    PPtr& operator=(const T* object)
    {
        m_InstanceID = object ? object->GetInstanceID() : 0;
        return *this;
    }

    friend bool operator==(const PPtr& a, const PPtr& b) { return a.GetInstanceID() == b.GetInstanceID(); }
    friend bool operator!=(const PPtr& a, const PPtr& b) { return a.GetInstanceID() != b.GetInstanceID(); }
    friend bool operator<(const PPtr& a, const PPtr& b) { return a.GetInstanceID() < b.GetInstanceID(); }

    /// "PPtr<GameObject>" and the like.
    static const char* GetTypeString()
    {
        static const std::string typeString = MakePPtrTypeString(T::GetClassStringStatic());
        return typeString.c_str();
    }

    /// The transfer kind reads, writes, describes or remaps the instance ID.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(m_InstanceID, T::GetClassStringStatic());
    }

private:
    int m_InstanceID;
};
