/*
 * Counts references atomically; the acquire-release decrement makes earlier owners' writes visible
 * to the thread that deletes.
 */
#include "Host/Foundation/HostObject.h"

namespace HostFoundation
{
HostObject* HostObject::Retain()
{
    m_RetainCount.fetch_add(1, std::memory_order_relaxed);
    return this;
}

void HostObject::Release()
{
    // fetch_sub returns the count before the decrement, so 1 marks the last reference.
    if (m_RetainCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}
} // namespace HostFoundation
