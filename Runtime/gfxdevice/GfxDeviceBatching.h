#pragma once
// Private to the module: the batching scratch memory the base device owns.

/// Frees the static batch's index buffer; the next batch makes it again.
void ReleaseStaticBatchingMemory();
