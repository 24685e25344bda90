/*
 * Maps the drawer option name to a renderer kind; an empty shadersSupported function counts as no
 * shader support.
 */
#include "src/DrawerChoice.h"

#include "Zolkit/helper/DebugLog.h"

DrawerKind chooseDrawer(const std::wstring& name, const std::function<bool()>& shadersSupported)
{
    if (name == L"GLImmediateDrawer")
        return DrawerKind::FixedFunction;
    if (shadersSupported && shadersSupported())
        return DrawerKind::Shader;
    ZLOG(L"GLESDrawer not supported. Falling back to GLImmediateDrawer");
    return DrawerKind::FixedFunction;
}
