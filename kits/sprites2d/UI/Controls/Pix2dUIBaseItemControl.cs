using VeltoEngine;

/// The base of the small controls that add behaviour to one UI item.
public class Pix2dUIBaseItemControl : MonoBehaviour
{
    public Pix2dUIItem uiItem;

    public GameObject MessageTarget
    {
        get { return uiItem != null ? uiItem.sendMessageTarget : null; }
        set { if (uiItem != null) uiItem.sendMessageTarget = value; }
    }

    public static void SetObjectActive(GameObject target, bool active) { target.SetActive(active); }

    public static void SetObjectActiveIfExists(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }

    public void SendItemMessage(string methodName, object argument)
    {
        GameObject target = MessageTarget;
        if (target != null && !string.IsNullOrEmpty(methodName))
            target.SendMessage(methodName, argument, SendMessageOptions.RequireReceiver);
    }
}
