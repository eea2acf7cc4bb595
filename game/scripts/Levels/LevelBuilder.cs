using System.Globalization;
using Enums;
using Signals;
using VeltoEngine;

namespace Levels
{
    /// Fills the shared game scene with the current world's scenery and the
    /// current mountain's course from the resources, then says so. A missing
    /// resource is logged and the level is still announced.
    public class LevelBuilder : MonoBehaviour
    {
        public static readonly Signal LevelBuilt = new Signal();

        const string SceneryPathSuffix = "Scenery";
        const string CoursePathSeparator = "Course";
        const string TutorialCourseName = "TutorialCourse";
        const string MarkerName = "SceneryMarker";
        const string Missing = " is missing from the resources";
        const string BuildingCourse = "LevelBuilder: building the course ";

        static readonly int[] Offsets =
        {
            10, -536, 11, -536, 12, -544, 13, -540, 14, -546, 15, -550, 21, -549, 22, -544, 23, -550, 24, -548,
            31, -558, 32, -553, 33, -556, 34, -541, 41, -563, 42, -560, 43, -553, 44, -584,
        };

        static readonly string[] SceneNames =
        {
            "FirstSlope", "SecondSlope", "ThirdSlope", "FourthSlope", "FifthSlope",
            "IceRun", "IceWall", "IceBowl", "IceDrop",
        };
        static readonly int[] SceneMountains = { 11, 12, 13, 14, 15, 21, 22, 23, 24 };

        void Start()
        {
            BuildScenery();
            BuildCourse();
            LevelBuilt.Send();
        }

        static string WorldName()
        {
            return ((World)LevelOrder.CurrentWorld).ToString();
        }

        public void BuildScenery()
        {
            string path = WorldName() + SceneryPathSuffix;
            Object prefab = Resources.Load(path);
            GameObject scenery = prefab != null ? Instantiate(prefab) as GameObject : null;
            if (scenery == null)
            {
                Debug.Log(path + Missing);
                return;
            }
            Vector3 p = scenery.transform.position;
            scenery.transform.position = new Vector3(p.x, p.y, -10f);
            GameObject marker = GameObject.Find(MarkerName);
            if (marker != null)
                SetMarkerOffset(marker);
        }

        public void BuildCourse()
        {
            int mountain = LevelOrder.CurrentMountain;
            string digits = mountain.ToString(CultureInfo.InvariantCulture);
            string courseName = mountain == 10 ? TutorialCourseName
                                : WorldName() + CoursePathSeparator + digits.Substring(1);
            Debug.Log(BuildingCourse + courseName);
            Object prefab = Resources.Load(courseName);
            if (prefab == null || Instantiate(prefab) == null)
                Debug.LogError(courseName + Missing);
        }

        public void SetMarkerOffset(GameObject marker)
        {
            Vector3 p = marker.transform.localPosition;
            marker.transform.localPosition = new Vector3(p.x, MarkerOffset(LevelOrder.CurrentMountain), p.z);
        }

        public static float MarkerOffset(int mountain)
        {
            for (int i = 0; i < Offsets.Length; i += 2)
                if (Offsets[i] == mountain)
                    return Offsets[i + 1];
            return 0f;
        }

        public static string MountainSceneName(int mountain)
        {
            for (int i = 0; i < SceneMountains.Length; i++)
                if (SceneMountains[i] == mountain)
                    return SceneNames[i];
            return SceneNames[0];
        }
    }
}
