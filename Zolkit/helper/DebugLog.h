#pragma once
// The one process-wide log. Every message carries its source location; it is
// appended to "TobranDebugFile-<seconds>.txt" in the home folder only while
// logging is switched on, and discarded otherwise.

#include <functional>
#include <memory>
#include <ostream>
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
    // not failed), then empties the stream. The log never logs through
    // itself: when its file cannot be written it switches itself off and says
    // so in one line on the warning stream (standard error).
    void flush();

    // Writes text with the source-location suffix and flushes.
    void log(const std::wstring& text, const char* sourceFile, int line);

    // Tests observe every flushed message through this hook.
    void setListener(std::function<void(const std::wstring&)> l) { listener = std::move(l); }

    const FilePath& getFilePath() const { return file->getFilePath(); }

    // Seams for tests and the fuzzer: write from here on into a new file
    // (written from its start), and say where the one line about a file that
    // cannot be written goes (std::cerr unless set; null restores it).
    void setFilePath(const FilePath& path);
    void setWarningStream(std::ostream* out) { warnings = out; }

    std::wostringstream stream;

private:
    DebugLog();
    void giveUp();

    std::unique_ptr<UTF8File> file;
    bool enabled = false;
    bool writing = false;
    bool gaveUp = false;
    std::ostream* warnings = nullptr;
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
