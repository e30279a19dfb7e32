#pragma once
// Reads the "saveGame" form into a game record, and writes a record back as
// such a form (for tools and tests that play as a client).
#include <optional>
#include <string>

#include "game/form.h"
#include "rules/progress_data.h"

namespace server::game {

inline constexpr int kBoardCells = 225;

struct SaveFormResult {
  std::optional<rules::ProgressData> record;
  std::string fault;  // why the form is not a record, when record is empty
};

// The envelope and the names the client does not send are not filled in;
// "language" is the game's, given by the caller.
SaveFormResult recordFromSaveForm(const Form& form, const std::string& language);

// The form fields of a record, in the client's order, without the envelope.
verdano::transport::Json saveFormFromRecord(const rules::ProgressData& record);

// Identifies a save's content: SHA-256 (hex) of the form's own fields.
std::string saveContentKey(const Form& form);

}  // namespace server::game
