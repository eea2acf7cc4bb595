#include "Runtime/platform/ios/gfx/ScreenshotWriter.h"

#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/image/blitter/BlitterImage.h"
#include "Runtime/image/formats/Image.h"
#include "Runtime/textures/imaging/ImageEncoding.h"

namespace
{
struct ScreenshotJob
{
    std::string path;
    std::unique_ptr<Image> image;
};

// The job lives here rather than with the thread: when the thread could not
// be started the image is still freed, by the next capture or the shutdown.
// Only the writer touches it while it runs, only the main thread after a join.
ScreenshotJob g_Job;
Thread g_Writer;

int32_t WriteScreenshot(void* userData)
{
    ScreenshotJob& job = *static_cast<ScreenshotJob*>(userData);
    Image& image = *job.image;
    image.ReformatImage(image.GetWidth(), image.GetHeight(), TextureFormat::RGB24, kBlitNoScale);
    if (!WriteImageToPNGFile(image, job.path))
        ErrorString("Failed to store screen shot");
    job.image.reset();
    return 0;
}
} // namespace

void StartScreenshotWriter(const std::string& path, std::unique_ptr<Image> image)
{
    WaitForScreenshotWriter();
    g_Job.path = path;
    g_Job.image = std::move(image);
    g_Writer.SetName("Screenshot");
    g_Writer.Start(&WriteScreenshot, &g_Job);
}

void WaitForScreenshotWriter()
{
    g_Writer.Join();
    g_Job.image.reset();
}
