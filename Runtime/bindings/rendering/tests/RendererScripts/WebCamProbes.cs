using System;
using VeltoEngine;

namespace ObjectTests
{
    /// Camera textures over the host's pattern cameras.
    public static class WebCamProbes
    {
        static string F(float value)
        {
            return value.ToString("0.###", System.Globalization.CultureInfo.InvariantCulture);
        }

        static string C(Color c)
        {
            return "(" + F(c.r) + ", " + F(c.g) + ", " + F(c.b) + ", " + F(c.a) + ")";
        }

        /// The pixel reads' refusals: not running, non-readable, wrong array sizes.
        public static string Refusals()
        {
            WebCamTexture camera = new WebCamTexture(4, 4);
            string before = C(camera.GetPixel(0, 0)) + " " + camera.GetPixels(0, 0, 0, 10).Length + " " +
                            camera.GetPixels(0, 0, 2, 2).Length;
            camera.Play();
            string wrong = (camera.GetPixels32(new Color32[10]) == null).ToString();
            camera.MarkNonReadable();
            string stillReadable = camera.isReadable.ToString();
            camera.Stop();
            camera.MarkNonReadable();
            camera.Play();
            string sealedRead = C(camera.GetPixel(0, 0)) + " " + camera.isReadable;
            camera.Stop();
            return before + " | " + wrong + " " + stillReadable + " | " + sealedRead;
        }

        /// The device list and the names a texture takes.
        public static string Devices()
        {
            string list = "";
            foreach (WebCamDevice device in WebCamTexture.devices)
                list += device.name + ":" + device.isFrontFacing + " ";
            WebCamTexture plain = new WebCamTexture();
            WebCamTexture front = new WebCamTexture("Front Camera");
            front.requestedFPS = 15f;
            front.requestedWidth = 8;
            front.requestedHeight = 2;
            WebCamTexture missing = new WebCamTexture("Side Camera");
            missing.Play();
            return list + "| " + plain.deviceName + " " + front.deviceName + " " + F(front.requestedFPS) + " " +
                   front.requestedWidth + "x" + front.requestedHeight + " " + missing.isPlaying + " " +
                   plain.videoVerticallyMirrored + " " + plain.didUpdateThisFrame;
        }

        /// The device list with the names other engine code serves, and the
        /// texture made for such a name beside one made for a capture device.
        public static string Factories()
        {
            string list = "";
            foreach (WebCamDevice device in WebCamTexture.devices)
                list += device.name + ":" + device.isFrontFacing + " ";
            WebCamTexture fed = new WebCamTexture("Feed Camera", 8, 2);
            WebCamTexture plain = new WebCamTexture("Back Camera");
            return list + "| " + fed.GetInstanceID() + " " + fed.deviceName + " " + fed.requestedWidth + "x" +
                   fed.requestedHeight + " | " + plain.GetInstanceID() + " " + plain.deviceName;
        }

        /// A wrapper of the camera class over a texture of another class.
        public static string Foreign(WebCamTexture camera)
        {
            return TextureProbes.Raised(delegate { camera.Play(); }) + " | " +
                   TextureProbes.Raised(delegate { camera.GetPixels32(); });
        }
    }
}
