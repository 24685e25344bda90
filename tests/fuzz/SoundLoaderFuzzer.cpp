// libFuzzer target over both Ogg Vorbis loaders. Each input becomes one
// temporary file: either the input's own bytes, or a small valid file made
// at start with some bytes of its audio pages changed (with those pages'
// checksums made good again, or not) and perhaps cut short anywhere, so that
// the damage reaches the decoders. Both loaders open it and read it through
// and at a few positions; every read must account for its frames. Built and
// run by tools/fuzz.sh.
//
// The three header packets are cut short but never changed: the decoders'
// own header parsing is not this target's subject, and Debian 12's versions
// fail on it with a crafted header: libvorbis 1.3.7 divides by zero decoding
// after a setup header whose codebook has no dimensions, and stb_vorbis
// (2022 snapshot) frees pointers it never set when a comment's length makes
// an allocation fail.

#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Zolkit/helper/FilePath.h"
#include "Zolkit/helper/Utf8Conversion.h"
#include "Zolkit/sound/VorbisfileLoader.h"
#include "Zolkit/sound/stb_vorbis/StbVorbisLoader.h"
#include "support/OggFileWriter.h"

namespace
{
std::string root;
std::string filePath;
std::vector<OggFileWriter::File> seeds;

void removeRoot()
{
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// One read: never more frames than asked for, and the position either
// rewound (the end, or a place it cannot reach) or just after the frames.
void readOnce(SoundFileLoader& loader, std::vector<float>& block, int64_t& position, int firstFrame)
{
    const int channels = loader.getNumChannels();
    const int64_t before = position;
    const int got = loader.readFrames(block.data(), &position, static_cast<int>(block.size()), firstFrame);
    const int room = static_cast<int>(block.size()) / channels - firstFrame;
    check(got >= 0 && got <= (room > 0 ? room : 0));
    check(position == 0 || position == before + got);
}

void exercise(SoundFileLoader& loader, FuzzedDataProvider& plan)
{
    const int channels = loader.getNumChannels();
    check(channels >= 1);
    check(loader.getNumFrames() >= 0);
    (void)loader.getSampleRate();
    (void)loader.getName();
    const int blockFrames = plan.ConsumeIntegralInRange<int>(1, 4096);
    // Exactly the block's size: a write past it is caught by the sanitizer.
    std::vector<float> block(static_cast<size_t>(blockFrames) * static_cast<size_t>(channels));
    int64_t position = 0;
    for (int reads = 0; reads < 256; ++reads)
    {
        const int64_t before = position;
        readOnce(loader, block, position, 0);
        if (position == 0 || position == before)
            break;
    }
    for (int jumps = plan.ConsumeIntegralInRange<int>(0, 4); jumps > 0; --jumps)
    {
        position = plan.ConsumeIntegralInRange<int64_t>(-2, loader.getNumFrames() + 2);
        readOnce(loader, block, position, plan.ConsumeIntegralInRange<int>(0, blockFrames));
        readOnce(loader, block, position, 0);
    }
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/kelvara-sound-fuzz-XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    root = pattern;
    filePath = root + "/input.ogg";
    std::atexit(removeRoot);
    OggFileWriter::Spec stereo;
    stereo.frames = 6000;
    stereo.pageBytes = 256;
    OggFileWriter::Spec mono = stereo;
    mono.channels = 1;
    mono.rate = 22050;
    for (const OggFileWriter::Spec& spec : {stereo, mono})
        seeds.push_back(OggFileWriter::encode(spec));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const int mode = in.ConsumeIntegralInRange<int>(0, 2);
    std::string bytes;
    if (mode == 0)
    {
        bytes = in.ConsumeRandomLengthString(size);
    }
    else
    {
        const OggFileWriter::File& seed = seeds[in.ConsumeIntegralInRange<size_t>(0, seeds.size() - 1)];
        bytes = seed.bytes;
        const std::vector<size_t> pages = OggFileWriter::pageStarts(bytes);
        for (int changes = in.ConsumeIntegralInRange<int>(1, 8); changes > 0; --changes)
        {
            const size_t at = in.ConsumeIntegralInRange<size_t>(seed.headerBytes, bytes.size() - 1);
            bytes[at] = static_cast<char>(in.ConsumeIntegral<uint8_t>());
        }
        if (mode == 1)
            for (size_t page : pages)
                if (page >= seed.headerBytes)
                    OggFileWriter::reseal(bytes, page);
        if (in.ConsumeBool())
            bytes.resize(in.ConsumeIntegralInRange<size_t>(0, bytes.size()));
    }
    if (!OggFileWriter::write(filePath, bytes))
        std::abort();

    const FilePath path(Utf8Conversion::toWide(filePath));
    for (SoundFileLoader::Creator* creator : {static_cast<SoundFileLoader::Creator*>(&VorbisfileLoader::creator),
                                              static_cast<SoundFileLoader::Creator*>(&StbVorbisLoader::creator)})
    {
        std::shared_ptr<SoundFileLoader> loader = creator->create(path);
        check(loader != nullptr);
        exercise(*loader, in);
    }
    return 0;
}
