#pragma once
// PostgreSQL connection strings in the keyword form SOCI reads. libpq takes
// both "host=... dbname=..." and URLs ("postgresql://user@host:port/db?..."),
// but SOCI splits the string itself before libpq sees it and misreads a URL.
#include <string>

namespace server::storage::detail {

// The same connection in "keyword='value' ..." form. Throws
// std::invalid_argument when libpq cannot read it (the message names the
// fault, never a password).
std::string keywordConninfo(const std::string& conninfo);

}  // namespace server::storage::detail
