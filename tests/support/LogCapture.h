#pragma once
// Collects every debug-log message while it lives.

#include <string>
#include <vector>

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();

    // Message texts without the source-location suffix.
    const std::vector<std::wstring>& messages() const { return texts; }
    bool contains(const std::wstring& text) const;
    int count(const std::wstring& text) const;
    void clear() { texts.clear(); }

private:
    std::vector<std::wstring> texts;
};
