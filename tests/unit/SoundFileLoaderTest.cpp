// Both Ogg Vorbis loaders on files made here with libvorbisenc (a sine per
// channel of known frequency and length), and the registry by extension.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Zolkit/ResourceList.h"
#include "Zolkit/helper/FilePath.h"
#include "Zolkit/helper/Utf8Conversion.h"
#include "Zolkit/sound/VorbisfileLoader.h"
#include "Zolkit/sound/stb_vorbis/StbVorbisLoader.h"
#include "support/LogCapture.h"
#include "support/OggFileWriter.h"
#include "support/TempHome.h"

namespace
{
// Pairs a name for SCOPED_TRACE with the creator whose create(path) builds the loader; the fixture
// tests loop over loaders and run the same checks for both.
struct Loader
{
    const char* name;
    SoundFileLoader::Creator* creator;
};
// Order matters: tests that keep one decoded vector per loader compare decoded[0], from
// VorbisfileLoader, with decoded[1], from StbVorbisLoader.
const Loader loaders[] = {{"VorbisfileLoader", &VorbisfileLoader::creator},
                          {"StbVorbisLoader", &StbVorbisLoader::creator}};

// The two decoders round differently; the codec itself is lossy.
const float decoderTolerance = 1e-4f;
// codecTolerance bounds decoded samples against the sine given to the encoder. decoderTolerance
// bounds one decoder against the other, or a seeking read against a straight read, which should
// differ far less.
const float codecTolerance = 0.05f;

// Reads from the start to the end in blocks, as a sounder would; frames
// interleaved at the file's channel count.
std::vector<float> readAll(SoundFileLoader& loader, int blockFrames, int64_t* lastPosition = nullptr,
                           int* lastReturned = nullptr)
{
    // readFrames takes its length in samples (frames times channels) but returns frames, so the
    // block holds blockFrames * channels floats and only got * channels of them are appended.
    const int channels = loader.getNumChannels();
    std::vector<float> all;
    std::vector<float> block(static_cast<size_t>(blockFrames * channels));
    int64_t position = 0;
    // The cap of 100000 reads stops a loader that never returns a short read from looping forever;
    // with blocks of 4096 frames it is far beyond any file made here.
    for (int reads = 0; reads < 100000; ++reads)
    {
        const int got = loader.readFrames(block.data(), &position, blockFrames * channels, 0);
        all.insert(all.end(), block.begin(), block.begin() + got * channels);
        if (lastReturned)
            *lastReturned = got;
        // A short read marks the end. A file whose length is an exact multiple of blockFrames ends
        // with one more read, which returns 0 frames.
        if (got < blockFrames)
            break;
    }
    // Reports where the final read left the position; the tests expect 0, since a read that
    // reaches the end rewinds.
    if (lastPosition)
        *lastPosition = position;
    return all;
}

// Only the common prefix is compared, so a cut file's samples can be checked against the whole
// file's; empty input gives 0.
float largestDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    float largest = 0.0f;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::fabs(a[i] - b[i]));
    return largest;
}

class SoundFileLoaderTest : public ::testing::Test
{
protected:
    // Writes the bytes into the temporary home and returns the path as a wide FilePath. A failed
    // write is recorded, but the test goes on.
    FilePath place(const std::string& name, const std::string& bytes)
    {
        const std::string path = home.path() + "/" + name;
        EXPECT_TRUE(OggFileWriter::write(path, bytes));
        return FilePath(Utf8Conversion::toWide(path));
    }
    std::shared_ptr<SoundFileLoader> open(const Loader& loader, const FilePath& path)
    {
        std::shared_ptr<SoundFileLoader> made = loader.creator->create(path);
        // The tests below call the returned loader's getters without checking it, so create must
        // give a loader even for missing or broken files; a null result is reported here, and the
        // test goes on.
        EXPECT_TRUE(made);
        return made;
    }

    TempHome home;
};

// 2.3 seconds of stereo: long enough for seeks well inside the file.
OggFileWriter::Spec stereoSine()
{
    // Every other field keeps its default; the first test expects those defaults to give 44100 Hz
    // stereo.
    OggFileWriter::Spec spec;
    spec.frames = 100000;
    return spec;
}
}

TEST_F(SoundFileLoaderTest, BothLoadersDecodeTheSameSineToTheEnd)
{
    const OggFileWriter::Spec spec = stereoSine();
    const FilePath path = place("sine.ogg", OggFileWriter::encode(spec).bytes);
    std::vector<std::vector<float>> decoded;
    for (const Loader& l : loaders)
    {
        SCOPED_TRACE(l.name);
        std::shared_ptr<SoundFileLoader> loader = open(l, path);
        EXPECT_EQ(loader->getNumFrames(), spec.frames);
        EXPECT_EQ(loader->getSampleRate(), 44100.0f);
        EXPECT_EQ(loader->getNumChannels(), 2);
        // The name is the file name without its directory or its extension.
        EXPECT_EQ(loader->getName(), L"sine");

        int64_t endPosition = -1;
        int lastReturned = -1;
        // Blocks of 4096 frames: 100000 = 24 * 4096 + 1696, so there are 24 full reads and a last
        // one of 1696 frames.
        decoded.push_back(readAll(*loader, 4096, &endPosition, &lastReturned));
        EXPECT_EQ(decoded.back().size(), static_cast<size_t>(spec.frames * 2));
        // The last read comes short and rewinds for the next one.
        EXPECT_EQ(lastReturned, spec.frames % 4096);
        EXPECT_EQ(endPosition, 0);

        // What the encoder was given, away from the codec's start-up.
        float worst = 0.0f;
        // The last 2048 frames are skipped as well as the first, so both ends of the stream are
        // left out of the comparison with the sine.
        for (int64_t f = 2048; f < spec.frames - 2048; ++f)
            for (int c = 0; c < 2; ++c)
                worst = std::max(worst, std::fabs(decoded.back()[static_cast<size_t>(f * 2 + c)] -
                                                  OggFileWriter::sample(spec, c, f)));
        EXPECT_LT(worst, codecTolerance);
    }
    // Across the whole stream, start-up included, the two decoders must agree within
    // decoderTolerance.
    EXPECT_LT(largestDifference(decoded[0], decoded[1]), decoderTolerance);
}

TEST_F(SoundFileLoaderTest, ReadsFromAnyPositionMatchReadingThrough)
{
    const OggFileWriter::Spec spec = stereoSine();
    const FilePath path = place("sine.ogg", OggFileWriter::encode(spec).bytes);
    // Forward and backward jumps, inside pages and near both ends.
    const int64_t starts[] = {31337, 77777, 1, 99000, 4096, 50000, 0, 99999, 65000};
    for (const Loader& l : loaders)
    {
        SCOPED_TRACE(l.name);
        // The reference comes from its own loader read straight through. The second loader sees
        // nothing but the jumps below, in this order.
        const std::vector<float> through = readAll(*open(l, path), 4096);
        std::shared_ptr<SoundFileLoader> loader = open(l, path);
        for (int64_t start : starts)
        {
            SCOPED_TRACE(start);
            std::vector<float> block(2000 * 2);
            int64_t position = start;
            const int got = loader->readFrames(block.data(), &position, static_cast<int>(block.size()), 0);
            // For example, start 99000 gives min(2000, 1000) = 1000 frames, while start 31337
            // gives the full 2000.
            const int expected = static_cast<int>(std::min<int64_t>(2000, spec.frames - start));
            ASSERT_EQ(got, expected);
            // A full read leaves the position just after its frames; a short one has reached the
            // end and rewinds to 0.
            EXPECT_EQ(position, got < 2000 ? 0 : start + got);
            float worst = 0.0f;
            for (int i = 0; i < got * 2; ++i)
                worst = std::max(worst, std::fabs(block[static_cast<size_t>(i)] -
                                                  through[static_cast<size_t>(start * 2 + i)]));
            EXPECT_LT(worst, decoderTolerance);
        }
    }
}

TEST_F(SoundFileLoaderTest, FramesSitAtTheFilesStrideWithOnlyTwoChannelsWritten)
{
    // With 5 or 6 channels the loaders fill only channels 0 and 1 of each frame, but they still
    // step through the buffer at the file's channel count.
    for (int channels : {1, 2, 5, 6})
    {
        OggFileWriter::Spec spec;
        spec.channels = channels;
        spec.frames = 5000;
        spec.frequency = 220.0f;
        const FilePath path = place("channels.ogg", OggFileWriter::encode(spec).bytes);
        for (const Loader& l : loaders)
        {
            SCOPED_TRACE(std::string(l.name) + " with " + std::to_string(channels) + " channels");
            std::shared_ptr<SoundFileLoader> loader = open(l, path);
            ASSERT_EQ(loader->getNumChannels(), channels);
            const float untouched = 7.0f;
            // Each slot starts at 7.0, well outside the sine's range, so any slot still holding it
            // was never written.
            std::vector<float> buffer(static_cast<size_t>(3000 * channels), untouched);
            int64_t position = 0;
            // From frame 10 of the buffer: frames 0 to 9 are left alone.
            EXPECT_EQ(loader->readFrames(buffer.data(), &position, static_cast<int>(buffer.size()), 10), 2990);
            EXPECT_EQ(position, 2990);
            for (int f = 0; f < 3000; ++f)
            {
                for (int c = 0; c < channels; ++c)
                {
                    const float value = buffer[static_cast<size_t>(f * channels + c)];
                    // Frames before 10, and channel 2 and every channel above it, must be
                    // untouched in every frame.
                    if (f < 10 || c >= 2)
                    {
                        ASSERT_EQ(value, untouched) << "frame " << f << " channel " << c;
                    }
                    else if (f >= 10 + 2048 && (channels != 6 || l.creator != &StbVorbisLoader::creator))
                    {
                        // stb_vorbis (as Debian ships it) misdecodes the 5.1
                        // layout libvorbisenc gives six channels; the layout
                        // of the buffer above is still checked.
                        ASSERT_NEAR(value, OggFileWriter::sample(spec, c, f - 10), codecTolerance)
                            << "frame " << f << " channel " << c;
                    }
                }
            }
        }
    }
}

TEST_F(SoundFileLoaderTest, AFileCutInsideItsHeadersIsRefusedWithAMessage)
{
    const OggFileWriter::File whole = OggFileWriter::encode(stereoSine());
    // Cuts at 30 bytes, at half the header bytes, and one byte short of them: each leaves the
    // headers incomplete.
    for (size_t cut : {size_t(30), whole.headerBytes / 2, whole.headerBytes - 1})
    {
        const FilePath path = place("cut.ogg", whole.bytes.substr(0, cut));
        // A single capture covers one open by each loader of this cut, so the count of 2 below is
        // over both opens.
        LogCapture log;
        for (const Loader& l : loaders)
        {
            SCOPED_TRACE(std::string(l.name) + " cut at " + std::to_string(cut));
            std::shared_ptr<SoundFileLoader> loader = open(l, path);
            // A refused file reports zero frames but still gives 44100 Hz and two channels, the
            // same figures as a missing file below, and it reads nothing.
            EXPECT_EQ(loader->getNumFrames(), 0);
            EXPECT_EQ(loader->getSampleRate(), 44100.0f);
            EXPECT_EQ(loader->getNumChannels(), 2);
            std::vector<float> block(1024);
            int64_t position = 0;
            EXPECT_EQ(loader->readFrames(block.data(), &position, 1024, 0), 0);
        }
        EXPECT_TRUE(log.contains(L"VorbisfileLoader: Could not open file: " + path.getPath()));
        EXPECT_EQ(log.count(L"StbVorbisLoader: Unexpected EOF (file is truncated?)"), 2);
    }
}

TEST_F(SoundFileLoaderTest, AFileCutMidAudioGivesFewerFramesAndTheSameSamples)
{
    const OggFileWriter::File whole = OggFileWriter::encode(stereoSine());
    const FilePath wholePath = place("whole.ogg", whole.bytes);
    // Keeps the first 60 percent of the bytes, by integer arithmetic on the size.
    const FilePath cutPath = place("cut.ogg", whole.bytes.substr(0, whole.bytes.size() * 6 / 10));
    for (const Loader& l : loaders)
    {
        SCOPED_TRACE(l.name);
        const std::vector<float> full = readAll(*open(l, wholePath), 4096);
        std::shared_ptr<SoundFileLoader> loader = open(l, cutPath);
        int64_t endPosition = -1;
        const std::vector<float> cut = readAll(*loader, 4096, &endPosition);
        EXPECT_LT(cut.size(), full.size());
        EXPECT_GT(cut.size(), full.size() / 4); // the complete pages before the cut
        // The cut file also ends with a short read that rewinds. Over the samples it has, it
        // matches the whole file within decoderTolerance.
        EXPECT_EQ(endPosition, 0);
        EXPECT_LT(largestDifference(cut, full), decoderTolerance);
    }
}

TEST_F(SoundFileLoaderTest, DamagedAudioEndsOrSkipsButEveryReadAccountsForItsFrames)
{
    const OggFileWriter::Spec spec = stereoSine();
    std::string bytes = OggFileWriter::encode(spec).bytes;
    // More than 8 page offsets are needed so the middle page lies well past the header pages.
    const std::vector<size_t> pages = OggFileWriter::pageStarts(bytes);
    ASSERT_GT(pages.size(), 8u);
    // Garbage in the middle of one audio page that still passes its checksum.
    const size_t page = pages[pages.size() / 2];
    // Inverts the 260 bytes that start 40 bytes into that page.
    for (size_t i = page + 40; i < page + 300; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0xff);
    // Recomputes the page's checksum, so the damaged audio reaches the decoder rather than failing
    // the page check.
    OggFileWriter::reseal(bytes, page);
    const FilePath path = place("damaged.ogg", bytes);
    for (const Loader& l : loaders)
    {
        SCOPED_TRACE(l.name);
        std::shared_ptr<SoundFileLoader> loader = open(l, path);
        std::vector<float> block(4096 * 2);
        int64_t position = 0;
        int64_t delivered = 0;
        int reads = 0;
        // 200 reads of 4096 frames is about 8 times the file's 100000 frames, so hitting the cap
        // means the loader went on returning full blocks.
        for (; reads < 200; ++reads)
        {
            const int64_t before = position;
            const int got = loader->readFrames(block.data(), &position, static_cast<int>(block.size()), 0);
            ASSERT_GE(got, 0);
            delivered += got;
            // The end rewinds; anything else leaves the position just after
            // the frames it delivered.
            if (position != 0)
            {
                // With the position checked after every read, frames cannot be skipped or repeated
                // without notice, even when the decoder drops audio.
                ASSERT_EQ(position, before + got);
            }
            if (got < 4096)
                break;
        }
        EXPECT_LT(reads, 200);
        // The loader may stop at the damage or skip past it, but it must still deliver at least a
        // quarter of the frames and never more than the file holds.
        EXPECT_GT(delivered, spec.frames / 4);
        EXPECT_LE(delivered, spec.frames);
    }
}

TEST_F(SoundFileLoaderTest, AHeaderLargerThanTheFirstBlockStillOpens)
{
    OggFileWriter::Spec spec;
    spec.frames = 20000;
    // Makes the headers exceed the loader's first read; the assertion below checks they are really
    // more than twice that buffer.
    spec.commentBytes = 3 * StbVorbisLoader::initialReadBufferSize; // a picture, say
    const OggFileWriter::File file = OggFileWriter::encode(spec);
    ASSERT_GT(file.headerBytes, static_cast<size_t>(2 * StbVorbisLoader::initialReadBufferSize));
    const FilePath path = place("tagged.ogg", file.bytes);
    std::vector<std::vector<float>> decoded;
    for (const Loader& l : loaders)
    {
        SCOPED_TRACE(l.name);
        std::shared_ptr<SoundFileLoader> loader = open(l, path);
        EXPECT_EQ(loader->getNumFrames(), spec.frames);
        decoded.push_back(readAll(*loader, 4096));
        EXPECT_EQ(decoded.back().size(), static_cast<size_t>(spec.frames * 2));
    }
    EXPECT_LT(largestDifference(decoded[0], decoded[1]), decoderTolerance);
}

TEST_F(SoundFileLoaderTest, OutOfRangeReadsGiveNothingAndRewind)
{
    const OggFileWriter::Spec spec = stereoSine();
    const FilePath path = place("sine.ogg", OggFileWriter::encode(spec).bytes);
    // Each case gives a position, a length in samples and a first frame for readFrames, and the
    // position expected afterwards. Invalid lengths and first frames leave the position at 100,
    // while positions outside 0 to frames - 1 come back as 0.
    struct Case
    {
        const char* what;
        int64_t position;
        int length;
        int firstFrame;
        int64_t positionAfter;
    } cases[] = {
        {"negative length", 100, -2, 0, 100},
        {"negative first frame", 100, 2048, -1, 100},
        {"first frame past the block", 100, 2048, 1024, 100},
        {"past the end", spec.frames + 1, 2048, 0, 0},
        {"far past the end", int64_t(1) << 40, 2048, 0, 0},
        {"negative position", -5, 2048, 0, 0},
        {"at the end", spec.frames, 2048, 0, 0},
    };
    for (const Loader& l : loaders)
    {
        std::shared_ptr<SoundFileLoader> loader = open(l, path);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(l.name) + ": " + c.what);
            // No case may write anything, so every one of the 2048 floats must still be 7
            // afterwards.
            std::vector<float> block(2048, 7.0f);
            int64_t position = c.position;
            EXPECT_EQ(loader->readFrames(block.data(), &position, c.length, c.firstFrame), 0);
            EXPECT_EQ(position, c.positionAfter);
            EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](float v) { return v == 7.0f; }));
            // And the loader still reads from the start.
            int64_t again = 0;
            // 2048 samples of stereo is 1024 frames, so a read from 0 returns 1024 and leaves the
            // position at 1024.
            EXPECT_EQ(loader->readFrames(block.data(), &again, 2048, 0), 1024);
            EXPECT_EQ(again, 1024);
        }
    }
}

TEST_F(SoundFileLoaderTest, AMissingFileGivesALoaderThatReadsNothing)
{
    // The name contains a space, and getName keeps it.
    const FilePath path(Utf8Conversion::toWide(home.path() + "/nothing here.ogg"));
    LogCapture log;
    for (const Loader& l : loaders)
    {
        SCOPED_TRACE(l.name);
        std::shared_ptr<SoundFileLoader> loader = open(l, path);
        EXPECT_EQ(loader->getNumFrames(), 0);
        EXPECT_EQ(loader->getSampleRate(), 44100.0f);
        EXPECT_EQ(loader->getNumChannels(), 2);
        EXPECT_EQ(loader->getName(), L"nothing here");
        std::vector<float> block(64);
        int64_t position = 0;
        EXPECT_EQ(loader->readFrames(block.data(), &position, 64, 0), 0);
    }
    // Each loader logs the missing file under its own prefix, with the full path.
    EXPECT_TRUE(log.contains(L"VorbisfileLoader: There was no file at: " + path.getPath()));
    EXPECT_TRUE(log.contains(L"StbVorbisLoader: There was no file at: " + path.getPath()));
}

TEST(SoundLoaderRegistry, ExtensionsAreMatchedExactlyAndKeepTheirFirstCreator)
{
    // NoDeclarations still maps "ogg" to VorbisfileLoader. Extensions are matched exactly, so
    // .OGG, .wav and a name without an extension all give null.
    ResourceList resources(ResourceList::NoDeclarations{});
    const FilePath ogg(L"/nowhere/theme.ogg");
    EXPECT_TRUE(std::dynamic_pointer_cast<VorbisfileLoader>(resources.createSoundLoader(ogg)));
    EXPECT_FALSE(resources.createSoundLoader(FilePath(L"/nowhere/theme.OGG")));
    EXPECT_FALSE(resources.createSoundLoader(FilePath(L"/nowhere/theme.wav")));
    EXPECT_FALSE(resources.createSoundLoader(FilePath(L"/nowhere/theme")));

    // A second creator for an extension that is already registered is ignored. A new extension
    // such as "oga" takes StbVorbisLoader.
    resources.soundLoaders.addCreator(L"ogg", &StbVorbisLoader::creator);
    EXPECT_TRUE(std::dynamic_pointer_cast<VorbisfileLoader>(resources.createSoundLoader(ogg)));
    resources.soundLoaders.addCreator(L"oga", &StbVorbisLoader::creator);
    EXPECT_TRUE(std::dynamic_pointer_cast<StbVorbisLoader>(
        resources.createSoundLoader(FilePath(L"/nowhere/theme.oga"))));

    // The game's own list registers "ogg" too.
    ResourceList game;
    EXPECT_TRUE(std::dynamic_pointer_cast<VorbisfileLoader>(game.createSoundLoader(ogg)));
}

TEST(StbVorbisLoader, ErrorCodesHaveTheirTexts)
{
    struct Case
    {
        int code;
        const wchar_t* text;
    } cases[] = {
        {0, L"StbVorbisLoader: no error"},
        {1, L"StbVorbisLoader: Need more data (not a real error)."},
        {7, L"StbVorbisLoader: Unknown length of file (can't seek in a file with unknown length)."},
        {10, L"StbVorbisLoader: Unexpected EOF (file is truncated?)"},
        {21, L"StbVorbisLoader: Decoding error (invalid stream)."},
        {37, L"StbVorbisLoader: Decoding error (seek failed)."},
        {8, L""},
        {12, L""},
        {38, L""},
        {-1, L""},
    };
    // Codes with a text give it with the loader's prefix. Codes without one, and -1, give an empty
    // string.
    for (const Case& c : cases)
        EXPECT_EQ(StbVorbisLoader::errorText(c.code), c.text) << c.code;
}
