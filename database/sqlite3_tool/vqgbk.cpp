// A loadable extension for the stock sqlite3 tool: gives its connection the workshop's dialect
// (the "gbk" collation of the text columns and indexes, the width checks' gbk_length, LIKE and
// the other functions), so `pragma integrity_check` and plain queries run on a workshop database:
//
//     sqlite3 work/autodsn100.db '.load build/release/database/vqgbk' 'pragma integrity_check'

#include "database/dialect.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int sqlite3_vqgbk_init(sqlite3* db, char** error,
                                                                          const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    (void)error;
    db::install_dialect(db);
    return SQLITE_OK;
}
