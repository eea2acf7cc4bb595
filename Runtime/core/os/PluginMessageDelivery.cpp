/*
 * Holds one delivery callback and forwards each call to it, doing nothing when null.
 */
#include "Runtime/core/os/PluginMessageDelivery.h"

namespace
{
PluginMessageDeliveryFunction g_Delivery = nullptr;
} // namespace

void SetPluginMessageDelivery(PluginMessageDeliveryFunction delivery)
{
    g_Delivery = delivery;
}

void DeliverPluginMessages()
{
    if (g_Delivery != nullptr)
        g_Delivery();
}
