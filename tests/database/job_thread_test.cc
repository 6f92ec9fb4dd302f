#include "database/job_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace talvorin {
namespace {

TEST(JobThreadTest, JobsRunOneAfterAnotherBesideTheCaller) {
  JobThread jobs;
  std::vector<int> done;
  for (int n = 0; n < 100; ++n) {
    jobs.start([&done, n] { done.push_back(n); });
    jobs.wait();
    ASSERT_EQ(done.size(), static_cast<std::size_t>(n + 1));
  }
  for (int n = 0; n < 100; ++n) EXPECT_EQ(done[n], n);
  jobs.wait();  // nothing started: gives back at once
}

TEST(JobThreadTest, WhatAJobRaisesComesBackOnceFromWait) {
  JobThread jobs;
  jobs.start([] { throw std::runtime_error("from the job"); });
  EXPECT_THROW(jobs.wait(), std::runtime_error);
  EXPECT_NO_THROW(jobs.wait());
  bool ran = false;
  jobs.start([&ran] { ran = true; });
  jobs.wait();
  EXPECT_TRUE(ran);
}

// A caller that leaves by an exception while a job runs: the job ends
// before what it works on goes.
TEST(JobThreadTest, TheEndWaitsForTheJobStillRunning) {
  std::atomic<bool> finished{false};
  {
    JobThread jobs;
    jobs.start([&finished] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      finished = true;
    });
  }
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace talvorin
