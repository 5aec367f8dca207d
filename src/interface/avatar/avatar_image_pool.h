#pragma once

class QThreadPool;

// Threads of their own for the avatar's picture work (cut-outs, avatar files): a run of twenty
// pictures takes seconds of CPU and must not hold up the mascot's sheets, which are read on the
// global pool. One CPU is left for the rest of the program.
QThreadPool& avatarImagePool();
