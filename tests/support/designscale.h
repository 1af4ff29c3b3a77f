#pragma once
// For its lifetime, an application font no larger than the 8-point font the
// twips were drawn for: twips then convert at exactly 15 to a pixel (at 96
// DPI), so that a test can follow a window's twips arithmetic to the twip
// through pixel positions and mouse events. At other fonts a pixel is a
// fraction of that, and a position read back from pixels is near, not exact.
#include "appfont.h"

namespace testing {
class DesignScale
{
public:
    DesignScale() { m_font.setPixelSize(9); }

private:
    AppFont m_font;
};
}
