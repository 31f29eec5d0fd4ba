#pragma once
// Edit masks: an edit whose typing follows a mask. Number masks ("#0", "#####", "###,###.00")
// take digits (a leading "-", one decimal point where the mask has decimals) up to the mask's
// places, and a commit writes the number in the mask; date and time masks ("yyyy-mm-dd") take
// digits in the mask's letter places and put its other characters in themselves; string masks
// take "#" digits, "a" letters or digits, "x" anything, "!" upper-cased and "^" lower-cased
// characters. With spin, the person steps a number by the increment within the range of
// minmax ("1~99"), a text read and written as it is.

#include "runtime/ui/edit_control.h"

#include <optional>
#include <string>
#include <string_view>

namespace rt {

enum class MaskKind { Number, Date, DateTime, Time, String };

// Text typed through a date, time or datetime mask ("yyyy-mm-dd"): digits go into the mask's
// letter places, its other characters are put in whether typed or not; typing stops at the first
// character refused or at the mask's end ("20240" gives "2024-0").
std::string type_through_date_mask(std::string_view mask, std::string_view text);

class EditMask : public EditControl {
public:
    const std::string& mask() const { return m_mask; }
    void set_mask(std::string_view mask);
    MaskKind mask_kind() const;

    bool has_spin() const { return m_spin; }
    void set_spin(bool on);
    double increment() const { return m_increment; }
    bool set_increment(double step);
    // The range of the spin as written ("1~99"); "" for none.
    const std::string& minmax() const { return m_minmax; }
    void set_minmax(std::string_view range);
    bool has_auto_skip() const { return m_auto_skip; }
    void set_auto_skip(bool on);

    // ---- what a person does ----
    // The spin buttons: `steps` increments up (negative: down), kept within minmax, as typed text
    // to be committed. False without spin or outside a number mask, or when the control takes no
    // input.
    bool user_spin(int steps);

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

protected:
    std::optional<std::string> accept_typing(std::string_view text) override;
    std::string committed_text(const std::string& text) override;

private:
    std::string m_mask;
    bool m_spin{false};
    double m_increment{1};
    std::string m_minmax;
    bool m_auto_skip{false};
};

} // namespace rt
