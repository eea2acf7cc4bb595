/*
 * Hands out decoded video frames of a local file one at a time. An output added before reading
 * starts keeps a plain pointer to its reader, and its CopyNextSampleBuffer calls pull from the
 * reader's single decoder. The status moves from Unknown to Reading and then to Completed, Failed
 * or Cancelled, and never back.
 */
#include "Host/AVFoundation/AssetReader.h"

namespace HostAVFoundation
{
std::shared_ptr<SampleBuffer> AssetReaderTrackOutput::CopyNextSampleBuffer()
{
    if (m_Reader == nullptr)
        return nullptr;
    return m_Reader->NextSample();
}

std::unique_ptr<AssetReader> AssetReader::Create(const std::shared_ptr<URLAsset>& asset, std::string& error)
{
    if (!asset || !asset->IsFileURL())
    {
        error = "Cannot Open: only local files can be read";
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<AssetReader> reader(new AssetReader());
    reader->m_Asset = asset;
    return reader;
}

AssetReader::~AssetReader()
{
    // Outputs are shared and may outlive the reader; with the pointer cleared they return null
    // instead of reaching a destroyed object.
    for (const auto& output : m_Outputs)
        output->m_Reader = nullptr;
}

void AssetReader::SetTimeRange(const MediaTime& start, const MediaTime& duration)
{
    m_Start = start;
    m_Duration = duration;
}

bool AssetReader::CanAddOutput(const AssetReaderTrackOutput& output) const
{
    return m_Status == AssetReaderStatus::Unknown && output.m_Reader == nullptr &&
           output.GetTrack().mediaType == MediaType::Video && output.GetPixelFormat() == kPixelFormat32BGRA;
}

void AssetReader::AddOutput(std::shared_ptr<AssetReaderTrackOutput> output)
{
    // An unsuitable output is dropped silently, so callers ask CanAddOutput first.
    if (!output || !CanAddOutput(*output))
        return;
    output->m_Reader = this;
    m_Outputs.push_back(std::move(output));
}

bool AssetReader::StartReading()
{
    // A repeated call opens nothing and just tells whether reading is under way.
    if (m_Status != AssetReaderStatus::Unknown)
        return m_Status == AssetReaderStatus::Reading;
    m_File = VideoFile::Open(m_Asset->GetFilePath(), m_Error);
    if (!m_File || (m_Start.IsValid() && m_Start > ZeroMediaTime() && !m_File->SeekTo(m_Start)))
    {
        // Open has filled m_Error itself; after a failed seek the text must be fetched before the
        // file is released.
        if (m_Error.empty() && m_File)
            m_Error = m_File->GetError();
        m_File.reset();
        m_Status = AssetReaderStatus::Failed;
        return false;
    }
    m_Status = AssetReaderStatus::Reading;
    return true;
}

void AssetReader::CancelReading()
{
    // Completed and Failed are kept, so a late cancel does not hide how reading ended.
    if (m_Status == AssetReaderStatus::Reading || m_Status == AssetReaderStatus::Unknown)
        m_Status = AssetReaderStatus::Cancelled;
    m_File.reset();
}

std::shared_ptr<SampleBuffer> AssetReader::NextSample()
{
    if (m_Status != AssetReaderStatus::Reading)
        return nullptr;
    DecodedFrame frame;
    if (!m_File->ReadNextFrame(frame))
    {
        m_Error = m_File->GetError();
        // An empty error text means the file simply ended.
        m_Status = m_Error.empty() ? AssetReaderStatus::Completed : AssetReaderStatus::Failed;
        m_File.reset();
        return nullptr;
    }
    if (m_Duration.IsValid() && m_Duration > ZeroMediaTime())
    {
        const double end = m_Start.Seconds() + m_Duration.Seconds();
        // The end is exclusive: a start of 2 s and a duration of 3 s drop a frame at exactly 5 s.
        if (frame.presentationTime.Seconds() >= end)
        {
            m_Status = AssetReaderStatus::Completed;
            m_File.reset();
            return nullptr;
        }
    }
    auto sample = std::make_shared<SampleBuffer>();
    sample->presentationTime = frame.presentationTime;
    sample->imageBuffer = std::make_shared<PixelBuffer>(frame.width, frame.height, std::move(frame.bgra));
    return sample;
}
} // namespace HostAVFoundation
