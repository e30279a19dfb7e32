#pragma once
// The game record as the server stores it (the games row's JSON text): every
// field of the record; maps as arrays of [key, value] so their order stays.
#include <optional>
#include <string>

#include "rules/progress_data.h"

namespace server::game {

std::string recordToJson(const rules::ProgressData& record);
// nullopt for text that is not a stored record.
std::optional<rules::ProgressData> recordFromJson(const std::string& text);

}  // namespace server::game
