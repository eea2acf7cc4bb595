// A sanitized program's leak check at exit, when a loaded library's
// thread-local block lies 16 bytes past a page start:
//
//     dynamic_tls_exit MODULE held|dropped
//
// The toolchain's address sanitizer guesses an old C library layout for such
// a block, reads the allocator's own header before it as the block's bounds
// and its leak checker dies scanning them ("Tracer caught signal 11"). Where
// the block falls is the heap's luck: the player met it at exit, its GL
// driver's block moved there by an unrelated allocation. Here it is put
// there on purpose. "held" keeps a heap block referenced from the
// thread-local block only (no leak to report), "dropped" loses it (one leak).
// Exits 77 when the block could not be placed.
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { PAGE = 4096, HEADER = 16, CHUNK = 64, MOST = 4096 };

// Kept referenced, so they are no leaks.
static void* taken[MOST];

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s MODULE held|dropped\n", argv[0]);
        return 2;
    }
    void* module = dlopen(argv[1], RTLD_NOW);
    if (!module) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    uintptr_t (*place)(void) = (uintptr_t (*)(void))dlsym(module, "velto_tls_place");
    void (*hold)(int) = (void (*)(int))dlsym(module, "velto_tls_hold");
    if (!place || !hold) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    // The allocator hands out blocks of one size in rising order: take them
    // up to the last of a page, so the thread-local block is the next page's first.
    int count = 0;
    while (count < MOST) {
        taken[count] = malloc(CHUNK - HEADER);
        if ((uintptr_t)taken[count++] % PAGE == PAGE - CHUNK + HEADER)
            break;
    }
    uintptr_t block = place();
    hold(strcmp(argv[2], "held") == 0);
    if (block % PAGE != HEADER) {
        fprintf(stderr, "the thread-local block lies at %#lx, not 16 bytes past a page\n", (unsigned long)block);
        return 77;
    }
    return 0;
}
