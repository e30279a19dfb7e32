#pragma once
// The wrong invite codes the guess limit counts. Kept in the database, so
// that every server process sharing it counts the same attempts and a
// restart forgets none. Devices are keyed by the hash of their identifier,
// as the players table keys them.
#include <string>

#include "storage/records.h"

namespace server::storage {

struct WrongCodeCheck {
  // The later of the player's and the device's limit-th latest wrong code
  // after `since`; 0 when both have fewer: the caller may try a code.
  UnixTime limitReachedAt = 0;
  Id attempt = 0;  // the wrong code recorded by this check; 0 when none
};

class WrongCodeStore {
 public:
  virtual ~WrongCodeStore() = default;
  // An empty deviceId counts the player only.
  virtual UnixTime limitReachedAt(Id player, const std::string& deviceId, int limit, UnixTime since) = 0;
  // As limitReachedAt and, when the limit is not reached, records a wrong
  // code at `now`, in one transaction that concurrent checks of the same
  // player or device wait for (in any process): of many guesses sent at
  // once no more than the limit pass.
  virtual WrongCodeCheck recordUnlessLimited(Id player, const std::string& deviceId, int limit, UnixTime since,
                                             UnixTime now) = 0;
  // Takes back a recorded attempt: its code was right after all.
  virtual void forget(Id attempt) = 0;
  // Deletes the wrong codes from before `before`; returns how many.
  virtual long long prune(UnixTime before) = 0;
};

}  // namespace server::storage
