#include "Zolkit/sound/VorbisfileLoader.h"

#include <cstring>

#include <vorbis/vorbisfile.h>

#include "Zolkit/helper/DebugLog.h"

VorbisfileLoader::Creator VorbisfileLoader::creator;

std::shared_ptr<SoundFileLoader> VorbisfileLoader::Creator::create(const FilePath& path)
{
    return std::make_shared<VorbisfileLoader>(path);
}

VorbisfileLoader::VorbisfileLoader(const FilePath& p) : path(p), decoder(new OggVorbis_File())
{
    std::memset(decoder.get(), 0, sizeof(OggVorbis_File));
    if (!path.exists())
    {
        ZLOG(L"VorbisfileLoader: There was no file at: " << path.getPath());
        return;
    }
    // A failed ov_fopen closes the file and frees what it made itself.
    if (ov_fopen(path.getUtf8Path().c_str(), decoder.get()) != 0)
    {
        ZLOG(L"VorbisfileLoader: Could not open file: " << path.getPath());
        return;
    }
    fileOpen = true;
    const vorbis_info* info = ov_streams(decoder.get()) > 0 ? ov_info(decoder.get(), 0) : nullptr;
    if (!info || info->channels < 1)
    {
        ZLOG(L"VorbisfileLoader: No streams in file? " << path.getPath());
        return;
    }
    fileRate = static_cast<float>(info->rate);
    numChannels = info->channels;
    const ogg_int64_t total = ov_pcm_total(decoder.get(), 0);
    numFrames = total < 0 ? 0 : total; // an error code is no length
    opened = true;
}

VorbisfileLoader::~VorbisfileLoader()
{
    if (fileOpen)
        ov_clear(decoder.get());
}

int VorbisfileLoader::readFrames(float* buffer, int64_t* position, int length, int firstFrame)
{
    if (!opened || !buffer || !position || length < 0 || firstFrame < 0)
        return 0;
    const int frames = length / numChannels;
    if (firstFrame >= frames)
        return 0;
    // Reading on from where the last read stopped needs no seek.
    if (ov_pcm_tell(decoder.get()) != *position && ov_pcm_seek(decoder.get(), *position) != 0)
    {
        *position = 0; // beyond the end, or not seekable: start again next time
        return 0;
    }

    const size_t stride = static_cast<size_t>(numChannels);
    int n = firstFrame;
    while (n < frames)
    {
        float** planes = nullptr;
        int stream = 0;
        const long got = ov_read_float(decoder.get(), &planes, frames - n, &stream);
        if (got == OV_HOLE)
            continue; // a gap in the data: decoding goes on after it
        if (got < 0)
            break; // damaged beyond a gap
        if (got == 0 || stream > 0)
        {
            *position = 0; // the end of the first stream: the next read starts again
            break;
        }
        for (long i = 0; i < got && n < frames; ++i)
        {
            float* frame = buffer + static_cast<size_t>(n) * stride;
            frame[0] = planes[0][i];
            if (numChannels >= 2)
                frame[1] = planes[1][i];
            ++*position;
            ++n;
        }
    }
    return n - firstFrame;
}

int64_t VorbisfileLoader::getNumFrames() { return numFrames; }

float VorbisfileLoader::getSampleRate() { return fileRate; }

int VorbisfileLoader::getNumChannels() { return numChannels; }

std::wstring VorbisfileLoader::getName() { return path.getNameWithoutExtension(); }
