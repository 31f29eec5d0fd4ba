// Shared data: a secondary DataWindow shows the primary's rows, values, statuses and buffers
// under its own definition, with its own current row, filter and sort criteria. The share ends
// when either side asks, takes another definition or goes away; the secondary then holds no rows.

#include "runtime/dw/engine.h"

#include <algorithm>

namespace rt::dw {

int Engine::share_data(Engine& secondary) {
    if (&secondary == this)
        return -1;
    // Sharing through a secondary shares with its primary.
    if (m_share_primary != nullptr)
        return m_share_primary->share_data(secondary);
    if (!secondary.m_secondaries.empty() || !same_column_set(secondary))
        return -1;
    if (secondary.m_share_primary == this)
        return 1;
    if (secondary.m_share_primary != nullptr)
        secondary.leave_share();
    secondary.attach_store(m_store);
    secondary.m_share_primary = this;
    m_secondaries.push_back(&secondary);
    return 1;
}

int Engine::share_data_off() {
    if (m_share_primary != nullptr) {
        leave_share();
        return 1;
    }
    if (m_secondaries.empty())
        return -1;
    while (!m_secondaries.empty())
        m_secondaries.back()->leave_share();
    return 1;
}

void Engine::leave_share() {
    if (m_share_primary != nullptr) {
        auto& list = m_share_primary->m_secondaries;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        m_share_primary = nullptr;
    }
    attach_store(new_store());
}

// Shows other rows from now on: the view is reset, the current row is the first one.
void Engine::attach_store(std::shared_ptr<RowStore> store) {
    for (EngineListener* l : std::vector<EngineListener*>(m_listeners))
        l->about_to_reset();
    m_pending.reset();
    m_store->detach(*this);
    m_store = std::move(store);
    m_store->attach(*this);
    touch();
    for (EngineListener* l : std::vector<EngineListener*>(m_listeners))
        l->reset_done();
    long next = row_count() > 0 ? 1 : 0;
    if (next != 0 || m_current_row != 0)
        change_current_row(next, next > 0);
}

} // namespace rt::dw
