// Every documented form of a PostgreSQL connection string opens the
// database: libpq's keyword form, a URL, and a URL with a query string.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

#include "storage/pg_conninfo.h"
#include "storage/storage.h"
#include "test_database.h"

namespace storage_test {
namespace {

using namespace server::storage;

// The test server's keyword string, word by word ("host=... port=...").
std::map<std::string, std::string> testServer() {
  const char* conninfo = std::getenv("VERDANO_PG_CONNINFO");
  // Without this check a null pointer would go into the string stream, which is undefined
  // behaviour.
  if (!conninfo) throw std::runtime_error("VERDANO_PG_CONNINFO is not set");
  std::map<std::string, std::string> out;
  std::istringstream words(conninfo);
  for (std::string word; words >> word;) {
    const auto eq = word.find('=');
    // Splits at the first '=', so "port=5432" gives out["port"] = "5432", and a word without one
    // is skipped. Values must hold no blanks, because the words are cut at white space.
    if (eq != std::string::npos) out[word.substr(0, eq)] = word.substr(eq + 1);
  }
  return out;
}

TEST(PostgresConnectionForms, EachFormOpensTheDatabase) {
  auto admin = TestDatabase::create(Backend::Postgresql);
  // The process id keeps test processes running side by side on one server out of each other's
  // database.
  const std::string name = "verdano_forms_" + std::to_string(getpid());
  // A run that ended early may have left a database of this name behind.
  admin->exec("DROP DATABASE IF EXISTS " + name);
  admin->exec("CREATE DATABASE " + name);
  const auto server = testServer();
  const std::string hostPort = server.at("host") + ":" + server.at("port");
  const std::string user = server.at("user");
  struct Case {
    const char* form;
    std::string setting;  // as the server's --db of the review tool or the storage tests name it
  };
  const Case cases[] = {
      {"URL", "postgresql://" + user + "@" + hostPort + "/" + name},
      {"URL, short scheme", "postgres://" + user + "@" + hostPort + "/" + name},
      {"URL with a query string",
       "postgresql://" + hostPort + "/" + name + "?user=" + user + "&application_name=verdano&connect_timeout=5"},
      {"keyword form",
       "postgresql:host=" + server.at("host") + " port=" + server.at("port") + " dbname=" + name + " user=" + user},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const Options options = parseDatabase(c.setting);
    EXPECT_EQ(options.backend, Backend::Postgresql);
    // A form that throws is recorded as a failure and the loop goes on, so the other forms are
    // still tried and the DROP below is still reached. The store closes at the end of this block;
    // PostgreSQL refuses to drop a database that has open connections.
    try {
      auto store = openStorage(options);
      // The database was created empty, so for the first form this shows that openStorage built
      // the schema.
      EXPECT_EQ(store->schemaVersion(), latestSchemaVersion());
      // All forms open the same database, so the device text carries the form's name to differ
      // each time.
      const Player p = store->players().createPlayer(std::string("device ") + c.form, "Ann", 1);
      EXPECT_EQ(store->players().player(p.id)->name, "Ann");
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.setting << ": " << e.what();
    }
  }
  admin->exec("DROP DATABASE " + name);
}

TEST(ConnectionStrings, AreRewrittenInTheKeywordForm) {
  struct Case {
    const char* given;
    const char* keywords;
  };
  const Case cases[] = {
      {"postgresql://ann@db.example:6432/games", "user='ann' dbname='games' host='db.example' port='6432'"},
      {"postgresql://db/games?sslmode=require&application_name=v",
       "dbname='games' host='db' application_name='v' sslmode='require'"},
      {"host=db dbname=games", "dbname='games' host='db'"},
      {"host=db password='it\\'s \\\\ secret'", "password='it\\'s \\\\ secret' host='db'"},
  };
  for (const Case& c : cases) EXPECT_EQ(detail::keywordConninfo(c.given), c.keywords) << c.given;
  // An option libpq does not know, a keyword without a value, and an IPv6 address whose bracket is
  // not closed.
  for (const char* bad : {"postgresql://db/games?nosuchoption=1", "host=db dbname", "postgresql://[::1"}) {
    EXPECT_THROW(detail::keywordConninfo(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
}  // namespace storage_test
