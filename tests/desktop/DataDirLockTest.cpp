/*
 * Checks a lock that keeps a data folder to one holder at a time, each test on a fresh temporary
 * folder that is removed afterwards.
 */
#include "platform/desktop/DataDirLock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using desktop::DataDirLock;

namespace {

class DataDirLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/data_dir_lock_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_;
};

TEST_F(DataDirLockTest, OneHolderAtATimeAndTheSecondSaysWhichFolder)
{
    auto first = std::make_unique<DataDirLock>(dir_);
    ASSERT_TRUE(first->held()) << first->error();
    const DataDirLock second(dir_);
    EXPECT_FALSE(second.held());
    EXPECT_NE(second.error().find("\"" + dir_ + "\" is in use"), std::string::npos) << second.error();
    // Destroying the first holder must free the folder. It sits in a unique_ptr so that it can be
    // let go here, in mid-test, before a third lock tries.
    first.reset();
    EXPECT_TRUE(DataDirLock(dir_).held());
}

TEST_F(DataDirLockTest, AFolderThatCannotBeOpenedIsNotHeld)
{
    const DataDirLock lock(dir_ + "/missing");
    EXPECT_FALSE(lock.held());
    EXPECT_NE(lock.error().find(dir_ + "/missing"), std::string::npos) << lock.error();
}

} // namespace
