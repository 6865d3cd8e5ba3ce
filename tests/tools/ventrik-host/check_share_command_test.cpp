// The host program's "check-share" command on a local directory, which
// carries everything a shared board needs: alone and as two hosts at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>

#include "tests/support/scratch_directory.h"
#include "tests/tools/ventrik-host/host_run.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class CheckShareCommandTest : public ::testing::Test {
protected:
  ScratchDirectory scratch_;
  std::string dir_ = ShellWord(scratch_.Path().string());
};

TEST_F(CheckShareCommandTest, ALocalDirectoryIsFitAndKeepsNothing) {
  const HostRun run = Host("check-share " + dir_);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("Fit for a board"));
  EXPECT_THAT(run.output, Not(HasSubstr("FAILED")));
  EXPECT_TRUE(fs::is_empty(scratch_.Path()));
}

TEST_F(CheckShareCommandTest, TwoHostsAtOnceSeeEachOthersRecords) {
  auto other = std::async(std::launch::async, [&] {
    return Host("check-share --hosts 2 --rounds 50 " + dir_);
  });
  const HostRun first = Host("check-share --hosts 2 --rounds 50 " + dir_);
  const HostRun second = other.get();
  for (const HostRun &run : {first, second}) {
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("with 2 hosts at once"));
    EXPECT_THAT(run.output, HasSubstr("Fit for a board"));
  }
  EXPECT_TRUE(fs::is_empty(scratch_.Path()));
}

// A scratch directory already there belongs to a check that runs, or to
// one that was stopped: never worked in by a lone check.
TEST_F(CheckShareCommandTest, AScratchDirectoryLeftOverIsNotTakenOver) {
  fs::create_directory(scratch_.Path() / "ventrik-check-share");
  const HostRun run = Host("check-share " + dir_);
  EXPECT_EQ(run.status, 3) << run.output;
  EXPECT_THAT(run.output, HasSubstr("is there already"));
  EXPECT_TRUE(fs::exists(scratch_.Path() / "ventrik-check-share"));
}

TEST_F(CheckShareCommandTest, NoDirectoryIsAClearError) {
  const HostRun run = Host("check-share " + dir_ + "/missing");
  EXPECT_EQ(run.status, 3) << run.output;
  EXPECT_THAT(run.output, HasSubstr("no directory"));
}

} // namespace
