// Made by make_scenes.py from the same list as controller.json; do not edit.
using VeltoEngine;

namespace PhysicsController
{
    static class ControllerPlan
    {
        public static readonly Planned[] All =
        {
            new Planned("WalkStep25", "Move", 1, 60, new Vector3(0.07f, -0.1f, 0.0f)),
            new Planned("WalkStep35", "Move", 1, 60, new Vector3(0.07f, -0.1f, 0.0f)),
            new Planned("WalkRamp30", "Move", 1, 60, new Vector3(0.07f, -0.1f, 0.0f)),
            new Planned("WalkRamp60", "Move", 1, 60, new Vector3(0.07f, -0.1f, 0.0f)),
            new Planned("SlideRamp60", "Move", 1, 60, new Vector3(0.0f, -0.2f, 0.0f)),
            new Planned("Jumper", "Move", 1, 6, new Vector3(0.02f, 0.35f, 0.0f)),
            new Planned("Jumper", "Move", 7, 60, new Vector3(0.02f, -0.15f, 0.0f)),
            new Planned("Cornered", "Move", 1, 60, new Vector3(0.09f, -0.1f, 0.04f)),
            new Planned("Faller", "SimpleMove", 1, 8, new Vector3(1.5f, 0.0f, 0.0f)),
            new Planned("Faller", "Teleport", 9, 9, new Vector3(1.0f, 4.0f, 48.0f)),
            new Planned("Faller", "SimpleMove", 10, 10, new Vector3(0.0f, 0.0f, 2.0f)),
            new Planned("Faller", "SimpleMove", 11, 60, new Vector3(3.0f, 0.0f, -1.0f)),
        };
    }
}
