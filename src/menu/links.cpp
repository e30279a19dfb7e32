#include "menu/links.h"

#include <algorithm>
#include <cctype>

#include "platform/device.h"
#include "platform/log.h"
#include "platform/services.h"

namespace menu {

namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// An address of letters, digits and the usual punctuation around one "@":
// nothing that could add headers or a body to the mail link.
bool isPlainAddress(const std::string& address) {
  const auto at = address.find('@');
  if (at == std::string::npos || at == 0 || at + 1 >= address.size() || address.find('@', at + 1) != std::string::npos) {
    return false;
  }
  return std::all_of(address.begin(), address.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '@' || c == '.' || c == '-' || c == '_' || c == '+';
  });
}

}  // namespace

Links::Links(platform::Services& services, LinkTargets targets) : services_(services), targets_(std::move(targets)) {}

bool Links::isSafeLink(const std::string& url) {
  // The settings file is not ours to trust blindly: a file: or javascript:
  // link handed to the desktop could start anything.
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; })) return false;
  for (const char* scheme : {"https://", "http://", "market://", "itms-apps://"}) {
    if (startsWith(url, scheme)) return true;
  }
  return startsWith(url, "mailto:") && isPlainAddress(url.substr(7));
}

std::string Links::storeLink() const {
  std::string link = targets_.storePage;
  if (link.empty() && services_.device && !services_.device->appIdentifier().empty()) {
    link = "market://details?id=" + services_.device->appIdentifier();
  }
  return isSafeLink(link) ? link : std::string();
}

std::string Links::mailLink() const {
  const std::string link = "mailto:" + targets_.supportEmail;
  return isSafeLink(link) ? link : std::string();
}

std::string Links::creditsLink() const {
  return isSafeLink(targets_.creditsPage) ? targets_.creditsPage : std::string();
}

void Links::openStorePage() { open(storeLink(), "store page"); }

void Links::sendEmail() { open(mailLink(), "support e-mail"); }

void Links::openCreditsPage() { open(creditsLink(), "avatar credits page"); }

void Links::open(const std::string& url, const char* what) {
  if (url.empty()) {
    // A build without the setting: the operator learns it from the log.
    if (services_.log) services_.log->line(std::string("no link set for the ") + what);
    return;
  }
  if (services_.device) services_.device->openUrl(url);
}

}  // namespace menu
