/*
 * Builds one declared option, keeping a non-owning callback pointer.
 */
#include "Zolkit/Option.h"

// An empty default becomes "0", so defaultValue is never empty.
Option::Option(const std::wstring& name_, const std::wstring& longForm_, const std::wstring& shortForm_,
               bool takesValue_, const std::wstring& defaultValue_, CmdLineCallback* callback_)
    : name(name_), longForm(longForm_), shortForm(shortForm_), takesValue(takesValue_),
      defaultValue(defaultValue_.empty() ? std::wstring(L"0") : defaultValue_), callback(callback_)
{
}
