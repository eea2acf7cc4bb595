#pragma once
// The sound asset: the encoded (or raw) bytes of a clip as built (a large
// clip's mapped where they lie in its file rather than copied), or where
// they lie in the file's streamed-resource companion, made into a kit sound
// of the right mode; the kit channels sources play; and the conversion
// between the sound's sample format and floats for GetData and SetData.
// Main thread, except loading through AwakeAfterLoadThreaded.

#include "Host/AudioKit/AudioKit.h"
#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/core/utilities/MappedFile.h"
#include "Runtime/objects/model/NamedObject.h"
#include "Runtime/objects/serialize/ResourceImage.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class AudioSource;
class BinaryReadTransfer;
struct ScriptingMethod;
class WebClipBytes;
class WWW;

class AudioClip : public NamedObject
{
    REGISTER_DERIVED_CLASS(AudioClip, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

    AudioClip(MemoryLabel label, ObjectCreationMode mode);
    ~AudioClip() override;

    /// Loads the sound.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    /// (Re)creates the kit sound; false without one.
    bool LoadSound();
    /// Stops every voice and releases every kit sound.
    void ReleaseSound();
    /// A paused channel of this clip for the source, in 3D or 2D by the clip.
    AudioKit::Channel CreateChannel(AudioSource* source);
    bool ReadyToPlay();
    /// Bytes of a clip made at run time (a download's Ogg file, a test); then loads.
    bool CreateFromMemory(const UInt8* bytes, size_t size, bool threeD, bool hardware, int loadMode, int type, int format);
    void Set3D(bool threeD);
    /// Adopts a kit sound made elsewhere (a microphone's record sound); the clip releases it.
    void SetSound(AudioKit::Sound* sound);
    /// A clip whose float samples the managed object's PCM reader makes: all
    /// at creation (a sample) or as it plays (a stream, on the kit's stream
    /// thread). False, with an error, for sizes past 2 GB or a kit failure.
    bool CreateUserClip(const std::string& name, int lengthSamples, int channels, int frequency, bool threeD,
                        bool stream);
    bool IsUserClip() const { return m_UserGenerated; }
    /// A clip fed by a download: type 0 takes the URL's extension; trackers
    /// cannot stream and Ogg Vorbis cannot come this way (errors). With
    /// stream, it opens once the first bytes arrived and plays while the
    /// rest arrives; otherwise it is ready when the download is complete.
    bool InitStream(WWW& download, bool threeD, bool stream, int type);
    bool IsWebClip() const { return m_Download != nullptr; }
    /// Main thread, every frame for a web clip: takes the bytes that arrived.
    void PumpDownload();

    /// Samples per channel from `offset` into `out` (channels x count floats); false on refusal.
    bool GetData(float* out, int count, int offset);
    bool SetData(const float* in, int count, int offset);

    float GetLengthSeconds() const;
    unsigned GetSampleCount() const;
    int GetChannelCount() const { return m_Channels; }
    int GetFrequency() const { return m_Frequency; }
    int GetBitsPerSample() const { return m_BitsPerSample; }
    bool IsStream() const;
    bool Is3D() const { return m_3D; }
    AudioKit::Sound* GetSound() const { return m_Sound; }

    /// The kit type for a file extension (case-insensitive); 0 when unknown.
    static int GetTypeFromExtension(const std::string& extension);
    static bool IsTrackerType(int type);

    // Serialized, in transfer order (after m_Name).
    int m_Format = 0;
    int m_Type = 0;
    bool m_3D = true;
    bool m_UseHardware = false;
    int m_Stream = 0;
    dynamic_array<UInt8> m_AudioData;
    /// The bytes where they lie in the clip's file, in place of m_AudioData,
    /// for a clip read from a file on disk with at least kBytesMappedInPlace:
    /// only the pages the sound reads are resident, and none is a copy.
    MappedFile m_MappedAudioData;
    static constexpr size_t kBytesMappedInPlace = 64 * 1024;
    /// The clip's encoded (or raw) bytes, wherever they are held.
    const UInt8* GetAudioBytes() const;
    size_t GetAudioByteCount() const;

    /// Where the bytes lie when they stream from the companion file.
    StreamedResourceInfo m_StreamedResource;
    /// Set by the data builder while it writes the clip's file: m_Stream 2
    /// writes m_StreamedResource (the bytes' place in the companion it
    /// writes) in place of m_AudioData.
    bool m_WriteToStreamedResource = false;

private:
    unsigned GetMode() const;
    AudioKit::Sound* CreateKitSound();
    AudioKit::Sound* CreateWebSound();
    void BindScriptCallbacks();
    static AudioKit::Result ReadPCM(AudioKit::Sound* sound, void* data, unsigned bytes);
    static AudioKit::Result SetPCMPosition(AudioKit::Sound* sound, int subsound, unsigned position,
                                           AudioKit::TimeUnit unit);

    struct Voice
    {
        AudioKit::Sound* sound;
        AudioKit::Channel channel;
    };

    AudioKit::Sound* m_Sound = nullptr;
    int m_Frequency = 0;
    int m_Channels = 0;
    int m_BitsPerSample = 0;
    int m_ReadyState = 3;
    std::vector<Voice> m_Voices;

    // A clip made by a script.
    bool m_UserGenerated = false;
    int m_UserLengthSamples = 0;
    bool m_UserIsStream = true;
    MonoDomain* m_ScriptDomain = nullptr;
    ScriptingMethod* m_ReaderMethod = nullptr;
    ScriptingMethod* m_SetPositionMethod = nullptr;

    // A clip fed by a download (holding a reference on it).
    WWW* m_Download = nullptr;
    bool m_WebStream = false;
    std::unique_ptr<WebClipBytes> m_WebBytes;
};

template <class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_Format, "m_Format", 0x10);
    transfer.Transfer(m_Type, "m_Type", 0x10);
    transfer.Transfer(m_3D, "m_3D", 0x10);
    transfer.Transfer(m_UseHardware, "m_UseHardware", 0x10);
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream", 0x10);
    if constexpr (TransferFunction::IsReading())
    {
        if (m_Stream == 2)
        {
            transfer.EnableResourceImage(kResourceImageStreamed);
            if (transfer.ReadStreamedResourceInfo(m_StreamedResource))
                return;
        }
    }
    else if (m_Stream == 2 && m_WriteToStreamedResource && transfer.WriteStreamedResourceInfo(m_StreamedResource))
        return;
    // A sound reads the bytes in place: it goes before they are replaced.
    if constexpr (TransferFunction::IsReading())
    {
        if (m_Sound != nullptr)
            ReleaseSound();
        m_MappedAudioData.Close();
        if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
            if (transfer.MapByteArrayInPlace(m_MappedAudioData, kBytesMappedInPlace))
            {
                m_AudioData.clear();
                transfer.Align();
                return;
            }
    }
    else if (TransferFunction::IsWriting() && m_MappedAudioData.Data() != nullptr)
    {
        // Written out (a copy of the clip): the mapped bytes, which the sound may be reading, stay.
        dynamic_array<UInt8> bytes(kMemTempAlloc);
        bytes.assign(m_MappedAudioData.Data(), m_MappedAudioData.Data() + m_MappedAudioData.Size());
        transfer.Transfer(bytes, "m_AudioData");
        transfer.Align();
        return;
    }
    transfer.Transfer(m_AudioData, "m_AudioData");
    transfer.Align();
}

void RegisterClass_AudioClip();
