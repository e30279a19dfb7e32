/*
 * Builds one key-to-text map per interface language and answers lookups from them. The constructor
 * collects the row groups, puts the support address into the texts and files the maps under "ua",
 * "ru" and "en". A lookup asks the currentLanguage callback for the language on each call, then
 * finds that language's map and the key in it; the formatted lookups hand the text they find to
 * formatText. Callers share one object through the static instance pointer, which is null until a
 * constructor has finished and again after that object is destroyed.
 */
#include "locale/language.h"

#include <array>
#include <utility>

#include "locale/language_format.h"
#include "locale/language_texts.h"

// A non-owning pointer: the constructor sets it and the destructor clears it, but nothing here
// deletes the object through it.
Language* Language::instance = nullptr;

namespace {

// Replaces each mark and leaves a text without one unchanged. With the mark at index 3 and a
// 19-character address, 15 characters are taken out, 19 go in, and the search resumes at index 22.
std::string withSupportEmail(std::string_view text, std::string_view email) {
  std::string out(text);
  // Searching on from behind the inserted address keeps the loop finite even if the address itself
  // contained the mark.
  for (auto at = out.find(kSupportEmailMark); at != std::string::npos;
       at = out.find(kSupportEmailMark, at + email.size())) {
    out.replace(at, kSupportEmailMark.size(), email);
  }
  return out;
}

// The error message is built from key and not from text, because emplace may already have moved
// text away when it reports a duplicate.
void add(Language::Texts& texts, std::string_view key, std::string text) {
  // Insert or fail: a key written twice is a fault of the table.
  if (!texts.emplace(std::string(key), std::move(text)).second) {
    throw std::logic_error("localisation key added twice: " + std::string(key));
  }
}

}  // namespace

// Both views are copied into the message, so the exception can outlive them. getString relies on
// this: its local language string is destroyed while the exception leaves the function.
Language::MissingKey::MissingKey(std::string_view language, std::string_view key)
    : std::out_of_range("no text for key \"" + std::string(key) + "\" in language \"" + std::string(language) + "\"") {}

// Takes settings by value, so the callback can be moved out and the address replaced without
// touching the caller's object. The callback is not called here, so a language code the table does
// not hold shows up only at the first lookup.
Language::Language(Settings settings) : currentLanguage_(std::move(settings.currentLanguage)) {
  // Tests the member, since the callback has already been moved out of settings. Failing here is
  // earlier and clearer than the std::bad_function_call an empty callback would raise at the first
  // lookup.
  if (!currentLanguage_) {
    throw std::invalid_argument("Language needs the source of the interface language");
  }
  // An unset address would leave the contacts text pointing nowhere.
  if (settings.supportEmail.empty()) settings.supportEmail = VERDANO_SUPPORT_EMAIL;
  // The table is built even by a second object; only the first is used.
  Texts ua;
  Texts ru;
  Texts en;
  // All groups feed the same three maps, so a key must be unique across the groups and not just
  // within its own. Each row goes into all three maps, which therefore hold the same set of keys.
  for (auto group : {shellTexts(), menuTexts(), statsTexts(), gameTexts(), onlineTexts(), rematchTexts(), helpTexts(),
                     helpRulesTexts(), accessTexts(), handOffTexts(), noticeTexts()}) {
    for (const LanguageRow& row : group) {
      add(ua, row.key, withSupportEmail(row.ua, settings.supportEmail));
      add(ru, row.key, withSupportEmail(row.ru, settings.supportEmail));
      add(en, row.key, withSupportEmail(row.en, settings.supportEmail));
    }
  }
  // The calls follow the order in which l() promises the languages.
  l_.set("ua", std::move(ua));
  l_.set("ru", std::move(ru));
  l_.set("en", std::move(en));

  // Claimed last: if a step above throws, the destructor does not run, and instance would
  // otherwise be left pointing at an object that never came to life.
  if (instance == nullptr) {
    instance = this;
    alive_ = true;
  } else if (settings.destroySelf) {
    settings.destroySelf();
  }
}

// The comparison lets a second table go away without unhooking the first. When the first one goes,
// a surviving second table is not promoted; the next object constructed takes the place.
Language::~Language() {
  if (instance == this) {
    instance = nullptr;
  }
}

// The returned reference points into l_, so it is valid only while this object lives. A later
// change of language does not alter a text already fetched; the caller has to look it up again.
const std::string& Language::getString(std::string_view key) const {
  const std::string language = currentLanguage_();
  const Texts* texts = l_.find(language);
  if (texts == nullptr) {
    throw MissingKey(language, key);
  }
  // Texts compares with std::less<>, so the view is looked up without building a temporary
  // std::string.
  const auto it = texts->find(key);
  if (it == texts->end()) {
    throw MissingKey(language, key);
  }
  return it->second;
}

// Meant for texts whose only placeholder is "{0}"; a "{1}" would stay visible in the result. An
// unknown key throws MissingKey before any formatting.
std::string Language::getFormattedString(std::string_view key, std::string_view data) const {
  const std::array<std::string_view, 1> values{data};
  return formatText(getString(key), values);
}

// The position of a value decides its placeholder: "{0}, points: {1}" with "A" and "1" gives "A,
// points: 1".
std::string Language::getFormattedString(std::string_view key, std::string_view data, std::string_view data2) const {
  const std::array<std::string_view, 2> values{data, data2};
  return formatText(getString(key), values);
}
