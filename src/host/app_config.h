#pragma once

#include "product.h"

#include <QString>

// Fixed at build time.
namespace app_config {

inline QString productName() {
    return QStringLiteral(CHISPIN_PRODUCT_NAME);
}
inline QString version() {
    return QStringLiteral(CHISPIN_VERSION);
}
// The single-instance and autostart names derive from it (the uninstaller removes the latter).
inline QString applicationId() {
    return QStringLiteral(CHISPIN_APPLICATION_ID);
}

// Inner size of the main window at start, in logical pixels.
inline constexpr int kInitialWidth = 260;
inline constexpr int kInitialHeight = 364;

}  // namespace app_config
