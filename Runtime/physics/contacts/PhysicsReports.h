#pragma once
// The main scene's trigger and contact reports and the messages made of
// them. During a step the reports only copy what the kit tells into records;
// after it, ProcessReports sends "OnTriggerEnter", "OnTriggerExit",
// "OnTriggerStay", "OnCollisionEnter", "OnCollisionExit",
// "OnCollisionStay" and "OnJointBreak" through the message dispatch and
// clears the records; a broken joint's component is destroyed after its
// message.
// Immediate destruction is refused while the messages go out, so every
// collider and body a record names lives until the end.

#include "Runtime/physics/contacts/ContactRecord.h"

#include <memory>
#include <vector>

class PhysicsReports
{
public:
    PhysicsReports();
    /// Leaves the main scene if it is the one installed there.
    ~PhysicsReports();
    PhysicsReports(const PhysicsReports&) = delete;
    PhysicsReports& operator=(const PhysicsReports&) = delete;

    /// The main scene reports to these from now on.
    void InstallOnMainScene();
    /// The messages of the records in order (triggers, then collisions),
    /// then the records go.
    void ProcessReports();

    const std::vector<TriggerRecord>& GetTriggerRecords() const { return m_Triggers; }
    const std::vector<ContactRecord>& GetContactRecords() const { return m_Contacts; }

    /// A joint the kit broke: the force that passed its limit, and its component.
    struct JointBreakRecord
    {
        float force;
        int jointInstanceID;
    };
    const std::vector<JointBreakRecord>& GetJointBreakRecords() const { return m_JointBreaks; }

private:
    class Listeners;
    void DispatchTriggers();
    void DispatchContacts();
    void DispatchJointBreaks();

    std::unique_ptr<Listeners> m_Listeners;
    std::vector<TriggerRecord> m_Triggers;
    std::vector<ContactRecord> m_Contacts;
    std::vector<JointBreakRecord> m_JointBreaks;
    /// Delivered records' point lists, kept with their room for the next
    /// step's records: a pair reported every step takes no heap call.
    std::vector<std::vector<ContactPointRecord>> m_SparePoints;
};
