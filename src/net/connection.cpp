#include "net/connection.h"

Connection* Connection::instance = nullptr;

Connection::Connection(platform::Services&) {
  if (instance) return;
  instance = this;
  alive_ = true;
  // No socket yet: the verdict is known at once.
  connected = false;
  connection_checked = true;
}

Connection::~Connection() {
  if (instance == this) instance = nullptr;
}
