#pragma once
// The DataWindow engine as a Qt item model: one row per primary row, one column per table column,
// the display text (UTF-8) as the display role. The model keeps nothing of its own; it passes the
// engine's begin/end change notices on as the model's signals, and tells its view (on_change) of
// the changes the item model has no signal for: the current row and column, the selection, a new
// definition.

#include "runtime/core/object_ref.h"
#include "runtime/dw/engine.h"

#include <QAbstractTableModel>

#include <functional>

namespace rt {
class DataWindowControl;
}

namespace desktop {

class DataWindowModel final : public QAbstractTableModel, private rt::dw::EngineListener {
public:
    explicit DataWindowModel(rt::DataWindowControl& control, QObject* parent = nullptr);
    ~DataWindowModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Any change the view must show: rows, items, the current row or column, the selection.
    std::function<void()> on_change;

private:
    rt::DataWindowControl* control() const;
    void changed();

    void rows_about_to_be_inserted(long first, long last) override;
    void rows_inserted(long first, long last) override;
    void rows_about_to_be_removed(long first, long last) override;
    void rows_removed(long first, long last) override;
    void item_changed(long row, int column) override;
    void about_to_reset() override;
    void reset_done() override;
    void current_row_changed(long old_row, long new_row) override;
    void current_column_changed(int column) override;
    void selection_changed(long row) override;

    rt::ObjectRef m_control;
    rt::dw::Engine* m_engine;
    bool m_resetting{false};
    bool m_inserting{false};
    bool m_removing{false};
};

} // namespace desktop
