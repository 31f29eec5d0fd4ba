#pragma once
// `w_car_part_select_jcsp`, the part pick of the tool purchase order. It lists the part master
// (`ba_car_partinfo_list`: code, name with its size, car type, unit, purchase price) with a
// search over code and name. Opened with "M", a click on a row picks it (or takes a picked row
// back), and picks survive a new search; a double click picks its row and answers. Otherwise the
// current row is the pick. 确定 closes with a new `str_select` whose `s_code` holds the picked
// codes in the order they were picked; every other way out answers a `str_select` with no code.

#include "host/pickers/pick_window.h"

#include "runtime/object/forward.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace host {

class w_car_part_select_jcsp : public PickWindow {
public:
    w_car_part_select_jcsp();

    rt::SingleLineEdit* sle_text;
    rt::StaticText* st_picked;

    void open() override;
    std::int32_t dw_1_clicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row, rt::DwObject* dwo);

    bool is_multiple() const { return m_multiple; }
    // The picked codes in pick order.
    const std::vector<std::string>& picked() const { return m_picked; }

protected:
    std::string search_filter() override;
    void search() override;
    void answer() override;
    void answer_nothing() override;
    void row_double_clicked(long row) override;

private:
    // Highlights the picked rows among those shown and counts them.
    void show_picks();
    void close_with(std::vector<std::string> codes);

    // The pick the last click took back, and where it stood.
    struct TakenBack {
        std::string code;
        std::size_t index;
    };

    bool m_multiple{false};
    std::vector<std::string> m_picked;
    std::optional<TakenBack> m_taken_back;
};

void register_w_car_part_select_jcsp(rt::Library& library);

} // namespace host
