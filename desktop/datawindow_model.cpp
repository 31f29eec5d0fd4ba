// The item model over a DataWindow control's engine.

#include "desktop/datawindow_model.h"

#include "desktop/text.h"
#include "runtime/controls/datawindow_control.h"

namespace desktop {

// Answers Qt's queries by asking the engine on each call, and turns the engine's notices, which
// count from 1, into Qt's model signals, which count from 0. Queries test control() first, because
// the engine pointer is usable only while the control lives. Three flags pair each begin call with
// its end call, so an about-to notice has to arrive before the matching done notice for Qt to hear
// of the change.
DataWindowModel::DataWindowModel(rt::DataWindowControl& control, QObject* parent)
    : QAbstractTableModel(parent), m_control(control.ref()), m_engine(&control.engine()) {
    m_engine->add_listener(this);
}

DataWindowModel::~DataWindowModel() {
    // The engine goes with its control; while the control lives, the engine must forget this model.
    if (control() != nullptr)
        m_engine->remove_listener(this);
}

rt::DataWindowControl* DataWindowModel::control() const {
    // The unchecked cast holds because the constructor stores nothing but a DataWindowControl
    // here.
    return static_cast<rt::DataWindowControl*>(m_control.get());
}

int DataWindowModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || control() == nullptr)
        return 0;
    return static_cast<int>(m_engine->row_count());
}

int DataWindowModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || control() == nullptr || !m_engine->has_definition())
        return 0;
    return m_engine->column_count();
}

QVariant DataWindowModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || control() == nullptr)
        return {};
    // Index (0, 0) reads the engine's row 1, column 1.
    return qt_text(m_engine->display_text(index.row() + 1, index.column() + 1));
}

QVariant DataWindowModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || control() == nullptr)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const rt::dw::TableColumn* column = m_engine->column(section + 1);
    return column != nullptr ? qt_text(column->name) : QVariant();
}

void DataWindowModel::changed() {
    if (on_change)
        on_change();
}

// A done notice without its about-to notice ends nothing.
void DataWindowModel::rows_about_to_be_inserted(long first, long last) {
    // Inside a reset the row notices open nothing, since the reset already makes views reread the
    // whole model.
    if (!m_resetting && !m_inserting) {
        m_inserting = true;
        // Both ends are inclusive: engine rows 3 to 5 become 2 to 4.
        beginInsertRows({}, static_cast<int>(first - 1), static_cast<int>(last - 1));
    }
}

void DataWindowModel::rows_inserted(long, long) {
    if (m_inserting) {
        // Cleared first, because endInsertRows() emits a signal whose handlers may call back in.
        m_inserting = false;
        endInsertRows();
    }
    changed();
}

void DataWindowModel::rows_about_to_be_removed(long first, long last) {
    if (!m_resetting && !m_removing) {
        m_removing = true;
        beginRemoveRows({}, static_cast<int>(first - 1), static_cast<int>(last - 1));
    }
}

void DataWindowModel::rows_removed(long, long) {
    if (m_removing) {
        m_removing = false;
        endRemoveRows();
    }
    changed();
}

void DataWindowModel::item_changed(long row, int column) {
    const int r = static_cast<int>(row - 1);
    if (r >= 0 && r < rowCount()) {
        const int first = column > 0 ? column - 1 : 0;
        // A column of 0 or less marks the whole row: with four columns, (2, 0) covers model row 1,
        // columns 0 to 3, while (2, 3) covers only column 2.
        const int last = column > 0 ? column - 1 : std::max(0, columnCount() - 1);
        emit dataChanged(index(r, first), index(r, last));
    }
    changed();
}

void DataWindowModel::about_to_reset() {
    if (!m_resetting) {
        m_resetting = true;
        beginResetModel();
    }
}

void DataWindowModel::reset_done() {
    if (m_resetting) {
        m_resetting = false;
        endResetModel();
    }
    changed();
}

// The row numbers are dropped because on_change takes no arguments.
void DataWindowModel::current_row_changed(long, long) {
    changed();
}

void DataWindowModel::current_column_changed(int) {
    changed();
}

void DataWindowModel::selection_changed(long) {
    changed();
}

} // namespace desktop
