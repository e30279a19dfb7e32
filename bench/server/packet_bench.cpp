// Cost of reading one game request and writing one answer, the transport's own
// share of every request. Run: build/full/bench/server/server_packet_bench
#include <benchmark/benchmark.h>

#include <string>

#include "transport/connection_protocol.h"

namespace {

using verdano::transport::Json;

Json requestForm(std::size_t padBytes) {
  Json form = Json::object();
  form["action"] = "saveGame";
  form["gameId"] = "1234";
  form["deviceUniqueIdentifier"] = "7f3c2a9e-device";
  form["language"] = "ua";
  form["words"] = std::string(padBytes, 'x') + "кіт";
  return form;
}

std::string textFrame(std::size_t padBytes) {
  Json args = Json::array({"message", verdano::transport::dumpJson(requestForm(padBytes))});
  return "42" + verdano::transport::dumpJson(args);
}

std::string objectFrame(std::size_t padBytes) {
  Json args = Json::array({"message", requestForm(padBytes)});
  return "42" + verdano::transport::dumpJson(args);
}

void readFrame(benchmark::State& state, const std::string& frame) {
  verdano::transport::ConnectionProtocol protocol("BENCH");
  protocol.onText("40");
  for (auto _ : state) {
    auto step = protocol.onText(frame);
    benchmark::DoNotOptimize(step.request);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
}

void BM_ReadMessageAsText(benchmark::State& state) { readFrame(state, textFrame(state.range(0))); }
void BM_ReadMessageAsObject(benchmark::State& state) { readFrame(state, objectFrame(state.range(0))); }

// The same request with an ack id, which the quick reading leaves to the full
// parser: the cost of a text request without it.
void BM_ReadMessageAsTextFullParser(benchmark::State& state) {
  std::string frame = textFrame(state.range(0));
  frame.insert(2, "7");
  readFrame(state, frame);
}

void BM_EncodeResponse(benchmark::State& state) {
  const Json answer = requestForm(state.range(0));
  for (auto _ : state) {
    auto frame = verdano::transport::encodeEvent("response", answer);
    benchmark::DoNotOptimize(frame);
  }
}

BENCHMARK(BM_ReadMessageAsText)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ReadMessageAsTextFullParser)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ReadMessageAsObject)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_EncodeResponse)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
