// A host killed in the middle of calls: the record is always whole, and
// the next call removes what the killed one left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <regex>
#include <string>

#include "standins/tarselw/stand_in_host.h"
#include "tests/support/board_directory.h"
#include "tests/support/loaded_module.h"

namespace {

const char *const kFile = "call_cnt.cfg";

// Calls PLUGPROCESS `calls` times, or until killed; never returns.  After
// the first call it writes a byte to `done`, if given.
[[noreturn]] void Call(const hosting::EntryPoints &e, int calls,
                       int done = -1) {
  tarselw::Host &host = tarselw::Host::Instance();
  host.Reset();
  host.SetRecording(false);
  host.Board().SystemName = "Board";
  LPSLOT slot = host.OpenSlot(1);
  host.User(slot).First = "Ann";
  host.User(slot).Middle = "B";
  host.User(slot).Last = "Lee";
  char title[PLUG_TITLE_BUFFER_SIZE];
  e.PLUGTYPE(slot, title);
  for (int i = 0; i < calls; ++i) {
    e.PLUGPROCESS(slot);
    if (i == 0 && done >= 0) {
      const char byte = 1;
      (void)::write(done, &byte, 1);
    }
  }
  ::_exit(0);
}

TEST(CallCounterCrashTest, AHostKilledAtRandomMomentsNeverLeavesACutRecord) {
  BoardDirectory board;
  const hosting::EntryPoints &e = EntryOf(kVariants[0]);
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pause_us(0, 4000);
  const std::regex whole("(-?[0-9]+),\"Ann B Lee\"");

  // Every tenth child is killed only after its first call is done, so
  // calls finish between the kills however slow the machine.
  int done[2];
  ASSERT_EQ(::pipe(done), 0);
  long long last_count = 0;
  for (int kills = 0; kills < 200; ++kills) {
    const bool after_a_call = kills % 10 == 0;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Call(e, 1'000'000, after_a_call ? done[1] : -1);
    }
    char byte = 0;
    if (after_a_call) {
      ASSERT_EQ(::read(done[0], &byte, 1), 1);
    }
    ::usleep(static_cast<useconds_t>(pause_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    const auto record = BoardDirectory::Read(kFile);
    if (!record) {
      ASSERT_EQ(last_count, 0) << "the record vanished after kill " << kills;
      continue;
    }
    std::smatch match;
    ASSERT_TRUE(std::regex_match(*record, match, whole))
        << "after kill " << kills << ": \"" << *record << "\"";
    const long long count = std::stoll(match[1]);
    ASSERT_GE(count, last_count) << "after kill " << kills;
    last_count = count;
  }
  ::close(done[0]);
  ::close(done[1]);
  EXPECT_GT(last_count, 0) << "no call finished between the kills";

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Call(e, 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(board.Names(),
            (std::vector<std::string>{kFile, "call_cnt.cfg.lock"}))
      << "a killed writer's file is gone after the next call";
}

} // namespace
