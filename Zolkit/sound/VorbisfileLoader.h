#pragma once
// Decodes an Ogg Vorbis file with libvorbisfile. Registered for the
// extension "ogg" by the resource list.

#include <cstdint>
#include <memory>
#include <string>

#include "Zolkit/helper/FilePath.h"
#include "Zolkit/sound/SoundFileLoader.h"

struct OggVorbis_File;

class VorbisfileLoader : public SoundFileLoader
{
public:
    // Opens the file at once; a missing or unreadable file gives a loader
    // that reports 44100 Hz, 2 channels, 0 frames and reads nothing.
    explicit VorbisfileLoader(const FilePath& path);
    ~VorbisfileLoader() override;

    VorbisfileLoader(const VorbisfileLoader&) = delete;
    VorbisfileLoader& operator=(const VorbisfileLoader&) = delete;

    // Frames are laid out getNumChannels() samples apart; only the first two
    // channels are written. Reaching the end of the file, or a position that
    // cannot be reached, sets *position to 0; damaged data ends the read with
    // *position just after the last frame delivered.
    int readFrames(float* buffer, int64_t* position, int length, int firstFrame) override;
    int64_t getNumFrames() override;
    float getSampleRate() override;
    int getNumChannels() override;
    std::wstring getName() override;

    class Creator : public SoundFileLoader::Creator
    {
    public:
        std::shared_ptr<SoundFileLoader> create(const FilePath& path) override;
    };
    static Creator creator;

private:
    FilePath path;
    std::unique_ptr<OggVorbis_File> decoder;
    int64_t numFrames = 0;
    float fileRate = 44100.0f;
    int numChannels = 2;
    bool opened = false;
    // ov_fopen succeeded: the decoder holds the file until ov_clear.
    bool fileOpen = false;
};
