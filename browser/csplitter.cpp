#include "csplitter.h"

#include "platform/controls.h"

// The bar does nothing yet: the main window creates its three splitters and
// feeds them its mouse events, and the panes keep the layout of the window's
// resize handler.

void CSplitter::Create(QWidget *, QWidget *, bool, qint32, bool, bool, qint16, const QPixmap *) {}

bool CSplitter::Capture() const { return false; }
void CSplitter::setCapture(bool) {}
qint32 CSplitter::SplitterSize() const { return 0; }
qint32 CSplitter::SplitPercent() const { return 0; }
void CSplitter::setSplitPercent(qint32) {}
void CSplitter::Resize() {}

void CSplitter::Splitter_MouseMove(qint16, qint16, float, float) {}
void CSplitter::Splitter_MouseDown(qint16, qint16, float, float) {}
void CSplitter::Splitter_MouseUp(qint16, qint16, float, float) {}
void CSplitter::Splitter_Resize() {}

void CSplitter::ErrRaise(qint32) {}
void CSplitter::DrawSplitBar(float, std::optional<float>) {}
float CSplitter::xRight(const QWidget *control) const { return float(Twips::left(control) + Twips::width(control)); }
float CSplitter::yBottom(const QWidget *control) const { return float(Twips::top(control) + Twips::height(control)); }
