using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using VeltoEngine;

namespace RestKit
{
    /// The settings of the kit and of the game's services. Settings are
    /// environment values of the player's process; the addresses of the
    /// services are roles of one JSON object, role name to URL: the text
    /// asset "ServiceEndpoints" of the resources, overlaid by the file that
    /// VELTO_SERVICE_ENDPOINTS names. Main thread; read once per process.
    public static class KitSettings
    {
        public const string EndpointsResource = "ServiceEndpoints";
        public const string EndpointsSetting = "VELTO_SERVICE_ENDPOINTS";

        static Dictionary<string, string> s_Endpoints;

        /// The setting's value; null when it is unset or empty.
        public static string Get(string name)
        {
            return EnvironmentSettings.Get(name);
        }

        /// The URL of a role; null, with a warning, when no source names it.
        public static string Endpoint(string role)
        {
            string url;
            if (Endpoints().TryGetValue(role, out url))
                return url;
            Debug.LogWarning("KitSettings: no service endpoint for the role \"" + role + "\"");
            return null;
        }

        /// The URL of a role, or the fallback when no source names it.
        public static string Endpoint(string role, string fallback)
        {
            string url;
            return Endpoints().TryGetValue(role, out url) ? url : fallback;
        }

        static Dictionary<string, string> Endpoints()
        {
            if (s_Endpoints != null)
                return s_Endpoints;
            s_Endpoints = new Dictionary<string, string>();
            TextAsset shipped = Resources.Load(EndpointsResource) as TextAsset;
            if (shipped != null)
                Overlay(shipped.text, "the resource " + EndpointsResource);
            string file = Get(EndpointsSetting);
            if (file != null)
            {
                string text = null;
                try
                {
                    text = File.ReadAllText(file, Encoding.UTF8);
                }
                catch (Exception e)
                {
                    Debug.LogWarning("KitSettings: " + EndpointsSetting + " names " + file + ", which does not read: " +
                                     e.Message);
                }
                if (text != null)
                    Overlay(text, file);
            }
            return s_Endpoints;
        }

        static void Overlay(string text, string source)
        {
            Dictionary<string, string> entries = FlatJsonObject.Read(text);
            if (entries == null)
            {
                Debug.LogWarning("KitSettings: " + source + " is not a JSON object of role names and URLs; ignored");
                return;
            }
            foreach (KeyValuePair<string, string> entry in entries)
                s_Endpoints[entry.Key] = entry.Value;
        }
    }
}
