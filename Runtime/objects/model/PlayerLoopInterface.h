#pragma once
// What the managers need of the player loop, which sits above the object
// model. The default does what an engine without a player loop needs.

class Object;

class PlayerLoopInterface
{
public:
    virtual ~PlayerLoopInterface() = default;

    /// The player loop's immediate destruction. Null is ignored; the flag is
    /// not used. The default frees the object at once, which is the only case
    /// managers and assets ever meet.
    virtual void DestroyObjectImmediately(Object* object, bool flag);
};

/// Null puts back the default. Not owned.
void SetPlayerLoop(PlayerLoopInterface* playerLoop);
PlayerLoopInterface& GetPlayerLoop();
