// The worker pool of the headless tools: every job answered once with its own line, each worker set
// up once, and a worker that dies in the middle of a job reported rather than waited for.
#include "tools/headless/WorkerPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include <unistd.h>

namespace {

TEST(WorkerPool, EveryJobIsAnsweredOnceByAWorkerSetUpOnce)
{
    for (int workers : {1, 3, 40}) {
        SCOPED_TRACE(workers);
        long setUpIn = 0;
        headless::WorkerJobs jobs;
        jobs.count = 25;
        jobs.setUp = [&] { setUpIn = long(getpid()); };
        jobs.play = [&](std::size_t k) { return std::to_string(k * k) + "\nfrom " + std::to_string(setUpIn); };
        std::map<std::size_t, std::string> lines;
        std::set<std::string> from;
        EXPECT_TRUE(headless::runOnWorkers(jobs, workers, [&](std::size_t job, const std::string& line) {
            EXPECT_TRUE(lines.emplace(job, line.substr(0, line.find(' '))).second) << "job " << job << " twice";
            from.insert(line.substr(line.find("from ")));
        }));
        ASSERT_EQ(lines.size(), jobs.count);
        for (const auto& [job, square] : lines) EXPECT_EQ(square, std::to_string(job * job));
        EXPECT_LE(from.size(), std::size_t(std::min(workers, 25)));
        EXPECT_EQ(from.count("from 0"), 0u) << "each worker is set up before its first job";
    }
}

TEST(WorkerPool, AWorkerDyingInAJobIsReported)
{
    headless::WorkerJobs jobs;
    jobs.count = 12;
    jobs.play = [](std::size_t k) -> std::string {
        if (k == 5) _exit(3);
        return "ok";
    };
    std::set<std::size_t> answered;
    EXPECT_FALSE(headless::runOnWorkers(jobs, 2, [&](std::size_t job, const std::string&) { answered.insert(job); }));
    EXPECT_EQ(answered.count(5), 0u);
    EXPECT_GE(answered.size(), 5u) << "the other worker goes on";
}

} // namespace
