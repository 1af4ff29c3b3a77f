#pragma once
// For its lifetime, an application font no larger than the 8-point font the
// twips were drawn for: twips then convert at exactly 15 to a pixel (at 96
// DPI), so that a test can follow a window's twips arithmetic to the twip
// through pixel positions and mouse events. At other fonts a pixel is a
// fraction of that, and a position read back from pixels is near, not exact.
#include <QApplication>
#include <QFont>

namespace testing {
class DesignScale
{
public:
    DesignScale() : m_font(QApplication::font())
    {
        QFont small = m_font;
        small.setPixelSize(9);
        QApplication::setFont(small);
    }
    ~DesignScale() { QApplication::setFont(m_font); }
    DesignScale(const DesignScale &) = delete;
    DesignScale &operator=(const DesignScale &) = delete;

private:
    QFont m_font;
};
}
