#pragma once
// The busy pointer over the whole program while a long piece of work runs in
// the caller (waiting for another program, preparing a report, a long copy),
// put back however the work ends, by return or by exception:
//
//   { const BusyCursor busy; Office::createFile(...); }
//
// Nested guards stack; each puts back the pointer it found.
#include <Qt>

class BusyCursor
{
public:
    explicit BusyCursor(Qt::CursorShape shape = Qt::WaitCursor);
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
