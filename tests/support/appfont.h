#pragma once
// For its lifetime, the application font as a test sets it; the font from
// before comes back however the test ends (a failed check returns early).
#include <QApplication>
#include <QFont>

namespace testing {
class AppFont
{
public:
    AppFont() : m_saved(QApplication::font()) {}
    ~AppFont() { QApplication::setFont(m_saved); }
    AppFont(const AppFont &) = delete;
    AppFont &operator=(const AppFont &) = delete;

    const QFont &saved() const { return m_saved; }
    void setPixelSize(int pixels)
    {
        QFont font = m_saved;
        font.setPixelSize(pixels);
        QApplication::setFont(font);
    }
    // The font from before at a multiple of its size.
    void scale(double factor)
    {
        QFont font = m_saved;
        if (m_saved.pointSizeF() > 0)
            font.setPointSizeF(m_saved.pointSizeF() * factor);
        else
            font.setPixelSize(qRound(m_saved.pixelSize() * factor));
        QApplication::setFont(font);
    }
    void restore() { QApplication::setFont(m_saved); }

private:
    QFont m_saved;
};
}
