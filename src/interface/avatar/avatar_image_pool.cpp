/*
 * Creates one shared pool on first use and returns it to every caller.
 */
#include "avatar_image_pool.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

QThreadPool& avatarImagePool() {
    static QThreadPool* pool = [] {
        auto* threads = new QThreadPool;
        // With one CPU, 1 - 1 would give 0 threads; max keeps one.
        threads->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        return threads;
    }();
    return *pool;
}
