// The video stand-in: decoding a clip made in the test, the asset's
// asynchronous loading, the player on the virtual clock with its end
// notification, the asset reader's samples and the player layer's frame.

#include "Host/AVFoundation/AssetReader.h"
#include "Host/AVFoundation/AudioSession.h"
#include "Host/AVFoundation/Player.h"
#include "Host/AVFoundation/PlayerLayer.h"
#include "Host/AVFoundation/URLAsset.h"
#include "Host/AVFoundation/VideoDecoderLibrary.h"
#include "Host/AVFoundation/VideoFile.h"
#include "Host/AVFoundation/tests/VideoTestSupport.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/RunLoop.h"
#include "Host/UIKit/tests/UIKitTestSupport.h"

#include <gtest/gtest.h>

#include <link.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>

using namespace HostAVFoundation;
using namespace HostAVFoundationTests;

namespace
{
// Puts the main run loop on its virtual clock, so that playback time advances by counted refreshes
// and not by real time. The expectations below rest on a refresh being 1/60 s: 30 of them move a
// player at rate 1 by 0.5 s.
class VideoStandInTest : public HostUIKitTests::UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        HostUIKit::RunLoop::Main().SetClock(HostUIKit::RunLoop::Clock::Virtual);
        // A fatal failure in SetUp keeps the test body from running, so no test starts without its
        // clip.
        ASSERT_FALSE(TenFrameClip().empty());
    }
    void TearDown() override
    {
        // The library path is shared by the whole process. Restoring it here also covers a test
        // that an ASSERT ended early, whose path would otherwise stay set for the tests after it.
        SetVideoDecoderLibraryPath("");
        UIKitTest::TearDown();
    }
    static void Refresh(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            HostUIKit::RunLoop::Main().RunOneRefresh();
    }
    /// A player whose item is ready, at time zero and paused.
    static std::shared_ptr<Player> ReadyPlayer()
    {
        auto player = Player::Create(PlayerItem::Create(URLAsset::Create(FileURL(TenFrameClip()))));
        // The item's status settles on a run loop pass after the player took it, so one refresh is
        // needed before it is ready.
        Refresh();
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_EQ(player->GetCurrentItem()->GetStatus(), PlayerItemStatus::ReadyToPlay);
        return player;
    }
};

TEST_F(VideoStandInTest, TheDecoderGivesEveryFrameInOrderWithItsTimeAndColour)
{
    std::string error;
    std::unique_ptr<VideoFile> file = VideoFile::Open(TenFrameClip(), error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->GetInfo().width, 64);
    EXPECT_EQ(file->GetInfo().height, 48);
    EXPECT_NEAR(file->GetInfo().duration.Seconds(), 1.0, 0.05);

    const std::vector<RGB>& colours = TenFrameClipDescription().frameColours;
    DecodedFrame frame;
    size_t count = 0;
    while (file->ReadNextFrame(frame))
    {
        // Checked fatally before the colour is looked up, so a surplus frame ends the test and
        // does not read past the list.
        ASSERT_LT(count, colours.size());
        EXPECT_NEAR(frame.presentationTime.Seconds(), 0.1 * count, 0.001) << "frame " << count;
        ASSERT_EQ(frame.bgra.size(), 64u * 48u * 4u);
        // The pixel at row 24, column 32, the middle of the 64 x 48 picture: (24 * 64 + 32) * 4 =
        // byte 6272.
        EXPECT_TRUE(LooksLike(&frame.bgra[(24 * 64 + 32) * 4], colours[count])) << "frame " << count;
        ++count;
    }
    // ReadNextFrame returns false for the end and for a decoding error alike; the count and the
    // empty error together show that the whole track was read.
    EXPECT_EQ(count, colours.size());
    EXPECT_TRUE(file->GetError().empty()) << file->GetError();

    // Back to the sixth frame: the next read is it.
    ASSERT_TRUE(file->SeekTo(MediaTimeFromSeconds(0.5, 1000)));
    // The track was read to its end before the seek, so this also checks that SeekTo makes a
    // drained decoder usable again. The frame returned is the one SeekTo decoded and kept.
    ASSERT_TRUE(file->ReadNextFrame(frame));
    EXPECT_NEAR(frame.presentationTime.Seconds(), 0.5, 0.001);
    EXPECT_TRUE(LooksLike(&frame.bgra[0], colours[5]));
}

TEST_F(VideoStandInTest, FilesThatAreNoVideoAreRefusedWithAReason)
{
    const std::string garbage = HostUIKitTests::TestFolder() + "/garbage.mp4";
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before it is opened below.
    std::ofstream(garbage) << "not a movie at all";
    // One path exists but holds no movie, the other does not exist; both must give null and a
    // reason.
    for (const std::string& path : {garbage, HostUIKitTests::TestFolder() + "/missing.mp4"})
    {
        std::string error;
        EXPECT_FALSE(VideoFile::Open(path, error)) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

namespace
{
// Reads the file byte for byte, whitespace included; a file that cannot be opened gives an empty
// string.
std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

// What a file states is not taken on trust: a chunk table claiming 2^28 - 1
// entries in a file of a few hundred bytes gets no 2 GB table, and a file of
// another format naming other files (a concatenation script) is not followed.
TEST_F(VideoStandInTest, ContainersAreReadWithoutTakingWhatTheyStateOnTrust)
{
    const std::string clip = TenFrameClip();
    // Both files are written beside the clip. The playlist names the clip by its bare file name,
    // so the reference would lead to a real video if it were followed.
    const std::string folder = clip.substr(0, clip.rfind('/'));
    std::string claimsHugeTable = ReadFileBytes(clip);
    // Finds the type field of the chunk offset table. The type and the version with flags take
    // four bytes each, so the entry count starts 8 bytes after this position.
    const size_t table = claimsHugeTable.find("stco");
    ASSERT_NE(table, std::string::npos);
    // After the type come the version and flags, then the entry count: the
    // most 8-byte entries the library allocates by default, just under 2 GB.
    claimsHugeTable.replace(table + 8, 4, std::string("\x0f\xff\xff\xff", 4));

    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"huge-table.mp4", claimsHugeTable},
        {"playlist.mp4", "ffconcat version 1.0\nfile '" + clip.substr(clip.rfind('/') + 1) + "'\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        // The figure is a peak, so a large block counts even when it was released again before the
        // second reading.
        const long peakBefore = HostUIKitTests::PeakAddressSpaceKiB();
        std::string error;
        MediaFileInfo info;
        // Probe may refuse the file or describe it without a video track; only a success that
        // reports video is wrong. Open has no such choice and must fail.
        EXPECT_FALSE(VideoFile::Probe(path, info, error) && info.hasVideo);
        EXPECT_FALSE(VideoFile::Open(path, error));
        EXPECT_FALSE(error.empty());
        // The limit is 256 MiB, far below the nearly 2 GB the altered table asks for.
        EXPECT_LT(HostUIKitTests::PeakAddressSpaceKiB() - peakBefore, 256 * 1024);
    }
}

namespace
{
/// The path of the C library this process has mapped: a shared library that
/// is no video decoder.
std::string MappedCLibrary()
{
    std::string found;
    // The callback is a plain C function pointer, so the lambda cannot capture and hands its
    // result back through `out`.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            // Returning 0 goes on to the next mapped object, any other value ends the walk. The
            // leading slash ties the match to the start of the file name.
            if (name.find("/libc.so") == std::string::npos)
                return 0;
            *static_cast<std::string*>(out) = name;
            return 1;
        },
        &found);
    // Empty when no mapped object matched; the caller asserts that it is not.
    return found;
}
} // namespace

TEST_F(VideoStandInTest, WithoutItsDecoderLibraryEachVideoFailsWithTheReasonAndLaterOnesPlayOnceItIsThere)
{
    const std::string notALibrary = HostUIKitTests::TestFolder() + "/not-a-library.so";
    std::ofstream(notALibrary) << "no ELF file";
    const std::string cLibrary = MappedCLibrary();
    ASSERT_FALSE(cLibrary.empty());
    // The cases fail at different steps: a path with no file and a file that is no library fail to
    // open, while the C library opens but lacks the entry function.
    const struct
    {
        std::string library;
        const char* reason;
    } cases[] = {
        {HostUIKitTests::TestFolder() + "/nowhere/libvelto_video_decoder.so", " cannot be loaded: "},
        {notALibrary, " cannot be loaded: "},
        {cLibrary, " has no VeltoVideoDecoderTable"},
    };
    for (const auto& c : cases)
    {
        // Setting the path resets the kept load result, so each case makes a new attempt in the
        // same process.
        SetVideoDecoderLibraryPath(c.library);
        // The second attempt checks that a failed load keeps giving its full reason on later
        // calls.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            std::string error;
            EXPECT_FALSE(VideoFile::Open(TenFrameClip(), error)) << c.library;
            // rfind with position 0 can match only at the start, so this tests a prefix: the part
            // VideoFile adds, followed by the loader's own text with the library's path.
            EXPECT_EQ(error.rfind("cannot open " + TenFrameClip() + ": the video decoder library " + c.library, 0), 0u)
                << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            MediaFileInfo info;
            std::string probeError;
            EXPECT_FALSE(VideoFile::Probe(TenFrameClip(), info, probeError));
            // Probe and Open put the same words before the loader's reason, so their errors for
            // one path must be equal.
            EXPECT_EQ(probeError, error);
        }
        // A new asset for each case, because an asset probes once and keeps the result.
        std::shared_ptr<URLAsset> asset = URLAsset::Create(FileURL(TenFrameClip()));
        // The completion may be null; WaitUntilLoaded is then the way to learn that the load is
        // over.
        asset->LoadValuesAsynchronously({"playable"}, nullptr);
        asset->WaitUntilLoaded();
        std::string error;
        EXPECT_EQ(asset->StatusOfValue("playable", &error), KeyValueStatus::Failed) << c.library;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // The empty path restores the default library, which must load in spite of the failures before
    // it.
    SetVideoDecoderLibraryPath("");
    std::string error;
    std::unique_ptr<VideoFile> file = VideoFile::Open(TenFrameClip(), error);
    ASSERT_TRUE(file) << error;
    DecodedFrame frame;
    EXPECT_TRUE(file->ReadNextFrame(frame)) << file->GetError();
}

TEST_F(VideoStandInTest, FileURLsGiveTheirDecodedPathAndOtherURLsNone)
{
    const struct
    {
        const char* url;
        const char* path;
    } cases[] = {
        {"file:///tmp/a%20b.mp4", "/tmp/a b.mp4"},
        {"file:///tmp/clip.mp4", "/tmp/clip.mp4"},
        {"file:///tmp/cut%00here.mp4", ""},
        {"http://127.0.0.1/clip.mp4", ""},
        {"not a url", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilePathOfURL(c.url), c.path) << c.url;
}

TEST_F(VideoStandInTest, KeysLoadOnAnotherThreadAndFailForWhatCannotPlay)
{
    EXPECT_FALSE(URLAsset::Create("no url"));
    // A missing file and an http URL still make an asset; the failure shows only when the keys are
    // loaded. Text that is no URL gives null at once.
    const struct
    {
        std::string url;
        KeyValueStatus status;
        bool playable;
    } cases[] = {
        {FileURL(TenFrameClip()), KeyValueStatus::Loaded, true},
        {FileURL(HostUIKitTests::TestFolder() + "/missing.mp4"), KeyValueStatus::Failed, false},
        {"http://127.0.0.1:9/clip.mp4", KeyValueStatus::Failed, false},
    };
    for (const auto& c : cases)
    {
        std::shared_ptr<URLAsset> asset = URLAsset::Create(c.url);
        ASSERT_TRUE(asset) << c.url;
        std::thread::id completionThread;
        asset->LoadValuesAsynchronously({"tracks", "playable"},
                                        [&completionThread] { completionThread = std::this_thread::get_id(); });
        // The completion writes to a local variable from the loader thread, so it must have
        // finished before that variable is read or goes out of scope.
        asset->WaitUntilLoaded();
        EXPECT_NE(completionThread, std::this_thread::get_id()) << c.url;
        std::string error;
        EXPECT_EQ(asset->StatusOfValue("playable", &error), c.status) << c.url;
        // There is a description exactly when the load failed.
        EXPECT_EQ(error.empty(), c.status == KeyValueStatus::Loaded) << c.url;
        // Only the keys that were asked for change their status, and \"duration\" was not among
        // them.
        EXPECT_EQ(asset->StatusOfValue("duration"), KeyValueStatus::Unknown);
        EXPECT_EQ(asset->IsPlayable(), c.playable) << c.url;
    }
}

TEST_F(VideoStandInTest, AnItemBecomesReadyOnThePassAfterAPlayerTookIt)
{
    auto item = PlayerItem::Create(URLAsset::Create(FileURL(TenFrameClip())));
    std::vector<PlayerItemStatus> seen;
    // The observer hears the present status as well as later changes, so `seen` starts with
    // Unknown.
    item->AddStatusObserver([&seen](PlayerItemStatus status) { seen.push_back(status); }, true);
    auto player = Player::Create(item);
    // Creating the player alone must not change the status; that waits for the refresh. Comparing
    // the whole list also catches a status reported twice.
    EXPECT_EQ(seen, std::vector<PlayerItemStatus>{PlayerItemStatus::Unknown});
    Refresh();
    EXPECT_EQ(seen, (std::vector<PlayerItemStatus>{PlayerItemStatus::Unknown, PlayerItemStatus::ReadyToPlay}));
    EXPECT_NEAR(item->GetDuration().Seconds(), 1.0, 0.05);

    auto missing = PlayerItem::Create(URLAsset::Create(FileURL(HostUIKitTests::TestFolder() + "/missing.mp4")));
    // The failure of a replacement item arrives the same way, on the pass after the player took
    // it.
    player->ReplaceCurrentItem(missing);
    Refresh();
    EXPECT_EQ(missing->GetStatus(), PlayerItemStatus::Failed);
    EXPECT_FALSE(missing->GetError().empty());
}

TEST_F(VideoStandInTest, ThePlayerFollowsTheClockAtItsRateAndStopsAtTheEndWithOneNotification)
{
    auto player = ReadyPlayer();
    int ends = 0;
    HostUIKit::NotificationCenter::Default().AddObserver(
        this, kPlayerItemDidPlayToEndTimeNotification, [&](const HostUIKit::Notification& notification) {
            // The notification carries the item and not the player, compared here by address.
            EXPECT_EQ(notification.object, player->GetCurrentItem().get());
            ++ends;
        });
    Refresh(6);
    EXPECT_EQ(player->GetCurrentTime().Seconds(), 0.0) << "a paused player keeps its time";

    player->Play();
    // 30 refreshes at 1/60 s and rate 1 make 0.5 s.
    Refresh(30);
    EXPECT_NEAR(player->GetCurrentTime().Seconds(), 0.5, 1e-6);
    player->Pause();
    Refresh(10);
    EXPECT_NEAR(player->GetCurrentTime().Seconds(), 0.5, 1e-6);
    // Setting a rate other than zero starts the paused player: 6 refreshes at rate 2 add 0.2 s,
    // from 0.5 to 0.7.
    player->SetRate(2.0f);
    Refresh(6);
    EXPECT_NEAR(player->GetCurrentTime().Seconds(), 0.7, 1e-6);

    player->SeekToTime(MediaTimeFromSeconds(0.1, 1000));
    player->SetRate(1.0f);
    // From 0.1 s, 60 refreshes would lead to 1.1 s, past the end of the clip of about 1 s. The
    // player must stop at the duration with its rate at zero.
    Refresh(60);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->GetRate(), 0.0f);
    EXPECT_NEAR(player->GetCurrentTime().Seconds(), player->GetCurrentItem()->GetDuration().Seconds(), 1e-6);
    Refresh(30);
    EXPECT_EQ(ends, 1) << "the end is reported once";

    // Played again from the start, it ends again.
    player->SeekToTime(ZeroMediaTime());
    player->Play();
    // 70 refreshes are about 1.17 s, enough to play the whole clip again.
    Refresh(70);
    EXPECT_EQ(ends, 2);
}

TEST_F(VideoStandInTest, TheReaderHandsOutSamplesInOrderUntilTheEndOfItsRange)
{
    auto asset = URLAsset::Create(FileURL(TenFrameClip()));
    const std::vector<AssetTrack> tracks = asset->TracksWithMediaType(MediaType::Video);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].naturalWidth, 64.0f);
    EXPECT_TRUE(asset->TracksWithMediaType(MediaType::Audio).empty());

    std::string error;
    std::unique_ptr<AssetReader> reader = AssetReader::Create(asset, error);
    ASSERT_TRUE(reader) << error;
    // The range ends between the frames at 0.4 s and 0.5 s, so rounding of the timestamps cannot
    // change which frames belong to it.
    reader->SetTimeRange(ZeroMediaTime(), MediaTimeFromSeconds(0.45, 1000));
    auto output = std::make_shared<AssetReaderTrackOutput>(tracks[0], kPixelFormat32BGRA);
    // An output with a pixel format of 0 is refused, the same track in 32-bit BGRA is accepted.
    EXPECT_FALSE(reader->CanAddOutput(AssetReaderTrackOutput(tracks[0], 0)));
    ASSERT_TRUE(reader->CanAddOutput(*output));
    reader->AddOutput(output);
    EXPECT_FALSE(output->CopyNextSampleBuffer()) << "nothing before reading starts";
    ASSERT_TRUE(reader->StartReading()) << reader->GetError();

    int count = 0;
    while (std::shared_ptr<SampleBuffer> sample = output->CopyNextSampleBuffer())
    {
        EXPECT_NEAR(sample->presentationTime.Seconds(), 0.1 * count, 0.001);
        PixelBuffer& pixels = *sample->imageBuffer;
        EXPECT_EQ(pixels.GetBaseAddress(), nullptr) << "pixels only while locked";
        pixels.LockBaseAddress();
        // Fatal, because the next check reads through the pointer.
        ASSERT_NE(pixels.GetBaseAddress(), nullptr);
        EXPECT_TRUE(LooksLike(pixels.GetBaseAddress(), TenFrameClipDescription().frameColours[count]));
        pixels.UnlockBaseAddress();
        ++count;
    }
    EXPECT_EQ(count, 5) << "frames at 0.0 to 0.4 lie within the range";
    // A null sample ends the loop whatever its cause; the status shows that the reader came to the
    // end of its range.
    EXPECT_EQ(reader->GetStatus(), AssetReaderStatus::Completed);

    EXPECT_FALSE(AssetReader::Create(URLAsset::Create("http://127.0.0.1:9/a.mp4"), error));
}

TEST_F(VideoStandInTest, TheLayerShowsTheFrameOfThePlayersTime)
{
    auto player = ReadyPlayer();
    PlayerLayer layer;
    DecodedFrame frame;
    EXPECT_FALSE(layer.CopyDisplayedFrame(frame)) << "no player yet";
    layer.SetPlayer(player);
    const std::vector<RGB>& colours = TenFrameClipDescription().frameColours;
    // 0.35 and 0.95 lie between frame times, and the step from 0.95 to 0.2 makes the layer go back
    // to an earlier frame.
    for (double seconds : {0.0, 0.35, 0.95, 0.2})
    {
        // The player stays paused, so the seek alone sets its time and no refresh is needed before
        // the frame is fetched.
        player->SeekToTime(MediaTimeFromSeconds(seconds, 1000));
        ASSERT_TRUE(layer.CopyDisplayedFrame(frame)) << seconds;
        // The frame shown is the last one that starts at or before the time: 0.35 gives 3.5, cut
        // to frame 3 at 0.3 s. The small addend keeps a product just under a whole number from
        // falling to the frame before.
        const int expected = static_cast<int>(seconds * 10 + 1e-6);
        EXPECT_NEAR(frame.presentationTime.Seconds(), expected * 0.1, 0.001) << seconds;
        EXPECT_TRUE(LooksLike(&frame.bgra[0], colours[expected])) << seconds;
    }
}

TEST_F(VideoStandInTest, ARouteChangeIsPostedWithItsReason)
{
    int reason = 0;
    HostUIKit::NotificationCenter::Default().AddObserver(
        this, kAudioSessionRouteChangeNotification, [&reason](const HostUIKit::Notification& notification) {
            reason = notification.userInfo["AVAudioSessionRouteChangeReasonKey"];
        });
    // No refresh follows, so the notification must reach the observer before ChangeRoute returns.
    AudioSession::Shared().ChangeRoute(2);
    EXPECT_EQ(reason, 2);
}
} // namespace
