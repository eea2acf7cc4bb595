using System;
using System.Text;
using VeltoEngine;

namespace VeltoTests
{
    public static class LayerProbe
    {
        public static string[] Names(int[] layers)
        {
            var names = new string[layers.Length];
            for (int i = 0; i < layers.Length; ++i)
                names[i] = LayerMask.LayerToName(layers[i]);
            return names;
        }

        public static int[] Layers(string[] names)
        {
            var layers = new int[names.Length];
            for (int i = 0; i < names.Length; ++i)
                layers[i] = LayerMask.NameToLayer(names[i]);
            return layers;
        }

        public static int Mask(string[] names)
        {
            return LayerMask.GetMask(names);
        }

        public static string MaskOfNull()
        {
            try
            {
                LayerMask.GetMask(null);
                return "no exception";
            }
            catch (NullReferenceException)
            {
                return "NullReferenceException";
            }
        }

        public static int[] Conversions(int value)
        {
            LayerMask mask = value;
            int back = mask;
            var set = new LayerMask();
            set.value = value;
            return new int[] { back, mask.value, (int)set };
        }
    }

    public static class ProfilerProbe
    {
        /// Sets each switch and reads it back: supported, enabled, binary log, log file null.
        public static bool[] SetAndRead()
        {
            Profiler.enabled = true;
            Profiler.enabled = false;
            Profiler.enableBinaryLog = true;
            Profiler.logFile = "profile.log";
            Profiler.BeginSample("sample");
            Profiler.BeginSample("sample", null);
            Profiler.EndSample();
            Profiler.AddFramesFromFile("frames.data");
            return new bool[] { Profiler.supported, Profiler.enabled, Profiler.enableBinaryLog, Profiler.logFile == null };
        }

        public static uint[] Memory()
        {
            return new uint[] {
                Profiler.GetTotalAllocatedMemory(), Profiler.GetTotalReservedMemory(),
                Profiler.GetTotalUnusedReservedMemory(), Profiler.usedHeapSize, Profiler.GetMonoHeapSize(),
                Profiler.GetMonoUsedSize(), Profiler.GetRuntimeMemorySize(null)
            };
        }

        public static uint Allocated()
        {
            return Profiler.GetTotalAllocatedMemory();
        }
    }

    public static class ReproductionProbe
    {
        public static string Capture()
        {
            try
            {
                VeltoEngineInternal.Reproduction.CaptureScreenshot();
                return "no exception";
            }
            catch (Exception e)
            {
                return e.GetType().FullName + ": " + e.Message;
            }
        }
    }

    public static class CrashReportProbe
    {
        static readonly DateTime s_Epoch = new DateTime(1970, 1, 1);

        static string Describe(CrashReport report)
        {
            if (report == null)
                return "null";
            string text = report.text == null ? "no text" : report.text.Contains("Process:") ? "text" : "other text";
            return (report.time - s_Epoch).TotalSeconds + " " + text;
        }

        /// One line per report of the list, then "last: " and the last report.
        public static string List()
        {
            var lines = new StringBuilder();
            foreach (CrashReport report in CrashReport.reports)
                lines.Append(Describe(report)).Append('\n');
            lines.Append("last: ").Append(Describe(CrashReport.lastReport));
            return lines.ToString();
        }

        /// Removes the report at that place of the list.
        public static void RemoveAt(int index)
        {
            CrashReport.reports[index].Remove();
        }

        public static void RemoveAll()
        {
            CrashReport.RemoveAll();
        }
    }

    public static class CursorProbe
    {
        public static void Set(Texture2D texture, float x, float y)
        {
            Cursor.SetCursor(texture, new Vector2(x, y), CursorMode.ForceSoftware);
        }

        public static void SetWithoutHotspot(Texture2D texture)
        {
            Cursor.SetCursor(texture, CursorMode.Auto);
        }
    }

    public static class SystemInfoProbe
    {
        public static string[] Texts()
        {
            return new string[] {
                SystemInfo.operatingSystem, SystemInfo.processorType, SystemInfo.graphicsDeviceName,
                SystemInfo.graphicsDeviceVendor, SystemInfo.graphicsDeviceVersion, SystemInfo.deviceUniqueIdentifier,
                SystemInfo.deviceName, SystemInfo.deviceModel
            };
        }

        public static int[] Numbers()
        {
            return new int[] {
                SystemInfo.processorCount, SystemInfo.systemMemorySize, SystemInfo.graphicsMemorySize,
                SystemInfo.graphicsDeviceID, SystemInfo.graphicsDeviceVendorID, SystemInfo.graphicsShaderLevel,
                SystemInfo.graphicsPixelFillrate, SystemInfo.supportedRenderTargetCount, SystemInfo.supportsStencil,
                (int)SystemInfo.npotSupport, (int)SystemInfo.deviceType, SystemInfo.maxTextureSize
            };
        }

        public static bool[] Flags()
        {
            return new bool[] {
                SystemInfo.supportsShadows, SystemInfo.supportsRenderTextures, SystemInfo.supportsRenderToCubemap,
                SystemInfo.supportsImageEffects, SystemInfo.supports3DTextures, SystemInfo.supportsComputeShaders,
                SystemInfo.supportsInstancing, SystemInfo.supportsSparseTextures, SystemInfo.supportsVertexPrograms,
                SystemInfo.supportsAccelerometer, SystemInfo.supportsGyroscope, SystemInfo.supportsLocationService,
                SystemInfo.supportsVibration
            };
        }

        /// "true"/"false" for each format, or the exception's class and message.
        public static string[] Formats(int[] formats)
        {
            var answers = new string[formats.Length];
            for (int i = 0; i < formats.Length; ++i)
            {
                try
                {
                    answers[i] = SystemInfo.SupportsRenderTextureFormat((RenderTextureFormat)formats[i]) ? "true" : "false";
                }
                catch (Exception e)
                {
                    answers[i] = e.GetType().FullName + ": " + e.Message;
                }
            }
            return answers;
        }
    }

    /// The attributes as scripts put them on their classes.
    [DisallowMultipleComponent]
    [RequireComponent(typeof(Transform), typeof(Camera))]
    [AddComponentMenu("Tests/Probe", 7)]
    [ExecuteInEditMode]
    public class AttributedProbe : MonoBehaviour
    {
        [ContextMenu("Reset probe")]
        void ResetProbe()
        {
        }

        public static string Describe()
        {
            Type type = typeof(AttributedProbe);
            var require = (RequireComponent)type.GetCustomAttributes(typeof(RequireComponent), false)[0];
            var menu = (AddComponentMenu)type.GetCustomAttributes(typeof(AddComponentMenu), false)[0];
            var context = (ContextMenu)type.GetMethod("ResetProbe", System.Reflection.BindingFlags.NonPublic |
                System.Reflection.BindingFlags.Instance).GetCustomAttributes(typeof(ContextMenu), false)[0];
            return require.m_Type0.Name + "," + require.m_Type1.Name + "," + (require.m_Type2 == null ? "null" : "set") +
                " " + menu.componentMenu + ":" + menu.componentOrder + " " + context.menuItem + " " +
                type.GetCustomAttributes(typeof(DisallowMultipleComponent), false).Length +
                type.GetCustomAttributes(typeof(ExecuteInEditMode), false).Length;
        }
    }
}
