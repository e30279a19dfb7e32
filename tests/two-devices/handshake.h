#pragma once
// What the two devices tell each other outside the server: small files in a
// shared folder (the invite code the host reads off its screen, "my move is
// sent"), and a failure mark so that the other device stops waiting.
#include <QString>
#include <optional>
#include <string>

namespace two_devices {

class Handshake {
 public:
  Handshake(QString dir, QString me, QString other);

  // Written whole (to a temporary name, then renamed), so a reader never sees half of it.
  void post(const std::string& name, const std::string& text = "1");
  std::optional<std::string> read(const std::string& name) const;
  void markFailed(const std::string& reason);
  // Throws when the other device has marked its failure.
  void checkOther() const;

 private:
  QString path(const std::string& name) const;
  QString dir_, me_, other_;
};

}  // namespace two_devices
