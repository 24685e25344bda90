/*
 * Installs a listener on the debug log for as long as the object lives and keeps each flushed
 * message's text. The destructor sets the listener to null. A second live capture replaces the
 * first one's listener, and the first one's destructor then clears both.
 */
#include "support/LogCapture.h"

#include <algorithm>

#include "Zolkit/helper/DebugLog.h"

LogCapture::LogCapture()
{
    DebugLog::instance().setListener([this](const std::wstring& flushed) {
        // A flush holds one message: text, LF, ten tabs, the location suffix.
        size_t end = flushed.find(L"\n\t\t\t\t\t\t\t\t\t\t(");
        // A flush that has no location suffix is kept whole.
        texts.push_back(end == std::wstring::npos ? flushed : flushed.substr(0, end));
    });
}

LogCapture::~LogCapture()
{
    DebugLog::instance().setListener(nullptr);
}

bool LogCapture::contains(const std::wstring& text) const
{
    return count(text) > 0;
}

int LogCapture::count(const std::wstring& text) const
{
    // Counts whole-text matches only; a message that merely contains the text is not counted.
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}
