#pragma once
// A PNG compiled into the program, with the name it is drawn by. The bytes are
// static data; nothing is freed.

#include <string>

class SingleImage
{
public:
    SingleImage(const unsigned char* data, int size) : pngData(data), pngSize(size) {}
    virtual ~SingleImage() = default;
    virtual std::wstring getName() const = 0;

    const unsigned char* pngData = nullptr;
    int pngSize = 0;
};
