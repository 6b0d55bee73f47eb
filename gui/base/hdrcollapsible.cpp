/*
 * Builds a group box whose header row holds an arrow icon and a caption; a press on the header
 * toggles the section. Collapse shows or hides the registered widgets, switches registered layouts
 * between their saved margins and zero, flips the arrow and emits collapse(). The main layout's
 * bottom margin also shrinks from 11 to 2 while closed.
 */
#include "gui/base/hdrcollapsible.h"

#include "gui/base/hdrstylesheet.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The caption lights up under the mouse.
const char *const CAPTION_STYLE =
    "QLabel { font-size: 11px; font-weight: bold; } QLabel:hover { color: #STYLE_TEXTCOLOR-4; }";

} // namespace

HDRCollapsibleHeader::HDRCollapsibleHeader(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

void HDRCollapsibleHeader::mousePressEvent(QMouseEvent *event)
{
    // clicked() fires on the press, not the release, and for any mouse button.
    QWidget::mousePressEvent(event);
    emit clicked();
}

HDRCollapsible::HDRCollapsible(QWidget *parent, Qt::WindowFlags flags)
    : QGroupBox(parent)
{
    // The QGroupBox constructor is given no flags here, so non-empty flags are set afterwards.
    if (flags)
        setWindowFlags(flags);
    m_pMainLayout = new QVBoxLayout;
    setLayout(m_pMainLayout);
    m_pMainLayout->setAlignment(Qt::AlignTop);
    m_pMainLayout->setSpacing(3);
    // m_bOpened is still true here, giving the open margins 11, 2, 11, 11.
    updateContentsMargins();

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pHeader = new HDRCollapsibleHeader(this);
    m_pMainLayout->addWidget(m_pHeader);
    m_pHeader->setLayout(row);
    connect(m_pHeader, &HDRCollapsibleHeader::clicked, this, &HDRCollapsible::collapseClicked);

    m_pArrowLabel = new QLabel(m_pHeader);
    m_pArrowLabel->setFixedSize(22, 22);
    m_pArrowLabel->setAlignment(Qt::AlignCenter);
    ShowArrow("CollapsableArrowUp");
    row->addWidget(m_pArrowLabel);

    m_pCaptionLabel = new QLabel(m_pHeader);
    m_pCaptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pCaptionLabel->setFixedWidth(200);
    m_pCaptionLabel->setStyleSheet(CStyleSheetEngine::Global().ReplaceStyleSheetCodes(QString::fromLatin1(CAPTION_STYLE)));
    row->addWidget(m_pCaptionLabel);
}

void HDRCollapsible::ShowArrow(const char *iconName)
{
    m_pArrowLabel->setPixmap(QIcon::fromTheme(QString::fromLatin1(iconName)).pixmap(ARROW_SIZE, ARROW_SIZE));
}

void HDRCollapsible::SetHeader(const QString &text)
{
    m_pCaptionLabel->setText(text);
}

void HDRCollapsible::AddWidget(QWidget *widget, bool addToLayout, bool hideWhenClosed)
{
    if (!widget)
        return;
    if (addToLayout)
        m_pMainLayout->addWidget(widget);
    if (hideWhenClosed)
        m_WidgetsToHide.append(widget);
}

void HDRCollapsible::InsertLayout(QLayout *layout, bool registerIt)
{
    if (!layout)
        return;
    m_pMainLayout->addLayout(layout);
    if (registerIt) {
        m_Layouts.append(layout);
        // Margins are saved at registration, so later changes to the layout's own margins are
        // overwritten when the section opens again.
        m_LayoutMargins.append(layout->contentsMargins());
    }
}

void HDRCollapsible::Collapse(bool open)
{
    for (const QPointer<QWidget> &widget : m_WidgetsToHide)
        if (widget)
            widget->setVisible(open);
    // m_Layouts and m_LayoutMargins grow together, so index i pairs a layout with its saved
    // margins; a deleted layout is skipped but keeps its slot.
    for (qsizetype i = 0; i < m_Layouts.size(); ++i)
        if (m_Layouts[i])
            m_Layouts[i]->setContentsMargins(open ? m_LayoutMargins[i] : QMargins());
    ShowArrow(open ? "CollapsableArrowUp" : "CollapsableArrowDown");
    m_bOpened = open;
    // Must follow the m_bOpened update, since the bottom margin is read from it.
    updateContentsMargins();
    emit collapse();
}

void HDRCollapsible::updateContentsMargins()
{
    m_pMainLayout->setContentsMargins(11, 2, 11, m_bOpened ? 11 : 2);
}

void HDRCollapsible::collapseClicked()
{
    Collapse(!m_bOpened);
}
