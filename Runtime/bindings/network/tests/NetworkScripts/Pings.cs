using System;
using System.Collections.Generic;
using VeltoEngine;

namespace ObjectTests
{
    // Pings a test starts, polls, gives up and lets the collector finalize.
    public static class Pings
    {
        static List<Ping> s_Pings = new List<Ping>();

        public static void Start(string addresses)
        {
            foreach (string address in addresses.Split(' '))
                s_Pings.Add(new Ping(address));
        }

        // "done time ip" of each ping, joined by '|'.
        public static string Poll()
        {
            var parts = new List<string>();
            foreach (Ping ping in s_Pings)
                parts.Add(ping.isDone + " " + ping.time + " " + ping.ip);
            return string.Join("|", parts.ToArray());
        }

        public static bool AllDone()
        {
            foreach (Ping ping in s_Pings)
            {
                if (!ping.isDone)
                    return false;
            }
            return true;
        }

        public static void DestroyAll()
        {
            foreach (Ping ping in s_Pings)
                ping.DestroyPing();
        }

        // Drops the pings unreleased, for the finalizer to give them up.
        public static void Forget()
        {
            s_Pings.Clear();
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }
    }
}
