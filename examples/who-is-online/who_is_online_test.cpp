// WhoIsOnline's list, tested in C++ with the kit's test library: the same
// checks as three-callers.session, for an author who prefers GoogleTest.
#include <gtest/gtest.h>

#include "testing/plugin_host.h"

TEST(WhoIsOnline, ListsTheCallersOnTheOtherLines) {
  ventrik_testing::PluginHost host(WHO_IS_ONLINE_MODULE);
  host.Call(1, {"FIRST=Ann", "LAST=Smith", "HANDLE=annie"});
  EXPECT_TRUE(host.Shows(1, "Hello, Ann!"));
  EXPECT_TRUE(host.Shows(1, "Nobody else is on."));

  host.Call(2, {"FIRST=Bob", "MIDDLE=J", "LAST=Jones", "HANDLE=BJ"});
  EXPECT_TRUE(host.Shows(2, "Line 1: Ann Smith (annie)"));

  host.HangUp(1);
  host.Call(3, {"FIRST=Cy"});
  EXPECT_FALSE(host.Shows(3, "Line 1:"));
  EXPECT_TRUE(host.Shows(3, "Line 2: Bob J Jones (BJ)"));
}
