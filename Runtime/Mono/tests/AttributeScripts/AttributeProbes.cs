using System;
using VeltoEngine;

namespace ObjectTests
{
    /// The shared test fixture looks these two up; the attribute tests call
    /// the engine's helpers directly and need nothing from them.
    public static class Probes
    {
    }

    public static class Trace
    {
        public static string Take()
        {
            return "";
        }
    }

    [RequiredComponents(typeof(Transform))]
    public class NeedsOne : MonoBehaviour
    {
    }

    [RequiredComponents(typeof(Transform), typeof(Camera), typeof(Behaviour))]
    public class NeedsThree : MonoBehaviour
    {
    }

    [RequiredComponents(typeof(Transform), typeof(Camera))]
    public class NeedsBase : MonoBehaviour
    {
    }

    [RequiredComponents(typeof(Camera))]
    public class NeedsDerived : NeedsBase
    {
    }

    public class NeedsInherited : NeedsBase
    {
    }

    [RequiredComponents(typeof(Transform))]
    [RequiredComponents(typeof(Camera))]
    public class NeedsTwoAttributes : MonoBehaviour
    {
    }

    public class NeedsNothing : MonoBehaviour
    {
    }

    [DisallowMultipleInclusion]
    public class Single : MonoBehaviour
    {
    }

    public class SingleDerived : Single
    {
    }

    [DisallowMultipleInclusion]
    public class SingleAgain : SingleDerived
    {
    }

    [EditorScript]
    public class EditorBase : MonoBehaviour
    {
    }

    public class EditorDerived : EditorBase
    {
    }

    /// Methods called by name, public and not, with and without an argument.
    public class Invoked
    {
        string Hit()
        {
            return "none";
        }

        public string Hit(object value)
        {
            return "one:" + value;
        }

        static string Shared()
        {
            return "static none";
        }

        static string Shared(string value)
        {
            return "static " + value;
        }
    }
}
