// The health check answers "ok" only when a write commits: a database that
// still answers reads but takes no write is reported.
#include "main/storage_health.h"
#include "storage_fixture.h"

namespace storage_test {
namespace {

template <typename B>
class HealthCheck : public StorageTest<B> {
 protected:
  verdano::server::OpenedStorage openFromSettings() {
    verdano::server::ServerSettings s;
    s.dbTimeoutMs = 300;
    if (B::backend == Backend::Sqlite) {
      s.dbPath = this->db->target();
    } else {
      s.dbBackend = "postgresql";
      s.dbUrl = this->db->target();
    }
    return verdano::server::openStorageFrom(s, this->clock);
  }
};
TYPED_TEST_SUITE(HealthCheck, Backends, BackendNames);

TYPED_TEST(HealthCheck, SaysSoWhenNoWriteCommits) {
  const auto opened = this->openFromSettings();
  auto report = opened.health();
  EXPECT_TRUE(report.ok) << report.text;
  EXPECT_EQ(report.text, "ok");
  {
    const auto stall = this->db->stallWrites();
    // Reads still work: only the heartbeat shows the fault.
    EXPECT_EQ(opened.storage->schemaVersion(), latestSchemaVersion());
    report = opened.health();
    EXPECT_FALSE(report.ok);
    EXPECT_EQ(report.text, "storage: cannot write");
  }
  report = opened.health();
  EXPECT_TRUE(report.ok) << report.text;
  EXPECT_EQ(this->db->text("SELECT beats FROM heartbeats WHERE name = 'health'"), "2");
}

}  // namespace
}  // namespace storage_test
