#pragma once
// A reader of one sound file, made by the creator registered for its file
// extension (see SoundLoaderRegistry).

#include <cstdint>
#include <memory>
#include <string>

class FilePath;

class SoundFileLoader
{
public:
    virtual ~SoundFileLoader() = default;

    // Decodes from frame *position into the interleaved buffer, starting at
    // frame firstFrame of the buffer, up to length / channels frames in all;
    // returns the frames written.
    virtual int readFrames(float* buffer, int64_t* position, int length, int firstFrame) = 0;
    virtual int64_t getNumFrames() = 0;
    virtual float getSampleRate() = 0;
    virtual int getNumChannels() = 0;
    virtual std::wstring getName() = 0;

    class Creator
    {
    public:
        virtual ~Creator() = default;
        virtual std::shared_ptr<SoundFileLoader> create(const FilePath& path) = 0;
    };
};
