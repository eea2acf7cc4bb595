/*
 * Turns a result number into a fixed English sentence by using the number as an index into a
 * constant table. The position of a text in the table is its only link to its number: the numbers
 * written beside the entries are comments that the compiler does not check. ResultText tests the
 * range first and then reads the table, so numbers outside it get one shared fallback text.
 * Nothing here is allocated or changed at run time, so a lookup needs no lock and no earlier setup
 * call.
 */
#include "Host/AudioKit/AudioKit.h"

namespace AudioKit
{
namespace
{
// Our own texts; the numbers the engine relies on keep their meaning.
const char* const kTexts[96] = {
    "No errors.",                                                       // 0
    "The sound is already playing.",                                    // 1
    "The output was not started.",                                      // 2
    "Two samples were too far apart to be mixed.",                      // 3
    "An internal buffer could not be allocated.",                       // 4
    "The channel could not be allocated.",                              // 5
    "A channel is needed that is not there.",                           // 6
    "The codec could not be started.",                                  // 7
    "The stream's codec ran out of data.",                              // 8
    "The device is busy.",                                              // 9
    "The effect could not be set up.",                                  // 10
    "The effect is already in use.",                                    // 11
    "The effect connection is not possible.",                           // 12
    "The effect was given the wrong format.",                           // 13
    "The effect is not a reverb.",                                      // 14
    "The effect chain is too long.",                                    // 15
    "The device driver failed.",                                        // 16
    "The file could not be opened.",                                    // 17
    "The file is damaged.",                                             // 18
    "The file was opened, but not fully.",                              // 19
    "The file could not be seeked.",                                    // 20
    "The file's size could not be read.",                               // 21
    "The end of the file was reached.",                                 // 22
    "The file was not found.",                                          // 23
    "The file is not a sound the kit understands.",                     // 24
    "Unsupported audio format.",                                        // 25
    "The header version is not the one expected.",                      // 26
    "The hardware could not be reached.",                               // 27
    "The kit is already initialized.",                                  // 28
    "The kit is not initialized.",                                      // 29
    "An internal error occurred.",                                      // 30
    "An invalid address was given.",                                    // 31
    "A float value was not finite.",                                    // 32
    "The speaker mode does not allow this.",                            // 33
    "The position or axis is invalid.",                                 // 34
    "The handle belongs to another kind of object.",                    // 35
    "The handle is no longer valid: the channel ended or was reused.",  // 36
    "An invalid parameter was passed.",                                 // 37
    "An invalid speaker was given.",                                    // 38
    "The sync point is invalid.",                                       // 39
    "The vector is not of unit length.",                                // 40
    "The operation needs more than the allowed data.",                  // 41
    "The kit's allocator returned no memory.",                          // 42
    "Not enough memory.",                                               // 43
    "The memory could not be locked.",                                  // 44
    "The sound data is not in memory.",                                 // 45
    "The network could not be reached.",                                // 46
    "The network connection was closed.",                               // 47
    "The network connection could not be made.",                        // 48
    "The network timed out.",                                           // 49
    "The network request was refused.",                                 // 50
    "The remote end is not ready.",                                     // 51
    "The output allocation failed.",                                    // 52
    "The output failed to create a buffer.",                            // 53
    "The data is not ready yet.",                                       // 54
    "The output format is not supported.",                              // 55
    "The output could not start.",                                      // 56
    "The output has no driver.",                                        // 57
    "The output plug-in could not be loaded.",                          // 58
    "The output is not ready.",                                         // 59
    "The output device could not be opened.",                           // 60
    "The record device could not be opened.",                           // 61
    "The operation is not supported here.",                             // 62
    "The plug-in failed.",                                              // 63
    "The plug-in was not found.",                                       // 64
    "The plug-in's resource is missing.",                               // 65
    "The record driver failed.",                                        // 66
    "The reverb instance is invalid.",                                  // 67
    "The subsound could not be found.",                                 // 68
    "The subsound is already used.",                                    // 69
    "The subsound cannot be moved.",                                    // 70
    "The sound is a stream and cannot be changed.",                     // 71
    "The tag was not found.",                                           // 72
    "Too many channels were asked for.",                                // 73
    "The operation is not implemented.",                                // 74
    "The kit was not set up for that.",                                 // 75
    "The output is in use elsewhere.",                                  // 76
    "The file has no data.",                                            // 77
    "The version of the data is not supported.",                        // 78
    "The event could not be found.",                                    // 79
    "The event failed.",                                                // 80
    "The event is in use.",                                             // 81
    "The event's data is missing.",                                     // 82
    "The event's parameter is out of range.",                           // 83
    "The event is not loaded.",                                         // 84
    "The event project is missing.",                                    // 85
    "The event's wave bank is missing.",                                // 86
    "The event's name is invalid.",                                     // 87
    "The music system failed.",                                         // 88
    "The music segment is missing.",                                    // 89
    "The music cue is missing.",                                        // 90
    "The music parameter is invalid.",                                  // 91
    "The music data is not loaded.",                                    // 92
    "The music entry was not found.",                                   // 93
    "The kit has been released.",                                       // 94
    "The operation was refused while the kit is busy.",                 // 95
};
} // namespace

// Returns a pointer to a string literal, for known and unknown numbers alike. The text lives as
// long as the program, so a caller may keep the pointer but must not free it or write through it.
// The result is not null as long as each of the 96 slots has its text, which lets callers print it
// without a test of their own.
const char* ResultText(Result result)
{
    // Both ends are tested before the table is read, since an index outside it would be undefined
    // behaviour. The limit 95 is the last index of the 96 entries: 95 still gets its own text,
    // while 96 and -1 get the fallback. The limit and the array size are separate literals and
    // have to change together. With a larger table and the old limit, the new texts would be
    // reported as unknown; with a larger limit and the old table, the read would run past its end.
    if (result < 0 || result > 95)
        return "Unknown error.";
    // The number is used unchanged, so 0 gives "No errors." and 23 gives "The file was not
    // found.". A new text therefore belongs at the end of the table, because one put in the middle
    // moves each later text up by one number. Dropping one still compiles: without entry 10,
    // number 11 would read "The effect connection is not possible." and slot 95, left without an
    // initializer, would be a null pointer. A number that falls out of use should keep a text in
    // its slot.
    return kTexts[result];
}
} // namespace AudioKit
