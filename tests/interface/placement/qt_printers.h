/*
 * Prints Qt geometry in test failures. GoogleTest finds these overloads by argument-dependent
 * lookup, so they stay in the global namespace, where the Qt types live.
 */
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <ostream>

// Readable failure messages for the geometry types.
inline void PrintTo(const QPoint& p, std::ostream* os) {
    *os << "(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QPointF& p, std::ostream* os) {
    *os << "(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QSize& s, std::ostream* os) {
    *os << s.width() << " x " << s.height();
}
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.width() << " x " << r.height() << " at (" << r.x() << ", " << r.y() << ")";
}
