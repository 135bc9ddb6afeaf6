#pragma once

#include <QApplication>

namespace zuva::app {

// The busy cursor for the length of a scope, restored however the scope is left.
class BusyCursor final
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    Q_DISABLE_COPY_MOVE(BusyCursor)
};

} // namespace zuva::app
