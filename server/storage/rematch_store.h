#pragma once
// Rematch offers: after a finished Internet game one of its two players
// offers the other a new friend game. One offer per finished game: it is
// pending until the addressee accepts or declines it, or until it expires
// (an expired offer may be made again, by either player). The offerer's new
// game is tied to the offer by his first save; until then the addressee
// has nothing to join and is not shown the offer.
#include <optional>
#include <string>
#include <vector>

#include "storage/records.h"

namespace server::storage {

enum class RematchState { Pending, Accepted, Declined };

struct RematchOffer {
  Id id = 0;
  Id finishedGame = 0;
  Id offerer = 0;
  Id addressee = 0;
  std::string language;
  std::string rulesType;
  Id gameId = 0;  // the offerer's new friend game; 0 until his first save
  RematchState state = RematchState::Pending;
  UnixTime created = 0;
  UnixTime expires = 0;
  UnixTime answered = 0;  // when accepted or declined; 0 while pending

  bool expiredAt(UnixTime now) const { return state == RematchState::Pending && expires <= now; }
};

enum class OfferStatus {
  Made,      // a new offer of the caller (also when it replaced an expired one)
  Repeated,  // the caller's own pending offer, unchanged
  Theirs,    // the other player's pending offer to the caller
  Accepted,  // the finished game was rematched already
  Declined,  // its offer was declined: not offered again
};

struct OfferOutcome {
  OfferStatus status = OfferStatus::Made;
  RematchOffer offer;
};

// A pending offer with the offerer's name and picture, for the addressee's menu.
struct RematchInvitation {
  RematchOffer offer;
  std::string offererName;
  int offererAvatar = 0;
};

class RematchStore {
 public:
  virtual ~RematchStore() = default;
  // Offers a rematch of finishedGame from offerer to addressee, in one
  // transaction against any offer of that game already there.
  virtual OfferOutcome offer(Id finishedGame, Id offerer, Id addressee, const std::string& language,
                             const std::string& rulesType, UnixTime now, UnixTime expires) = 0;
  virtual std::optional<RematchOffer> offerOf(Id finishedGame) = 0;
  // Ties the offerer's new game to his pending offer that has no game yet (or
  // this one: a repeated save) in the offer's language and variant, and
  // moves its expiry to the game's wait.
  // One statement, no transaction of its own: it also runs inside a save's
  // group commit. False when no such offer is pending.
  virtual bool attachGame(Id finishedGame, Id offerer, Id game, const std::string& language,
                          const std::string& rulesType, UnixTime expires) = 0;
  // Answers the addressee's pending, unexpired offer; nullopt when there is
  // none. Answering it again the same way gives the answered offer back.
  virtual std::optional<RematchOffer> answer(Id finishedGame, Id addressee, RematchState to, UnixTime now) = 0;
  // The player's pending, unexpired offers whose game waits for him, newest first.
  virtual std::vector<RematchInvitation> invitationsFor(Id addressee, UnixTime now, int limit) = 0;
  // The player's own offers declined after `since`, newest first (the
  // addressee's name is the invitation's name).
  virtual std::vector<RematchInvitation> declinedOffersOf(Id offerer, UnixTime since, int limit) = 0;
};

}  // namespace server::storage
