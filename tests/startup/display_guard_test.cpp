// SPDX-License-Identifier: GPL-3.0-or-later

#include "display_guard.h"

#include <gtest/gtest.h>

#include <QtGlobal>
#include <atomic>
#include <thread>
#include <vector>

namespace {

std::atomic<int> passed_on{0};

void Count(QtMsgType, const QMessageLogContext&, const QString&) {
    ++passed_on;
}

}  // namespace

// Qt logs from its own threads while the application starts.
TEST(DisplayGuard, HoldsBackAndThenPassesOnEveryMessageLoggedFromManyThreadsAtOnce) {
    const QtMessageHandler before = qInstallMessageHandler(Count);
    constexpr int kThreads = 8;
    constexpr int kMessages = 5000;
    {
        const quorvel::DisplayGuard guard;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([] {
                for (int i = 0; i < kMessages; ++i) qInfo("message %d", i);
            });
        for (std::thread& thread : threads) thread.join();
        EXPECT_EQ(passed_on, 0);
    }
    EXPECT_EQ(passed_on, kThreads * kMessages);
    qInstallMessageHandler(before);
}
