// Reading 16-bit PCM WAV files into clips, and finding clips by name from scene data.
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/RegisterAudioTypes.hpp"
#include "engine/audio/WavReader.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "tests/engine/platform/PlatformTestSupport.hpp"
#include "tests/support/TestWorld.hpp"

#include <fstream>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The defaults describe a small valid file: mono, 16-bit, three samples. A test changes just the
// fields it is about, so a refusal can be put down to that one change.
struct WavShape {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
  std::vector<int16_t> samples{100, -200, 300};
  bool listChunkFirst = false; // an odd-sized chunk the reader must skip
  uint32_t listBytes = 3;
  bool withData = true;
};

// The low byte goes first whatever the host's byte order, as RIFF numbers require: 0x1234 becomes
// 34 12. Put32 builds on this by writing its low half first.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v));
  Put16(out, static_cast<uint16_t>(v >> 16));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(tag[i]));
}

// The RIFF header takes 12 bytes, the fmt chunk 24 and the data chunk 8 plus two per sample, so
// the default shape gives 12 + 24 + 8 + 6 = 50 bytes. Tests that cut the result count on these
// offsets. The samples are written as 16-bit values even when `bits` says otherwise.
std::vector<uint8_t> Wav(const WavShape& shape) {
  std::vector<uint8_t> out;
  PutTag(out, "RIFF");
  Put32(out, 0); // the readers we care about ignore the RIFF size
  PutTag(out, "WAVE");
  if (shape.listChunkFirst) {
    PutTag(out, "LIST");
    Put32(out, shape.listBytes);
    // The size field keeps the odd length while the padding byte lies outside it: for 3 it says 3
    // and 4 bytes follow. A reader that skipped just 3 would look for the next tag one byte too
    // early and miss "fmt ".
    out.resize(out.size() + shape.listBytes + (shape.listBytes & 1), 'a'); // padded to even
  }
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, shape.format);
  Put16(out, shape.channels);
  Put32(out, shape.rate);
  // Bytes per second: 22050 Hz in stereo at 16 bits gives 22050 * 2 * 16 / 8 = 88200.
  Put32(out, shape.rate * shape.channels * shape.bits / 8);
  Put16(out, static_cast<uint16_t>(shape.channels * shape.bits / 8));
  Put16(out, shape.bits);
  if (!shape.withData) return out;
  PutTag(out, "data");
  // The chunk size counts bytes, not samples: the three default samples give 6.
  Put32(out, static_cast<uint32_t>(shape.samples.size() * 2));
  for (int16_t s : shape.samples)
    Put16(out, static_cast<uint16_t>(s));
  return out;
}

TEST(WavReader, ReadsSixteenBitPcmAndSkipsOtherChunks) {
  for (bool listFirst : {false, true}) {
    WavShape shape;
    shape.channels = 2;
    shape.rate = 22050;
    // Two stereo frames that hold both ends of the 16-bit range, so a lost sign or swapped bytes
    // would show.
    shape.samples = {1, -1, 32767, -32768};
    shape.listChunkFirst = listFirst;
    WavData wav;
    std::string error;
    ASSERT_TRUE(ReadWav(Wav(shape), wav, error)) << error;
    EXPECT_EQ(wav.frequency, 22050);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.samples, shape.samples);
  }
}

TEST(WavReader, RefusesWhatIsNotSixteenBitPcm) {
  struct Case {
    const char* what;
    WavShape shape;
    // A cut of 24 keeps the 12-byte header, the 8-byte chunk head and 4 of the 16 fmt bytes. A cut
    // of 8 ends before the WAVE tag.
    size_t cut; // bytes kept (0: all)
    const char* error;
  };
  WavShape eightBit, floats, noData;
  eightBit.bits = 8;
  // `bits` stays 16 here, so the format field alone has to cause the refusal.
  floats.format = 3;
  noData.withData = false;
  for (auto& c :
       {Case{"8-bit", eightBit, 0, "not 16-bit PCM"}, Case{"float", floats, 0, "not 16-bit PCM"},
        Case{"no data", noData, 0, "no data chunk"},
        Case{"short fmt", WavShape{}, 24, "the fmt chunk is too short"},
        Case{"not RIFF", WavShape{}, 8, "not a RIFF/WAVE file"}}) {
    auto bytes = Wav(c.shape);
    if (c.cut) bytes.resize(c.cut);
    WavData wav;
    std::string error;
    EXPECT_FALSE(ReadWav(bytes, wav, error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

class ClipFiles : public ::testing::Test {
protected:
  ClipFiles() {
    RegisterAudioTypes();
    std::filesystem::create_directories(assets / "audio" / "Music");
  }
  // `cut` bytes short of the whole file.
  void WriteClip(const std::string& name, const WavShape& shape, size_t cut = 0) {
    auto bytes = Wav(shape);
    // The subtraction is unsigned, so `cut` must not exceed the file's size.
    bytes.resize(bytes.size() - cut);
    // The stream is a temporary that closes at the end of the statement, so the whole file is on
    // disk before a test loads it. Binary mode keeps sample bytes that look like line ends
    // unchanged.
    std::ofstream(assets / "audio" / (name + ".wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // Declared before `world`, whose initializer reads this path; members are built in declaration
  // order and destroyed in reverse.
  engine::test::TempFolder assets;
  TestWorld world{assets.Path().string()};
};

TEST_F(ClipFiles, LoadsAClipOnceWithItsLength) {
  WavShape shape;
  shape.rate = 4;
  shape.samples.assign(10, 0); // 10 frames at 4 Hz
  WriteClip("Music/Menu", shape);
  auto clip = AudioClip::Load("Music/Menu.wav");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "Music/Menu");
  EXPECT_EQ(clip->samples(), 10);
  EXPECT_FLOAT_EQ(clip->length(), 2.5f);
  // Pointer equality shows that the name with and without ".wav" leads to the same clip object.
  EXPECT_EQ(AudioClip::Load("Music/Menu"), clip);
}

TEST_F(ClipFiles, AMissingOrBrokenClipIsNullAndLogged) {
  WavShape eightBit;
  eightBit.bits = 8;
  WriteClip("Broken", eightBit);
  ScopedLogCapture log;
  EXPECT_FALSE(AudioClip::Load("Nowhere"));
  EXPECT_FALSE(AudioClip::Load("Broken"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Audio clip 'Nowhere' not found"));
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Audio clip 'Broken' cannot be read: not 16-bit PCM"));
}

TEST_F(ClipFiles, ACutOffClipLoadsUpToItsLastWholeFrameWithAWarning) {
  WavShape stereo;
  stereo.channels = 2;
  stereo.rate = 4;
  stereo.samples.assign(16, 7); // 8 frames: 2 s
  WriteClip("Whole", stereo);
  // The 32 data bytes shrink to 25, which hold six 4-byte frames and one spare byte; 6 frames at 4
  // Hz last 1.5 s. The data chunk's size field still says 32.
  WriteClip("Cut", stereo, 7); // one frame and a half missing
  ScopedLogCapture log;
  auto whole = AudioClip::Load("Whole");
  auto cut = AudioClip::Load("Cut");
  ASSERT_TRUE(whole && cut);
  EXPECT_EQ(whole->samples(), 8);
  EXPECT_EQ(cut->samples(), 6);
  EXPECT_FLOAT_EQ(cut->length(), 1.5f);
  EXPECT_TRUE(log->Contains(LogLevel::Warning,
                            "Audio clip 'Cut' is cut off: it plays only its first 1.500 s"));
  EXPECT_FALSE(log->Contains(LogLevel::Warning, "Audio clip 'Whole'"));
}

TEST_F(ClipFiles, SamplesAreReadWhenFirstWantedWhateverLiesBeforeThem) {
  WavShape shape;
  shape.samples = {5, -6, 7, -8};
  shape.listChunkFirst = true;
  for (uint32_t listBytes : {3u, 100001u}) { // the second outruns the head read with the length
    shape.listBytes = listBytes;
    const std::string name = "Long" + std::to_string(listBytes);
    WriteClip(name, shape);
    auto clip = AudioClip::Load(name);
    ASSERT_TRUE(clip) << listBytes;
    // The count is asked for before `data()`, so it must be right before the test has requested
    // the samples.
    EXPECT_EQ(clip->samples(), 4) << listBytes;
    EXPECT_EQ(clip->data(), shape.samples) << listBytes;
  }
}

TEST_F(ClipFiles, AClipWhoseFileGoesBeforeItIsMixedPlaysSilentAtItsLengthWithAnError) {
  WavShape shape;
  shape.samples.assign(6, 9);
  WriteClip("Gone", shape);
  auto clip = AudioClip::Load("Gone");
  ASSERT_TRUE(clip);
  // The file has to go after Load and before the first `data()`: earlier, the load itself would
  // fail; later, the samples might already be in memory.
  std::filesystem::remove(assets / "audio" / "Gone.wav");
  ScopedLogCapture log;
  EXPECT_EQ(clip->data(), std::vector<int16_t>(6, 0));
  EXPECT_EQ(clip->samples(), 6);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "Audio clip 'Gone' could not be read again"));
}

TEST_F(ClipFiles, SceneDataNamesClipsAndClipsAddedInMemoryComeFirst) {
  WriteClip("Click", WavShape{});
  // The test writes no Engine.wav, so both the scene's "Engine" and the later Load can be met just
  // by this added clip.
  AudioClipLibrary::Current().Add(AudioClip::Create("Engine", 8, 1, 8));
  world.scenes().AddSceneText("S", R"({"objects": [
    {"name": "A", "components": [{"type": "AudioSource", "fields": {"clip": "Click", "volume": 0.5}}]},
    {"name": "B", "components": [{"type": "AudioSource", "fields": {"clip": "Engine", "loop": true}}]}]})");
  world.scenes().SetBuildList({"S"});
  SceneManager::LoadScene("S");
  world.Frame();
  auto* a = GameObject::Find("A")->GetComponent<AudioSource>();
  auto* b = GameObject::Find("B")->GetComponent<AudioSource>();
  ASSERT_TRUE(a->clip());
  EXPECT_EQ(a->clip()->samples(), 3);
  EXPECT_FLOAT_EQ(a->volume, 0.5f);
  EXPECT_EQ(b->clip(), AudioClip::Load("Engine"));
  EXPECT_TRUE(b->loop);
}

} // namespace
