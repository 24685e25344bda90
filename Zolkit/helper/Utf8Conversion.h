#pragma once
// UTF-8 <-> wide (UTF-32 on Linux) conversions that never fail: malformed
// input becomes U+FFFD.

#include <string>

namespace Utf8Conversion
{
std::wstring toWide(const std::string& utf8);
std::string toUtf8(const std::wstring& wide);
}
