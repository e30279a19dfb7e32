/*
 * Collects the accessibility texts in the current language into one table and hands it to the
 * scenes in a single call.
 */
#include "app/screen_reader_texts.h"

#include "locale/language.h"
#include "locale/language_texts.h"
#include "platform/scenes.h"

void shareScreenReaderTexts(platform::Scenes& scenes) {
  // Without a language table nothing is sent, so the scenes keep what they had.
  if (!Language::instance) return;
  platform::Scenes::SceneTexts texts;
  // The rows supply only the keys; the text comes from getString, which picks the language.
  for (const auto& row : accessTexts()) {
    texts.emplace(std::string(row.key), Language::instance->getString(row.key));
  }
  scenes.setSceneTexts(std::move(texts));
}
