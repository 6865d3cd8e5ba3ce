// The failing wrapper over the platform's file system: a call asked to
// fail fails and changes nothing on the disk, and every other one reaches
// the disk as it would without the wrapper.
#include "tests/support/failing_file_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/platform_file_system.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using files::Error;
using files::Step;
using ::testing::ElementsAre;

TEST(FailingFileSystemTest, AFailedCallChangesNothingAndTheOthersGoThrough) {
  ScratchDirectory scratch;
  files::FailingFileSystem disk(files::PlatformFileSystem());
  files::Place place;
  ASSERT_EQ(disk.Find((scratch.Path() / "rec").string(), place), Error::kNone);
  constexpr unsigned kMode = files::FileSystem::kUsualMode;

  disk.FailAt(Step::kCreate, 1, Error::kNoSpace, 1); // the second create
  files::Handle file = files::kNoFile;
  ASSERT_EQ(disk.CreateExclusive(place, "new", kMode, file), Error::kNone);
  EXPECT_EQ(disk.Close(file), Error::kNone);
  EXPECT_EQ(disk.CreateExclusive(place, "other", kMode, file), Error::kNoSpace);
  EXPECT_EQ(file, files::kNoFile);
  EXPECT_FALSE(fs::exists(scratch.Path() / "other"));

  disk.FailAt(Step::kReplace, 1, Error::kInUse);
  EXPECT_EQ(disk.Replace(place, "new"), Error::kInUse);
  EXPECT_TRUE(fs::exists(scratch.Path() / "new"));
  EXPECT_FALSE(fs::exists(scratch.Path() / "rec"));
  EXPECT_EQ(disk.Replace(place, "new"), Error::kNone);
  EXPECT_TRUE(fs::exists(scratch.Path() / "rec"));

  disk.FailAt(Step::kDescribeDirectory);
  files::OpenFile directory;
  EXPECT_EQ(disk.DescribeDirectory(place, directory), Error::kFailed);
  EXPECT_EQ(disk.DescribeDirectory(place, directory), Error::kNone);
  EXPECT_EQ(directory.owner, disk.Self().user);

  disk.Close(place.directory); // Windows holds none open
  EXPECT_THAT(disk.Steps(),
              ElementsAre(Step::kFind, Step::kCreate, Step::kClose,
                          Step::kCreate, Step::kReplace, Step::kReplace,
                          Step::kDescribeDirectory, Step::kDescribeDirectory))
      << "closing the place's directory is no step";
}

// Stopped, every call fails and the disk stays as it was: a file held
// open stays open, as a machine that lost power never closed it.
TEST(FailingFileSystemTest, AStoppedMachineChangesNothing) {
  ScratchDirectory scratch;
  files::FailingFileSystem disk(files::PlatformFileSystem());
  files::Place place;
  ASSERT_EQ(disk.Find((scratch.Path() / "rec").string(), place), Error::kNone);
  disk.StopAfter(1);
  files::Handle file = files::kNoFile;
  ASSERT_EQ(
      disk.CreateExclusive(place, "rec", files::FileSystem::kUsualMode, file),
      Error::kNone);
  EXPECT_EQ(disk.Write(file, "x", 1), Error::kFailed);
  EXPECT_TRUE(disk.Stopped());
  EXPECT_EQ(disk.Close(file), Error::kFailed);
  EXPECT_EQ(fs::file_size(scratch.Path() / "rec"), 0u);
  EXPECT_EQ(disk.Target().Close(file), Error::kNone) << "still open";
  disk.Close(place.directory); // Windows holds none open
}

} // namespace
