#pragma once
// Stand-ins for the platform's reference-counted objects that native code
// hands to scripts: the base object, errors and notifications. The platform
// strings are kept in the objects, so their UTF-8 buffers live as long as
// the object does.

#include <atomic>
#include <optional>
#include <string>

namespace HostFoundation
{
class HostObject
{
public:
    /// Retain count 1: the creator's reference.
    HostObject() = default;
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;

    /// Returns the object itself.
    HostObject* Retain();
    /// The last release deletes the object.
    void Release();
    int GetRetainCount() const { return m_RetainCount.load(std::memory_order_acquire); }

protected:
    virtual ~HostObject() = default;

private:
    std::atomic<int> m_RetainCount{1};
};

class HostError : public HostObject
{
public:
    HostError(int code, std::string localizedDescription, std::optional<std::string> localizedFailureReason)
        : m_Code(code), m_Description(std::move(localizedDescription)), m_FailureReason(std::move(localizedFailureReason))
    {
    }

    int GetCode() const { return m_Code; }
    const std::string& GetLocalizedDescription() const { return m_Description; }
    /// Absent when the error gives no reason.
    const std::optional<std::string>& GetLocalizedFailureReason() const { return m_FailureReason; }

private:
    int m_Code;
    std::string m_Description;
    std::optional<std::string> m_FailureReason;
};

class HostNotification : public HostObject
{
public:
    explicit HostNotification(std::string name) : m_Name(std::move(name)) {}
    const std::string& GetName() const { return m_Name; }

private:
    std::string m_Name;
};
} // namespace HostFoundation
