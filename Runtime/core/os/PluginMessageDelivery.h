#pragma once
// The player loop's once-a-frame delivery of the messages native plug-ins
// queued for scripts. The platform layer owns the queue and installs its
// delivery; without one there is nothing to deliver.

using PluginMessageDeliveryFunction = void (*)();

/// Null removes the delivery. Main thread.
void SetPluginMessageDelivery(PluginMessageDeliveryFunction delivery);
/// Delivers the queued messages; main thread, from the player loop.
void DeliverPluginMessages();
