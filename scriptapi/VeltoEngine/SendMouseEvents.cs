using System;

namespace VeltoEngine
{
    /// The mouse messages to scene objects under the mouse.
    internal class SendMouseEvents
    {
        static void DoSendMouseEvents(int mouseUsed, int skipRTCameras)
        {
        }
    }
}
