/*
 * Publishes an operation's completion after everything it wrote before.
 */
#include "Runtime/objects/streaming/PreloadManagerOperation.h"

void PreloadManagerOperation::MarkDone()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    m_Done.store(true, std::memory_order_release);
}
