/*
 * Runs two small dialogs, the invitation to a rematch and the notice. showFrom() opens at most one
 * of them for each menu answer, and offers go before declines. accept() and decline() take the
 * finished game's id from offeredGame_ and send it through the connection; answered() deals with
 * the reply. Invitations already shown are remembered in memory, declines already told in the
 * preferences.
 */
#include "menu/rematch_dialog.h"

#include <string>

#include "locale/language.h"
#include "net/connection.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/services.h"

namespace {

constexpr const char* kDeclinesSeen = "rematchDeclinesSeen";

// Without a language the key itself is shown, so a label is never left blank for that reason.
std::string say(std::string_view key) {
  return Language::instance ? Language::instance->getString(key) : std::string(key);
}

// Any type other than "oneLine" gets the title of the few-words variant.
std::string variantName(const std::string& rulesType) {
  return say(rulesType == "oneLine" ? "newgame_settings_dialog_title_one_line"
                                    : "newgame_settings_dialog_title_few_words");
}

}  // namespace

RematchDialog::RematchDialog(platform::Services& services, const platform::Object& invitation,
                             const platform::Object& notice)
    : services_(services) {
  invitation_.bind(invitation);
  notice_.bind(notice);
  text_ = invitation.find("rematchDialogText");
  noticeText_ = notice.find("rematchNoticeText");
  invitation.find("rematchAcceptButton").addClickListener([this] { accept(); });
  invitation.find("rematchDeclineButton").addClickListener([this] { decline(); });
  notice.find("rematchNoticeCloseButton").addClickListener([this] { notice_.shut(); });
}

void RematchDialog::ApplyLanguage() {
  invitation_.panel.find("rematchDialogTitle").setText(say("rematch_invitation_title"));
  invitation_.panel.find("rematchAcceptText").setText(say("rematch_accept"));
  invitation_.panel.find("rematchDeclineText").setText(say("rematch_decline"));
  notice_.panel.find("rematchNoticeCloseText").setText(say("rematch_notice_close"));
}

void RematchDialog::showFrom(const net::JsonReader& info) {
  // While either dialog is open the answer is ignored whole. Nothing is marked as shown or told,
  // so a later answer can still bring it up.
  if (isShown()) return;
  const auto offers = info.member("rematchOffers");
  for (std::size_t i = 0; i < offers.size(); ++i) {
    const auto offer = offers.at(i);
    const int finished = offer.integer("gameId");
    // An offer repeated in later answers must not open again once this menu has shown it; an id of
    // 0 or below names no game.
    if (finished <= 0 || shown_.count(finished)) continue;
    shown_.insert(finished);
    offeredGame_ = finished;
    const std::string language = offer.text("language");
    const std::string game = say("rematch_language_" + language) + " · " + variantName(offer.text("gameRulesType"));
    // The name is the player's own: plain text, never markup.
    text_.setPlainText(Language::instance ? Language::instance->getFormattedString("rematch_invitation_text",
                                                                                   offer.text("playerName"), game)
                                          : offer.text("playerName"));
    invitation_.open();
    // The declines are not looked at in this round. The stored time stays as it was, so they can
    // still be told later.
    return;
  }
  const auto declines = info.member("rematchDeclines");
  auto& prefs = *services_.preferences;
  std::int64_t seen = 0;
  try {
    // stoll throws on text that is not a number. The time then stays 0, and any decline with a
    // positive time counts as new.
    seen = std::stoll(prefs.getString(kDeclinesSeen, "0"));
  } catch (...) {
  }
  std::int64_t newest = seen;
  std::string name;
  for (std::size_t i = 0; i < declines.size(); ++i) {
    const auto d = declines.at(i);
    const std::int64_t answered = d.integer64("answered");
    // Only the newest is named: with 100 stored and answers at 90, 150 and 120, the notice names
    // the one at 150, and the one at 120 will not be told later.
    if (answered > newest) {
      newest = answered;
      name = d.text("playerName");
    }
  }
  if (newest <= seen) return;
  prefs.setString(kDeclinesSeen, std::to_string(newest));
  prefs.save();
  showNotice(Language::instance ? Language::instance->getFormattedString("rematch_declined", name) : name);
}

void RematchDialog::accept() {
  const int finished = offeredGame_;
  invitation_.shut();
  if (finished <= 0 || !Connection::instance) return;
  // Comes after the checks, so the loading screen appears only when a request really goes out.
  // answered() takes it down if the accept joined nothing.
  if (showLoading) showLoading();
  Connection::instance->acceptRematch(finished);
}

void RematchDialog::decline() {
  const int finished = offeredGame_;
  invitation_.shut();
  // The id was copied above, so clearing the field does not lose it for the request below.
  offeredGame_ = 0;
  if (finished > 0 && Connection::instance) Connection::instance->declineRematch(finished);
}

void RematchDialog::answered(const net::JsonReader& answer) {
  const std::string action = answer.text("action");
  const std::string result = answer.text("result");
  services_.log->line(action + ": " + result);
  // The answer to a decline is only logged, since decline() put up no loading screen.
  if (action != "acceptRematch") return;
  // Withdrawn meanwhile: expired, its seat taken, or declined on another device.
  if (hideLoading) hideLoading();
  showNotice(say("rematch_gone"));
}

void RematchDialog::close() {
  if (invitation_.isShown) invitation_.shut();
  if (notice_.isShown) notice_.shut();
}

void RematchDialog::showNotice(const std::string& message) {
  // The message may carry an opponent's name, so it is set as plain text here too.
  noticeText_.setPlainText(message);
  notice_.open();
}
