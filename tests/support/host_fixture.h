// A fresh stand-in host for every test, and a look at what was called.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standins/tarselw/stand_in_host.h"

class HostTest : public ::testing::Test {
protected:
  void SetUp() override { host().Reset(); }
  void TearDown() override { host().Reset(); }

  static tarselw::Host &host() { return tarselw::Host::Instance(); }

  // The recorded calls as trace lines, optionally only those of `service`.
  static std::vector<std::string> Calls(const std::string &service = {}) {
    std::vector<std::string> out;
    for (const auto &call : host().Calls()) {
      if (service.empty() || call.service == service) {
        out.push_back(call.Text());
      }
    }
    return out;
  }
  // The names of the recorded services, in order.
  static std::vector<std::string> Services() {
    std::vector<std::string> out;
    for (const auto &call : host().Calls()) {
      out.push_back(call.service);
    }
    return out;
  }
};
