#pragma once
// For the complaint windows' tests: triggers with which the database refuses a complaint or a line
// that holds the text "refused" (in the phone, the handler or the summary), as it refuses any
// statement it cannot store.

#include <string>

namespace reception::test {

inline std::string refused_complaints_ddl() {
    return "CREATE TRIGGER refuse_complaint BEFORE INSERT ON VQ_kvrp_repair_shouhou_tousu WHEN NEW.ts_phone = "
           "'refused' OR NEW.chulipsn = 'refused' BEGIN SELECT RAISE ( ABORT, 'refused' ); END;\n"
           "CREATE TRIGGER refuse_complaint_change BEFORE UPDATE ON VQ_kvrp_repair_shouhou_tousu WHEN NEW.ts_phone "
           "= 'refused' OR NEW.chulipsn = 'refused' BEGIN SELECT RAISE ( ABORT, 'refused' ); END;\n"
           "CREATE TRIGGER refuse_line BEFORE INSERT ON VQ_kvrp_repair_shouhou_tousu_bz WHEN NEW.zy = 'refused' "
           "BEGIN SELECT RAISE ( ABORT, 'refused' ); END;\n";
}

} // namespace reception::test
