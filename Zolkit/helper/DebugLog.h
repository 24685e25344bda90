#pragma once
// The one process-wide log. Every message carries its source location; it is
// appended to "TobranDebugFile-<seconds>.txt" in the home folder only while
// logging is switched on, and discarded otherwise.

#include <functional>
#include <sstream>
#include <string>

#include "Zolkit/helper/UTF8File.h"

class DebugLog
{
public:
    static DebugLog& instance();

    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }

    // Writes what the stream holds to the file (when enabled and the file has
    // not failed), then empties the stream.
    void flush();

    // Writes text with the source-location suffix and flushes.
    void log(const std::wstring& text, const char* sourceFile, int line);

    // Tests observe every flushed message through this hook.
    void setListener(std::function<void(const std::wstring&)> l) { listener = std::move(l); }

    const FilePath& getFilePath() const { return file.getFilePath(); }

    std::wostringstream stream;

private:
    DebugLog();
    UTF8File file;
    bool enabled = false;
    std::function<void(const std::wstring&)> listener;
};

// Usage: ZLOG(L"SDL2.0Application: Screen width = " << w);
#define ZLOG(expr)                                                              \
    do {                                                                        \
        DebugLog& zlog_ = DebugLog::instance();                                 \
        zlog_.stream << expr << L"\n\t\t\t\t\t\t\t\t\t\t(" << __FILE__         \
                     << L"  line:" << __LINE__ << L")\n\n";                     \
        zlog_.flush();                                                          \
    } while (0)
