using VeltoEngine;

namespace Course
{
    /// Builds the course ground's mesh (its grass strip and the earth below)
    /// from the ground's path once the course is placed; the course's own
    /// edge collider stays what the rider rides on.
    public class CourseGround : MonoBehaviour
    {
        void Start()
        {
            Ridge2DT_PathTerrain terrain = GetComponent<Ridge2DT_PathTerrain>();
            if (terrain == null)
            {
                Debug.LogError("CourseGround on " + gameObject.name + " has no path terrain to build", this);
                return;
            }
            terrain.RebuildFromPath(false);
        }
    }
}
