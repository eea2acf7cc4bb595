/*
 * Answers whether dynamic batching is on through one replaceable query, and says yes while none is
 * set.
 */
#include "Runtime/renderers/batching/DynamicBatching.h"

namespace
{
bool (*g_DynamicBatchingQuery)() = nullptr;
} // namespace

bool IsDynamicBatchingEnabled()
{
    return g_DynamicBatchingQuery == nullptr || g_DynamicBatchingQuery();
}

void SetDynamicBatchingQuery(bool (*query)())
{
    g_DynamicBatchingQuery = query;
}
