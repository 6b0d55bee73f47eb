/*
 * Builds eight collapsible sections, each holding a text browser, and fills them from the picture
 * model's metadata maps keyed by group, where section i shows group i + 1. UpdateExif loads the
 * maps, hides the sections whose group is missing, then calls resizeContent. resizeContent sizes
 * each visible section from the number of table rows and sizes the content widget to their sum.
 * Any section's collapse signal calls resizeContent again. Docked, the dock keeps MIN_SIZE as its
 * width; floating, it may widen to the content.
 */
#include "gui/main/hdrexifdockwidget.h"

#include "gui/base/hdrcollapsible.h"
#include "model/exposure.h"

#include <QCloseEvent>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <tuple>

namespace {

// Used both as the dock's minimum size and as the fixed width it gets while docked.
constexpr int MIN_SIZE = 312;
constexpr int BOTTOM_SPACE = 10;
constexpr int CONTENT_MARGIN = 20;
constexpr int CONTENT_EXTRA_HEIGHT = 50;
// Sections with an index below this count start open, so sections 0 and 1.
constexpr int DEFAULT_OPEN_SECTIONS = 2;

} // namespace

HDRExifDockwidget::HDRExifDockwidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    // The maximum size is lifted here; resizeContent and showEvent later narrow the width
    // depending on whether the dock floats.
    setMinimumSize(MIN_SIZE, MIN_SIZE);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The tables are wider than the docked dock: they scroll sideways.
    ScrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    QVBoxLayout *layout = ContentLayout();
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Each section is added to the layout before the spacer label, so the sections keep their
    // group order from top to bottom.
    for (int i = 0; i < SECTION_COUNT; ++i) {
        auto *section = new HDRCollapsible(ContentWidget());
        section->setStyleSheet(QStringLiteral("padding-top: 0px;"));
        layout->addWidget(section);
        auto *browser = new QTextBrowser(section);
        browser->setStyleSheet(QStringLiteral("padding-top: 6px;"));
        section->AddWidget(browser, true, true);
        // Collapse gets true for sections 0 and 1, which the header calls open. This happens
        // before the collapse signal is connected below, so it sets no sizes.
        section->Collapse(i < DEFAULT_OPEN_SECTIONS);
        m_pSections[i] = section;
        m_pBrowsers[i] = browser;
    }
    // Opening or closing any section re-sizes the whole content, because the content height is the
    // sum of every visible section's height.
    for (HDRCollapsible *section : m_pSections)
        connect(section, &HDRCollapsible::collapse, this, &HDRExifDockwidget::resizeContent);
    // A fixed 10-pixel label below the last section, as bottom space.
    auto *space = new QLabel(ContentWidget());
    space->setFixedHeight(BOTTOM_SPACE);
    layout->addWidget(space);
    ShowDefaultCategories();
}

void HDRExifDockwidget::UpdateExif(CExposure *exposure)
{
    // A null exposure leaves the title, the tables and the sections as they were.
    if (!exposure)
        return;
    setWindowTitle(Title() + QStringLiteral(": ") + exposure->m_strFileName);
    // Both maps are replaced by the pair the exposure returns, so groups from the previous picture
    // do not remain.
    std::tie(m_Titles, m_Tables) = exposure->GetExif();
    // From here on resizeContent stops returning early.
    m_bHasTables = true;
    for (int i = 0; i < SECTION_COUNT; ++i) {
        // Group keys start at 1, so section 0 shows group 1 and section 7 shows group 8.
        const unsigned int group = static_cast<unsigned int>(i + 1);
        const bool present = m_Titles.contains(group);
        // A missing group leaves the section's old header and HTML in place; the section is only
        // hidden.
        if (present) {
            m_pSections[i]->SetHeader(m_Titles.value(group));
            m_pBrowsers[i]->setHtml(m_Tables.value(group));
        }
        m_pSections[i]->setVisible(present);
    }
    resizeContent();
}

void HDRExifDockwidget::ShowDefaultCategories()
{
    for (int i = 0; i < SECTION_COUNT; ++i) {
        // The blocker lasts one iteration and stops the collapse signal, so no resizeContent runs
        // while the defaults are restored.
        const QSignalBlocker blocker(m_pSections[i]);
        m_pSections[i]->Collapse(i < DEFAULT_OPEN_SECTIONS);
    }
}

void HDRExifDockwidget::resizeContent()
{
    // Before the first picture there are no tables, so sizes stay as the constructor left them.
    if (!m_bHasTables)
        return;
    int sum = 0;
    for (int i = 0; i < SECTION_COUNT; ++i) {
        HDRCollapsible *section = m_pSections[i];
        // Hidden sections belong to missing groups and add nothing to the height.
        if (section->isHidden())
            continue;
        // One table row per tag: the rows are counted by their tags.
        const int rows = static_cast<int>(m_Tables.value(static_cast<unsigned int>(i + 1))
                                              .count(QStringLiteral("<tr>"), Qt::CaseInsensitive));
        // The row count is the number of literal "<tr>" occurrences, ignoring case. For example,
        // an open section with 12 rows gets 15 * 12 + 65 = 245 pixels; a closed one gets 50.
        section->setFixedHeight(section->IsOpened() ? ROW_HEIGHT * rows + OPEN_EXTRA_HEIGHT : CLOSED_HEIGHT);
        section->setFixedWidth(SECTION_WIDTH);
        sum += section->height();
    }
    // The content is 20 pixels wider than section 0; for example, 580 + 20 = 600.
    ContentWidget()->setFixedWidth(m_pSections[0]->width() + CONTENT_MARGIN);
    // The content height is the section sum plus 50. For example, sections of 245, 50 and 50 give
    // 395.
    ContentWidget()->setFixedHeight(sum + CONTENT_EXTRA_HEIGHT);
    // Docked, the dock keeps its narrow width and the tables scroll sideways.
    if (isVisible() && !isFloating())
        setFixedWidth(MIN_SIZE);
    else
        setMaximumWidth(ContentWidget()->width() + CONTENT_MARGIN);
}

// The sizing is repeated on every show because the floating state may have changed since the last
// resize.
void HDRExifDockwidget::showEvent(QShowEvent *event)
{
    HDRDockWidget::showEvent(event);
    resizeContent();
    // If the dock is not visible after the base show, the width is left as resizeContent set it.
    if (!isVisible())
        return;
    if (isFloating()) {
        setMinimumWidth(MIN_SIZE);
        setMaximumWidth(ContentWidget()->width() + CONTENT_MARGIN);
    } else {
        setFixedWidth(MIN_SIZE);
    }
}

// This dock has no help text; the string it is given stays unchanged.
void HDRExifDockwidget::GetInfoText(QString &) {}

// The signal goes out before the base close so the main window can update its own state first.
void HDRExifDockwidget::closeEvent(QCloseEvent *event)
{
    emit closeClicked();
    HDRDockWidget::closeEvent(event);
}
