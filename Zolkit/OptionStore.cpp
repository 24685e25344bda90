#include "Zolkit/OptionStore.h"

#include "Zolkit/CmdLineParams.h"
#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/Utf8Conversion.h"

namespace
{
// Code points above the basic plane are surrogate pairs in UTF-16 and sort
// between U+D7FF and U+E000 there.
unsigned long utf16Rank(wchar_t c)
{
    unsigned long u = static_cast<unsigned long>(c);
    if (u >= 0x10000)
        return 0xD800 + ((u - 0x10000) >> 10); // the lead surrogate
    return u;
}
}

bool Utf16Less::operator()(const std::wstring& a, const std::wstring& b) const
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i)
    {
        if (a[i] == b[i])
            continue;
        unsigned long ra = utf16Rank(a[i]), rb = utf16Rank(b[i]);
        if (ra != rb)
            return ra < rb;
        // Same lead surrogate: the trail surrogates decide, in code point order.
        return static_cast<unsigned long>(a[i]) < static_cast<unsigned long>(b[i]);
    }
    return a.size() < b.size();
}

OptionStore::OptionStore(CmdLineParams& params)
{
    for (const Option& option : params.options)
        values[option.shortForm] = L"";
    FilePath path = CmdLineParams::getConfigFilePath();
    file.setFilePath(path);
    existed = path.exists();
    if (!existed)
        return;
    // Every line is untrusted: at most a key and a value are taken from it;
    // keys no option has are kept and never used.
    file.readSpaceSeparatedLines([this](const std::wstring& key, const std::wstring& value) {
        if (!key.empty() && !value.empty())
            values[key] = value;
    });
}

OptionStore::~OptionStore()
{
    if (existed)
        return;
    FilePath path = file.getFilePath();
    if (path.isEmpty())
        return;
    std::wstring text;
    for (const auto& entry : values)
    {
        if (entry.second.empty())
            continue;
        const std::wstring line = entry.first + L" " + entry.second;
        // Every line written must come back as it was at the next start: one
        // that is too long for the reader, or that a line break would cut in
        // two, would drop or change the lines after it.
        const size_t bytes = Utf8Conversion::toUtf8(line).size();
        if (bytes > UTF8File::maxLineBytes)
        {
            ZLOG(L"OptionStore: The value of " << entry.first << L" would make a line of " << bytes
                                                << L" bytes, longer than config.txt allows ("
                                                << UTF8File::maxLineBytes << L"); it is not stored.");
            continue;
        }
        if (line.find(L'\n') != std::wstring::npos || line.back() == L'\r')
        {
            ZLOG(L"OptionStore: The value of " << entry.first << L" holds a line break; it is not stored.");
            continue;
        }
        text += line + L"\n";
    }
    // Written whole or not at all, and never over a config.txt that appeared
    // while we were starting: another start racing this one may have taken
    // the name first, and its file then stands as it wrote it.
    if (file.writeNew(text) == UTF8File::NewFile::AlreadyThere)
        ZLOG(L"OptionStore: " << path.getPath() << L" appeared meanwhile; not rewritten.");
}

void OptionStore::set(const std::wstring& shortForm, const std::wstring& value)
{
    values[shortForm] = value;
}

std::wstring OptionStore::get(const std::wstring& shortForm) const
{
    auto it = values.find(shortForm);
    return it == values.end() ? std::wstring() : it->second;
}
