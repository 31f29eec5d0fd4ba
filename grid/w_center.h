#pragma once
// The centred base window of the analysis dialogs: centres itself on the screen when it opens,
// then triggers ue_postopen for the descendant's own opening work; Esc closes it.

#include "runtime/core/value.h"
#include "runtime/ui/window.h"

#include <cstdint>
#include <string>

class WCenter : public rt::Window {
public:
    // The help command that shows a context number's topic in a pop-up window.
    static constexpr std::uint16_t help_contextpopup = 8;

    WCenter();

    // Centres the window on the screen: 1, or -1 when the environment cannot be read, reports a
    // screen below 1 unit, or the move fails (the window then stays where it was).
    virtual std::int16_t wf_center();
    // Context pop-up help for `obj`; no help engine is bound in this layer, so the answer is
    // always false (also for an `obj` that holds no object).
    virtual bool wf_help(const rt::Value& obj, const std::string& helpfile, std::uint32_t dwdata);
    virtual void wf_setescexit(bool val);

    // Declared user event, filled by descendants.
    virtual void ue_postopen() {}

    void open() override;
    std::int32_t key(std::int32_t key, std::uint32_t keyflags) override;

    bool ib_escexit{false};
};
