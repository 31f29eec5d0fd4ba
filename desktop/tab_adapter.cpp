// Tab controls and their pages. The tab is a header row of tabs over the area where the runtime
// places its pages; only the selected page shows. A click on a tab header is the person's choice
// of that page, which the runtime may refuse (selectionchanging): the header never changes its
// selection by itself, it shows the runtime's.

#include "desktop/colors.h"
#include "desktop/control_adapter.h"
#include "desktop/text.h"
#include "desktop/widgets.h"
#include "desktop/window_view.h"
#include "runtime/ui/tab.h"
#include "runtime/ui/tab_page.h"

#include <QMouseEvent>
#include <QTabBar>

#include <functional>

namespace desktop {

namespace {

// The header: a click chooses a page through the runtime; nothing changes the selection here.
class TabHeader final : public QTabBar {
public:
    explicit TabHeader(QWidget* parent) : QTabBar(parent) {
        setFocusPolicy(Qt::NoFocus);
        setDrawBase(false);
        setExpanding(false);
    }

    std::function<void(int)> on_choose;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        const int index = tabAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && index >= 0 && on_choose)
            on_choose(index);
    }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

class TabAdapter final : public ControlAdapter {
public:
    TabAdapter(rt::Tab& control, WindowView& view) : ControlAdapter(control, view) {
        m_area = new QWidget(parent_widget());
        m_header = new TabHeader(m_area);
        m_header->on_choose = [this](int index) {
            deliver("selectionchanging", [&](rt::Control& c) {
                static_cast<rt::Tab&>(c).user_select_tab(static_cast<std::int16_t>(index + 1));
            });
            sync("selectedtab");
        };
        set_widget(m_area, false);
    }

    QWidget* holder() const override { return m_area; }

    // The tabs again from the pages (a page's text or colours changed, or pages came).
    void sync_tabs() {
        const auto* tab = static_cast<rt::Tab*>(control());
        if (tab == nullptr)
            return;
        Syncing syncing(*this);
        const std::vector<rt::TabPage*> pages = tab->pages();
        while (m_header->count() > static_cast<int>(pages.size()))
            m_header->removeTab(m_header->count() - 1);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const int index = static_cast<int>(i);
            const QString text = plain_caption(qt_text(pages[i]->text()));
            if (index >= m_header->count())
                m_header->addTab(text);
            else if (m_header->tabText(index) != text)
                m_header->setTabText(index, text);
            m_header->setTabVisible(index, pages[i]->is_visible());
            m_header->setTabEnabled(index, pages[i]->is_enabled());
            if (std::optional<QColor> color = qt_color(pages[i]->tab_text_color()))
                m_header->setTabTextColor(index, *color);
        }
        m_header->setCurrentIndex(tab->selected_tab() - 1);
        m_header->setGeometry(0, 0, m_area->width(), m_header->sizeHint().height());
        m_header->raise();
        m_header->setStyleSheet(tab->is_bold_selected_text() ? QStringLiteral("QTabBar::tab:selected { font-weight: bold; }")
                                                             : QString());
    }

protected:
    void sync_geometry() override {
        ControlAdapter::sync_geometry();
        m_header->setGeometry(0, 0, m_area->width(), m_header->sizeHint().height());
    }

    void sync_kind(std::string_view property) override {
        if (property.empty() || property == "selectedtab" || property == "boldselectedtext")
            sync_tabs();
        if (property == "selectedtab") {
            // The pages' shown state follows the selection.
            for (rt::TabPage* page : static_cast<rt::Tab*>(control())->pages()) {
                if (ControlAdapter* a = view().adapter(*page))
                    a->sync("visible");
            }
        }
    }

private:
    QWidget* m_area;
    TabHeader* m_header;
};

class TabPageAdapter final : public ControlAdapter {
public:
    TabPageAdapter(rt::TabPage& control, WindowView& view) : ControlAdapter(control, view) {
        m_page = new QWidget(parent_widget());
        set_widget(m_page, false);
    }

    QWidget* holder() const override { return m_page; }

protected:
    void sync_kind(std::string_view property) override {
        if (property.empty() || property == "text" || property == "visible" || property == "enabled" ||
            property == "tabtextcolor") {
            const auto* page = static_cast<rt::TabPage*>(control());
            if (rt::Tab* tab = page->tab()) {
                if (auto* a = dynamic_cast<TabAdapter*>(view().adapter(*tab)))
                    a->sync_tabs();
            }
        }
    }

private:
    QWidget* m_page;
};

const AdapterRegistration k_tab("tab", &make_adapter<rt::Tab, TabAdapter>);
const AdapterRegistration k_tab_page("tabpage", &make_adapter<rt::TabPage, TabPageAdapter>);

} // namespace

} // namespace desktop
