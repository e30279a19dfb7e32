// Operators' backup of a running server's SQLite database:
//   verdano-sqlite-backup /var/lib/verdano/verdano.sqlite /backups/verdano-2026-12-26.sqlite
// The copy is a plain SQLite file; restore it by stopping the server and
// putting the file at its db-path (or starting a server with db-path on it).
#include <iostream>
#include <string>

#include "storage/sqlite_backup.h"
#include "storage/storage.h"

int main(int argc, char** argv) {
  const bool help = argc == 2 && std::string(argv[1]) == "--help";
  if (argc != 3) {
    std::cerr << "usage: verdano-sqlite-backup DATABASE COPY\n"
                 "  Writes a consistent copy of DATABASE (a running server may keep writing) to COPY,\n"
                 "  which must not exist.\n";
    return help ? 0 : 2;
  }
  try {
    server::storage::backupSqliteDatabase(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  std::cout << "copied " << argv[1] << " to " << argv[2] << "\n";
  return 0;
}
