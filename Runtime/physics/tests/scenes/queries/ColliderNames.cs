// Made by make_scenes.py from the scene's objects; do not edit.
namespace PhysicsQueries
{
    static class ColliderNames
    {
        public static readonly string[] All =
        {
            "Ball0",
            "Ball1",
            "Ball2",
            "Ball3",
            "Box0",
            "Box1",
            "Box2",
            "Box3",
            "Box4",
            "Box5",
            "CompoundBar",
            "CompoundKnob",
            "CompoundPeg",
            "Crate",
            "CrateMirror",
            "Dragged",
            "Gem",
            "GemMirror",
            "Glider",
            "Lone",
            "Pill0",
            "Pill1",
            "Pill2",
            "Terrain",
        };
    }
}
