// The file interface over the platform's calls, in a directory of its own.
#include "platform/files/platform_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "tests/support/test_file_system.h"

namespace {

namespace fs = std::filesystem;

class PlatformFileSystemTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("platform_files_" + std::to_string(std::random_device{}()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const char *name) const { return (dir_ / name).string(); }
  static std::string Slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  files::FileSystem &files_ = files::PlatformFileSystem();
  fs::path dir_;
};

TEST_F(PlatformFileSystemTest, NewFileBesideTheTargetReplacesItWhole) {
  const std::string target = Path("record.cfg");
  { std::ofstream(target) << "old"; }
#ifndef _WIN32
  ::chmod(target.c_str(), 0640);
#endif

  std::string temporary;
  const files::Handle file = files_.CreateBeside(target, temporary);
  ASSERT_NE(file, files::kNoFile);
  EXPECT_EQ(fs::path(temporary).parent_path(), dir_);
  EXPECT_NE(temporary, target);
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(::stat(temporary.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "keeps the target's permissions";
#endif

  ASSERT_TRUE(files_.Write(file, "new text", 8));
  ASSERT_TRUE(files_.Sync(file));
  ASSERT_TRUE(files_.Close(file));
  EXPECT_EQ(Slurp(target), "old");
  ASSERT_TRUE(files_.Replace(temporary, target));
  ASSERT_TRUE(files_.SyncDirectoryOf(target));
  EXPECT_EQ(Slurp(target), "new text");
  EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(PlatformFileSystemTest, TwoNewFilesNeverShareAName) {
  const std::string target = Path("record.cfg");
  std::string a, b;
  const files::Handle fa = files_.CreateBeside(target, a);
  const files::Handle fb = files_.CreateBeside(target, b);
  ASSERT_NE(fa, files::kNoFile);
  ASSERT_NE(fb, files::kNoFile);
  EXPECT_NE(a, b);
  EXPECT_TRUE(files_.Close(fa));
  EXPECT_TRUE(files_.Close(fb));
  EXPECT_TRUE(files_.Remove(a));
  EXPECT_TRUE(files_.Remove(b));
  EXPECT_FALSE(files_.Remove(b));
}

TEST_F(PlatformFileSystemTest, ReadsToTheEndAndReportsWhatFails) {
  const std::string path = Path("data");
  { std::ofstream(path) << "abc"; }
  const files::Handle file = files_.OpenForReading(path);
  ASSERT_NE(file, files::kNoFile);
  char buffer[8];
  EXPECT_EQ(files_.Read(file, buffer, sizeof buffer), 3);
  EXPECT_EQ(files_.Read(file, buffer, sizeof buffer), 0);
  EXPECT_TRUE(files_.Close(file));

  EXPECT_EQ(files_.OpenForReading(Path("missing")), files::kNoFile);
  std::string temporary;
  EXPECT_EQ(files_.CreateBeside(Path("no/such/dir/x"), temporary),
            files::kNoFile);
  EXPECT_FALSE(files_.Replace(Path("missing"), path));
  // A directory does not read (on POSIX it opens, on Windows it does not).
  const files::Handle dir = files_.OpenForReading(dir_.string());
  if (dir != files::kNoFile) {
    EXPECT_EQ(files_.Read(dir, buffer, sizeof buffer), -1);
    files_.Close(dir);
  }
}

// A record that may not be written is left alone, as a program that
// opened it for writing would leave it.  (Root may write anything.)
TEST_F(PlatformFileSystemTest, AReadOnlyTargetGetsNoNewFile) {
#ifndef _WIN32
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root may write a read-only file";
  }
#endif
  const std::string target = Path("record.cfg");
  { std::ofstream(target) << "old"; }
  fs::permissions(target,
                  fs::perms::owner_write | fs::perms::group_write |
                      fs::perms::others_write,
                  fs::perm_options::remove);
  std::string temporary = "unchanged";
  EXPECT_EQ(files_.CreateBeside(target, temporary), files::kNoFile);
  EXPECT_EQ(temporary, "");
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1);
}

#ifndef _WIN32
// A record behind a symbolic link is replaced where the link leads, in
// that directory, and the link stays a link.
TEST_F(PlatformFileSystemTest, ALinkedTargetIsReplacedWhereItLeads) {
  fs::create_directory(dir_ / "shared");
  const std::string real = Path("shared/record.cfg");
  { std::ofstream(real) << "old"; }
  const std::string link = Path("record.cfg");
  fs::create_symlink("shared/record.cfg", link);

  std::string temporary;
  const files::Handle file = files_.CreateBeside(link, temporary);
  ASSERT_NE(file, files::kNoFile);
  EXPECT_EQ(fs::path(temporary).parent_path(), dir_ / "shared");
  ASSERT_TRUE(files_.Write(file, "new", 3));
  ASSERT_TRUE(files_.Close(file));
  ASSERT_TRUE(files_.Replace(temporary, link));
  EXPECT_TRUE(files_.SyncDirectoryOf(link));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Slurp(real), "new");

  // A link to nothing yet: the file is made where it leads.
  fs::create_symlink(dir_ / "shared" / "later.cfg", Path("later.cfg"));
  const files::Handle later = files_.CreateBeside(Path("later.cfg"), temporary);
  ASSERT_NE(later, files::kNoFile);
  ASSERT_TRUE(files_.Close(later));
  ASSERT_TRUE(files_.Replace(temporary, Path("later.cfg")));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "shared" / "later.cfg"));
  EXPECT_TRUE(fs::is_symlink(Path("later.cfg")));

  // Links in a loop lead nowhere: nothing is made.
  fs::create_symlink("loop-b", Path("loop-a"));
  fs::create_symlink("loop-a", Path("loop-b"));
  EXPECT_EQ(files_.CreateBeside(Path("loop-a"), temporary), files::kNoFile);
  EXPECT_FALSE(files_.SyncDirectoryOf(Path("loop-a")));
}

TEST_F(PlatformFileSystemTest, AMissingDirectoryDoesNotSync) {
  EXPECT_FALSE(files_.SyncDirectoryOf(Path("no/such/dir/x")));
}
#endif

TEST(CurrentFileSystemTest, AReplacementHoldsForItsScope) {
  EXPECT_EQ(&files::CurrentFileSystem(), &files::PlatformFileSystem());
  files::TestFileSystem other;
  {
    files::ScopedFileSystem scope(other);
    EXPECT_EQ(&files::CurrentFileSystem(), &other);
  }
  EXPECT_EQ(&files::CurrentFileSystem(), &files::PlatformFileSystem());
}

} // namespace
