#pragma once
// Wraps the handler of the layer above and writes one line per request: the
// action, the outcome and the time taken. Nothing the client identifies itself
// with (device id, token, credential) reaches the line.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "main/logger.h"
#include "main/metrics.h"
#include "transport/message_handler.h"

namespace verdano::server {

class RequestLog final : public transport::MessageHandler {
 public:
  // `metrics`, when given, counts every request too; it must outlive the answers.
  RequestLog(std::shared_ptr<transport::MessageHandler> inner, Logger& logger, Metrics* metrics = nullptr)
      : inner_(std::move(inner)), logger_(logger), metrics_(metrics) {}

  transport::Json handle(const transport::Request& request) override;
  // The line of a deferred request is written when its answer comes.
  bool handleDeferred(const transport::Request& request, std::function<void(transport::Json)> answer) override;

 private:
  std::shared_ptr<transport::MessageHandler> inner_;
  Logger& logger_;
  Metrics* metrics_;
};

}  // namespace verdano::server
