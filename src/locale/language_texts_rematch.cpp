// The rematch: the result card's button and what the offer's answer says,
// the invitation in the opponent's menu and the notice of a declined offer.
#include <array>

#include "locale/language_texts.h"

namespace {

constexpr std::array kRematchRows = {
    LanguageRow{"game_rematch", "РЕВАНШ", "РЕВАНШ", "REMATCH"},
    LanguageRow{"rematch_offered_to_you",
                "{0} вже запропонував(ла) вам реванш. Запрошення з'явиться в меню після першого ходу.",
                "{0} уже предложил(а) вам реванш. Приглашение появится в меню после первого хода.",
                "{0} has already offered you a rematch. The invitation comes to your menu after the first move."},
    LanguageRow{"rematch_already", "Реванш цієї гри вже зіграно.", "Реванш этой игры уже сыгран.",
                "This game has had its rematch already."},
    LanguageRow{"rematch_declined", "{0} відмовляється від реваншу.", "{0} отказывается от реванша.",
                "{0} declined the rematch."},
    LanguageRow{"rematch_gone", "Цей реванш уже недоступний.", "Этот реванш уже недоступен.",
                "This rematch is no longer open."},
    LanguageRow{"rematch_invitation_title", "РЕВАНШ?", "РЕВАНШ?", "A REMATCH?"},
    // {1}: the game's language and variant.
    LanguageRow{"rematch_invitation_text", "{0} пропонує вам реванш.\n{1}", "{0} предлагает вам реванш.\n{1}",
                "{0} offers you a rematch.\n{1}"},
    LanguageRow{"rematch_accept", "Грати", "Играть", "Play"},
    LanguageRow{"rematch_decline", "Відмовитись", "Отказаться", "Decline"},
    LanguageRow{"rematch_notice_close", "Гаразд", "Хорошо", "OK"},
    // The game's language in the invitation.
    LanguageRow{"rematch_language_ua", "українською", "на украинском", "in Ukrainian"},
    LanguageRow{"rematch_language_ru", "російською", "на русском", "in Russian"},
    LanguageRow{"rematch_language_en", "англійською", "на английском", "in English"},
};

}  // namespace

std::span<const LanguageRow> rematchTexts() { return kRematchRows; }
