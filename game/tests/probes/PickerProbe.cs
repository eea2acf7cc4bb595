using System.Collections;
using System.Collections.Generic;
using System.IO;
using Menus;
using VeltoEngine;

namespace GameProbes
{
    /// The colour picker under one parent: the picker on a renderer whose
    /// material holds the starting colour, a hue slider and a square (each
    /// with a handle that records its positions) and a preview. The probe
    /// starts it, then reports a hue from the slider and a saturation and
    /// brightness from the square. Colours and handle positions, as float32
    /// bits, go to picker.txt, "name values" a line. The picker's renderer
    /// is a quad in the middle of the view: picker.png shows its colour.
    public class PickerProbe : MonoBehaviour
    {
        const string ColourShader = @"Shader ""PickerProbe/Colour"" {
Properties {
    _Color (""Colour"", Color) = (1,1,1,1)
}
SubShader {
    Pass {
        Color [_Color]
    }
}
}";

        StreamWriter m_Log;
        static readonly List<string> s_Changes = new List<string>();

        static string B(float v) { return ProbeFiles.FloatBits(v); }
        static string C(Color c) { return B(c.r) + " " + B(c.g) + " " + B(c.b) + " " + B(c.a); }

        void Put(string line)
        {
            m_Log.WriteLine(line);
            m_Log.Flush();
        }

        /// A unit square about the origin, facing the camera.
        static Mesh Quad()
        {
            Mesh quad = new Mesh();
            quad.vertices = new[]
            {
                new Vector3(-0.5f, -0.5f, 0f), new Vector3(-0.5f, 0.5f, 0f), new Vector3(0.5f, 0.5f, 0f),
                new Vector3(0.5f, -0.5f, 0f),
            };
            quad.triangles = new[] { 0, 1, 2, 0, 2, 3 };
            return quad;
        }

        public void OnColourChanged(Color colour) { s_Changes.Add(C(colour)); }

        IEnumerator Start()
        {
            m_Log = new StreamWriter(ProbeFiles.PathOf("picker.txt"));
            GameObject root = new GameObject("PickerRoot");
            root.SetActive(false);
            GameObject pickerObject = new GameObject("Picker");
            pickerObject.transform.parent = root.transform;
            pickerObject.AddComponent<MeshFilter>().sharedMesh = Quad();
            MeshRenderer shown = pickerObject.AddComponent<MeshRenderer>();
            Material picked = new Material(ColourShader);
            Color start = new Color(0.8f, 0.3f, 0.45f, 1f);
            picked.SetColor("_Color", start);
            shown.sharedMaterial = picked;
            pickerObject.AddComponent<ColorPicker>();

            GameObject slider = new GameObject("Slider");
            slider.transform.parent = root.transform;
            HueSlider hue = slider.AddComponent<HueSlider>();
            PickerHandle sliderHandle = slider.AddComponent<PickerHandle>();

            GameObject squareObject = new GameObject("Square");
            squareObject.transform.parent = root.transform;
            SaturationBrightnessSquare square = squareObject.AddComponent<SaturationBrightnessSquare>();
            square.material = new Material(ColourShader);
            PickerHandle squareHandle = squareObject.AddComponent<PickerHandle>();

            GameObject previewObject = new GameObject("Preview");
            previewObject.transform.parent = root.transform;
            ColorPreview preview = previewObject.AddComponent<ColorPreview>();

            // The picker's quad fills the middle of the view of a camera over black.
            GameObject eye = new GameObject("Eye");
            eye.transform.position = new Vector3(0f, 0f, -10f);
            Camera view = eye.AddComponent<Camera>();
            view.orthographic = true;
            view.orthographicSize = 1f;
            view.clearFlags = CameraClearFlags.SolidColor;
            view.backgroundColor = Color.black;

            ColorPicker.ColorChanged.AddListener(gameObject, nameof(OnColourChanged));
            root.SetActive(true);
            yield return null;

            Put("start " + C(start));
            Put("shown " + C(preview.color) + " " + C(square.material.GetColor("_Color")) + " " +
                sliderHandle.Positions() + " " + squareHandle.Positions());
            hue.ReportHue(0.625f);
            Put("hue " + C(picked.GetColor("_Color")) + " " + C(preview.color) + " " + sliderHandle.Positions());
            square.ReportSaturationBrightness(0.25f, 0.875f);
            Put("square " + C(picked.GetColor("_Color")) + " " + C(preview.color) + " " + squareHandle.Positions());
            Put("changes " + string.Join(",", s_Changes.ToArray()).Replace(' ', ':'));
            yield return null;
            Application.CaptureScreenshot("picker.png");
            yield return null;
            Debug.Log("PickerProbe done");
        }
    }
}
