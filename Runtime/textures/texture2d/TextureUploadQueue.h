#pragma once
// Textures read on a loading thread wait here for the main thread's upload.

class Texture2D;

/// Loading thread: appends under the queue's mutex, then yields for 1 ms.
void QueueTextureForUpload(Texture2D* texture);
/// Main thread, once per preload step: uploads every queued texture that
/// still has pixels. Above 512 KB of pixels the mutex stays held until all
/// are uploaded, so the loading thread waits instead of queueing more.
void UploadPendingTextures();
/// A texture going away leaves the queue.
void RemoveTextureFromUploadQueue(Texture2D* texture);
/// Queued textures (tests).
int CountPendingTextureUploads();
