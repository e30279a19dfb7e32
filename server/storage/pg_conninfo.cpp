/*
 * Lets libpq parse a connection string in either form and writes the options it found back as
 * quoted keyword pairs.
 */
#include "storage/pg_conninfo.h"

#include <libpq-fe.h>

#include <memory>
#include <stdexcept>

namespace server::storage::detail {

std::string keywordConninfo(const std::string& conninfo) {
  char* error = nullptr;
  std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(PQconninfoParse(conninfo.c_str(), &error),
                                                                       &PQconninfoFree);
  if (!options) {
    // The text is copied before libpq's buffer is freed. A null error means that memory ran out.
    std::string why = error ? error : "out of memory";
    PQfreemem(error);
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    throw std::invalid_argument("unreadable PostgreSQL connection string: " + why);
  }
  std::string out;
  for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
    // Options the string did not set have no value.
    if (!o->val) continue;
    if (!out.empty()) out += ' ';
    out += o->keyword;
    out += "='";
    for (const char c : std::string(o->val)) {
      // Quotes and backslashes are escaped: a'b is written as 'a\'b'.
      if (c == '\'' || c == '\\') out += '\\';
      out += c;
    }
    out += '\'';
  }
  return out;
}

}  // namespace server::storage::detail
