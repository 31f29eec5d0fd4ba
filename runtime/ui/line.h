#pragma once
// Lines: drawn from a begin point to an end point (in the holder's layout units) in a colour and
// thickness (in pixels). A line takes no focus and no clicks.

#include "runtime/ui/control.h"

namespace rt {

class Line : public Control {
public:
    std::int32_t begin_x() const { return m_begin_x; }
    std::int32_t begin_y() const { return m_begin_y; }
    std::int32_t end_x() const { return m_end_x; }
    std::int32_t end_y() const { return m_end_y; }
    void set_begin_x(std::int32_t v);
    void set_begin_y(std::int32_t v);
    void set_end_x(std::int32_t v);
    void set_end_y(std::int32_t v);
    std::int32_t line_color() const { return m_color; }
    void set_line_color(std::int32_t color);
    std::int16_t line_thickness() const { return m_thickness; }
    bool set_line_thickness(std::int16_t pixels);
    std::int16_t line_style() const { return m_style; }
    bool set_line_style(std::int16_t style);

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

protected:
    void click_action() override {}
    void double_click_action() override {}

private:
    std::int32_t m_begin_x{0};
    std::int32_t m_begin_y{0};
    std::int32_t m_end_x{0};
    std::int32_t m_end_y{0};
    std::int32_t m_color{0};
    std::int16_t m_thickness{1};
    std::int16_t m_style{0};
};

} // namespace rt
