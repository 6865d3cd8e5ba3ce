// @PLUGIN_CLASS@ tested in C++ with the kit's test library: the module
// as the host loads it, one request at a time (testing/plugin_host.h).
// ctest runs it beside the session script.
#include <gtest/gtest.h>

#include <stdexcept>

#include "testing/plugin_host.h"

TEST(@PLUGIN_CLASS@, GreetsTheCallerInItsWindow) {
  ventrik_testing::PluginHost host(PLUGIN_MODULE);
  EXPECT_EQ(host.Call(1, {"FIRST=Ann", "LAST=Smith", "USERTOTALCALL=41"}), 0);
  EXPECT_EQ(host.Caption(1), "@PLUGIN_CLASS@");
  EXPECT_TRUE(host.Shows(1, "Welcome to Ventrik Demo Board"));
  EXPECT_TRUE(host.Shows(1, "Hello, Ann!"));
  EXPECT_TRUE(host.Shows(1, "This is your call 41."));
}

TEST(@PLUGIN_CLASS@, AValueThatDoesNotFitIsRefused) {
  ventrik_testing::PluginHost host(PLUGIN_MODULE);
  EXPECT_THROW(host.Call(1, {"USERTOTALCALL=65536"}), std::invalid_argument);
}
