#pragma once
// The game screen's dictionary panel: looks one word up (in the loaded word
// list when offline, otherwise on the server, which also gives its meaning
// and marks) and sends a proposal of words to add.
#include <string>

#include "net/json_reader.h"
#include "net/response_receivers.h"
#include "platform/scene_object.h"

namespace platform {
struct Services;
}

namespace dictionary {

class wordDictionary final : public net::DictionaryResponses {
 public:
  // Finds its parts in the scene and becomes data (and the connection's
  // receiver of proposal answers) while it lives.
  explicit wordDictionary(platform::Services& services);
  ~wordDictionary() override;
  wordDictionary(const wordDictionary&) = delete;
  wordDictionary& operator=(const wordDictionary&) = delete;

  static wordDictionary* data;

  void show();
  void checkWord();
  void wordChecked(const net::Json& answer);
  bool hasWord(const std::string& word) const;
  void sendProposal();
  void proposalSentSuccess() override;

  platform::Object textInput;
  platform::Object textResult;
  platform::Object dictionaryStats;
  platform::Object noInternetContainer;
  platform::Object isInternetContainer;
  platform::Object proposalInput;
  platform::Object proposalSendResult;

 private:
  bool connected() const;
  bool listLoaded() const;
  std::string text(std::string_view key) const;

  platform::Services& s_;
};

}  // namespace dictionary
