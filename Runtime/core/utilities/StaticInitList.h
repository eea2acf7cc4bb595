#pragma once
// The list of static initialisers. Modules register an (init, cleanup) pair
// from their static constructors, before the engine starts; engine start-up
// runs the inits once the main thread's allocators exist, and shutdown runs
// the cleanups in reverse. The table is fixed and constant-initialised so a
// registration works whatever order the static constructors run in.
//
//   static void CreateThing();
//   static void DestroyThing();
//   static StaticInitList s_ThingInit(CreateThing, DestroyThing);

class StaticInitList
{
public:
    using Function = void (*)();

    /// Entries the table holds; registrations beyond it are dropped and
    /// reported when the initialisers run.
    static constexpr int kCapacity = 40;

    /// Registers init and cleanup (either may be null) with the given order.
    StaticInitList(Function init, Function cleanup, int order = 0) { Add(*this, init, cleanup, order); }

    /// Appends an entry and returns the registration object.
    static StaticInitList& Add(StaticInitList& registration, Function init, Function cleanup, int order = 0);

    /// Sorts by ascending order (entries of equal order run in no guaranteed
    /// relative order) and calls every init; entries added meanwhile run too.
    /// Called once by engine start-up on the main thread.
    static void RunInitializers();
    /// Calls the cleanups from the last entry to the first. Called once at exit.
    static void RunCleanups();

    /// Entries registered so far.
    static int GetCount();
    /// Forgets every entry (tests only).
    static void ResetForTests();
};
