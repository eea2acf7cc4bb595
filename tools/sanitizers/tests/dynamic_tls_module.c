// A library loaded at run time with a thread-local block of its own, as the
// GL driver's compiler has: the dynamic linker allocates the block with
// malloc at the thread's first use, and the leak checker has to scan it.
#include <stdint.h>
#include <stdlib.h>

// Six pointers: with the allocator's 16-byte header, a 64-byte heap block.
static _Thread_local void* held[6];

uintptr_t velto_tls_place(void)
{
    return (uintptr_t)&held[0];
}

// A block whose only reference is kept in the thread-local block, or dropped.
void velto_tls_hold(int keep)
{
    void* block = malloc(40);
    held[0] = keep ? block : NULL;
}
