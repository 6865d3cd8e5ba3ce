// The fixture of the broadcast tests: a built module's object on a slot of
// the recording host, messages sent from buffers of exactly their length,
// and the object's list as "MultiID/UserID".
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/plugin.h"
#include "tests/support/broadcast_builder.h"
#include "tests/support/host_fixture.h"
#include "tests/support/loaded_module.h"

namespace broadcast_test {

using test_broadcast::Message;

struct Own {
  std::uint16_t slot; // what TsSlot answers
  std::uint32_t user; // what TsGetUserID answers
};

class BroadcastTest
    : public HostTest,
      public ::testing::WithParamInterface<const ModuleVariant *> {
protected:
  const hosting::EntryPoints &e() { return EntryOf(*GetParam()); }

  LPSLOT CreateObject(Own own) {
    LPSLOT slot = host().OpenSlot(own.slot);
    host().User(slot).ID = own.user;
    char title[PLUG_TITLE_BUFFER_SIZE];
    e().PLUGTYPE(slot, title);
    return slot;
  }

  std::uint16_t Send(LPSLOT slot, const Message &m) {
    auto buffer = test_broadcast::ExactCopy(m);
    return e().PLUGBROADCAST(slot, buffer.get(),
                             static_cast<std::uint16_t>(m.size()));
  }

  // The object's list, front first, as "MultiID/UserID"; the count must
  // agree with the entries.
  static std::vector<std::string> List(LPSLOT slot) {
    const auto *object =
        static_cast<const Plugin *>(host().StoredPointer(slot));
    std::vector<std::string> out;
    for (const TsBroadEnter &r : object->ConnectList) {
      out.push_back(std::to_string(r.MultiID) + "/" + std::to_string(r.UserID));
    }
    EXPECT_EQ(object->ConnectList.Count(), out.size());
    return out;
  }

  // The services a message made the module call, besides finding its
  // object.
  static std::vector<std::string> BroadcastServices() {
    std::vector<std::string> out;
    for (const auto &name : Services()) {
      if (name != "TsGetPointer") {
        out.push_back(name);
      }
    }
    return out;
  }
};

// The caller whose object receives the messages.
inline constexpr Own kOwn{1, 17};

} // namespace broadcast_test
