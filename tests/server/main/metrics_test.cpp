// The metrics page in the Prometheus text format: what a scraper reads.
#include "main/metrics.h"

#include <gtest/gtest.h>

#include <string>

namespace verdano::server {
namespace {

// The newline makes the value match to its end: without it, a search for a count of 1 would also
// find 11.
bool has(const std::string& page, const std::string& line) { return page.find(line + "\n") != std::string::npos; }

TEST(Metrics, CountsByActionAndOutcomeWithCumulativeBuckets) {
  Metrics m;
  // The three saveGame times fall on both sides of several bounds. Buckets are cumulative: 0.003
  // is first counted at 0.005, 0.2 has joined it by 0.25, and 6.0 appears only at 10, so the
  // bucket for 5 still says 2. The histogram has no outcome label, so the failed request counts in
  // it too, and the sum is 0.003 + 0.2 + 6.0 = 6.203.
  m.recordRequest("saveGame", "ok", 0.003);
  m.recordRequest("saveGame", "ok", 0.2);
  m.recordRequest("saveGame", "failed:tryAgain", 6.0);
  m.recordRequest("checkForChangedTurn", "ok", 0.0001);
  m.recordHealth(true);
  m.recordHealth(false);
  // These two waits part at the 0.05 bound: 0.0002 is in every bucket checked, 0.03 is not yet in
  // 0.025.
  m.recordPoolWait(0.0002);
  m.recordPoolWait(0.03);
  // Gauges are not recorded over time; the caller hands their present values to render.
  Metrics::Gauges gauges;
  gauges.connections = 7;
  gauges.waitingForWorker = 3;
  gauges.queuedNotices = 12;
  const std::string page = m.render(gauges);
  const struct {
    const char* line;
  } expected[] = {
      {"# TYPE verdano_requests_total counter"},
      {"verdano_requests_total{action=\"saveGame\",outcome=\"ok\"} 2"},
      {"verdano_requests_total{action=\"saveGame\",outcome=\"failed:tryAgain\"} 1"},
      {"verdano_requests_total{action=\"checkForChangedTurn\",outcome=\"ok\"} 1"},
      {"# TYPE verdano_request_duration_seconds histogram"},
      {"verdano_request_duration_seconds_bucket{action=\"saveGame\",le=\"0.0025\"} 0"},
      {"verdano_request_duration_seconds_bucket{action=\"saveGame\",le=\"0.005\"} 1"},
      {"verdano_request_duration_seconds_bucket{action=\"saveGame\",le=\"0.25\"} 2"},
      {"verdano_request_duration_seconds_bucket{action=\"saveGame\",le=\"5\"} 2"},
      {"verdano_request_duration_seconds_bucket{action=\"saveGame\",le=\"10\"} 3"},
      {"verdano_request_duration_seconds_bucket{action=\"saveGame\",le=\"+Inf\"} 3"},
      {"verdano_request_duration_seconds_count{action=\"saveGame\"} 3"},
      {"verdano_request_duration_seconds_sum{action=\"saveGame\"} 6.203"},
      {"verdano_request_duration_seconds_bucket{action=\"checkForChangedTurn\",le=\"0.0005\"} 1"},
      {"verdano_database_waits_total 1"},
      {"verdano_health_checks_total{result=\"ok\"} 1"},
      {"verdano_health_checks_total{result=\"failed\"} 1"},
      {"verdano_connections 7"},
      {"# TYPE verdano_database_pool_wait_seconds histogram"},
      {"verdano_database_pool_wait_seconds_bucket{le=\"0.0005\"} 1"},
      {"verdano_database_pool_wait_seconds_bucket{le=\"0.025\"} 1"},
      {"verdano_database_pool_wait_seconds_bucket{le=\"0.05\"} 2"},
      {"verdano_database_pool_wait_seconds_bucket{le=\"+Inf\"} 2"},
      {"verdano_database_pool_wait_seconds_count 2"},
      {"verdano_database_pool_wait_seconds_sum 0.0302"},
      {"verdano_database_pool_waiting 3"},
      {"verdano_queued_notices 12"},
  };
  // A missing line prints the whole page, since the expected text alone would not show what was
  // rendered instead.
  for (const auto& e : expected) EXPECT_TRUE(has(page, e.line)) << e.line << "\nin:\n" << page;
}

TEST(Metrics, MadeUpActionsFallIntoOtherAndLabelsAreEscaped) {
  Metrics m;
  // Ten names more than the limit. The page keeps a0 to a63 under their own labels; a64 to a73 and
  // the quoted name below make the 11 requests under "other".
  for (std::size_t i = 0; i < Metrics::kMaxLabelValues + 10; ++i) m.recordRequest("a" + std::to_string(i), "ok", 0.001);
  m.recordRequest("quote\"back\\slash\nline", "ok", 0.001);
  const std::string page = m.render({});
  EXPECT_TRUE(has(page, "verdano_requests_total{action=\"other\",outcome=\"ok\"} 11")) << page;
  EXPECT_TRUE(has(page, "verdano_requests_total{action=\"a63\",outcome=\"ok\"} 1"));
  EXPECT_FALSE(has(page, "verdano_requests_total{action=\"a64\",outcome=\"ok\"} 1"));

  // The first object has no room left for new names, so the escaping can only be seen on a fresh
  // one.
  Metrics fresh;
  fresh.recordRequest("quote\"back\\slash\nline", "ok", 0.001);
  // A raw quote or line feed would end the label or the line early. The line feed must come out as
  // a backslash and an n.
  EXPECT_TRUE(
      has(fresh.render({}), "verdano_requests_total{action=\"quote\\\"back\\\\slash\\nline\",outcome=\"ok\"} 1"))
      << fresh.render({});
}

}  // namespace
}  // namespace verdano::server
