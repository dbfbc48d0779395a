// The ad network's worker: a batch handed over has run, in order and on the worker, by the
// time Deliver returns, whether the worker was asleep or busy and however many threads hand
// batches over at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/services/adnetwork/DeliveryWorker.h"

using eng::adnet::DeliveryWorker;

TEST(DeliveryWorkerThreadTest, EachBatchHasRunOnTheWorkerInOrderWhenDeliverReturns) {
    DeliveryWorker worker;
    std::vector<int> ran;  // written on the worker, read here after Deliver
    std::thread::id runner;
    for (int batch = 0; batch < 200; ++batch) {
        // Now and then the worker has long gone to sleep before the next batch.
        if (batch % 50 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ran.clear();
        worker.Deliver({[&] { ran.push_back(1); },
                        [&] {
                            runner = std::this_thread::get_id();
                            ran.push_back(2);
                        },
                        [&] { ran.push_back(3); }});
        ASSERT_EQ(ran, (std::vector<int>{1, 2, 3})) << "batch " << batch;
        ASSERT_NE(runner, std::this_thread::get_id());
    }
    EXPECT_EQ(worker.batches(), 200);
}

TEST(DeliveryWorkerThreadTest, BatchesFromSeveralThreadsEachRunBeforeTheirDeliverReturns) {
    DeliveryWorker worker;
    constexpr int kThreads = 4;
    constexpr int kBatches = 300;
    std::atomic<int> failures{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < kThreads; ++t) {
        callers.emplace_back([&] {
            for (int i = 0; i < kBatches; ++i) {
                int ran = 0;  // this thread's own: the worker must be done with it on return
                worker.Deliver({[&ran] { ++ran; }, [&ran] { ++ran; }});
                if (ran != 2)
                    ++failures;
            }
        });
    }
    for (auto& c : callers)
        c.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(worker.batches(), kThreads * kBatches);
}

TEST(DeliveryWorkerThreadTest, ABatchDeliveredFromTheWorkerRunsInPlace) {
    DeliveryWorker worker;
    std::vector<int> ran;
    worker.Deliver({[&] {
                        ran.push_back(1);
                        worker.Deliver({[&] { ran.push_back(2); }});
                        ran.push_back(3);
                    },
                    [&] { ran.push_back(4); }});
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}
