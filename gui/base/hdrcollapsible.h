#pragma once
// A titled section that opens and closes by a click on its header: closing
// hides the widgets the owner registered and collapses the margins of the
// registered layouts; opening restores them.

#include <QGroupBox>
#include <QList>
#include <QMargins>
#include <QPointer>

class QLabel;
class QLayout;
class QVBoxLayout;

class HDRCollapsibleHeader : public QWidget
{
    Q_OBJECT

public:
    explicit HDRCollapsibleHeader(QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

class HDRCollapsible : public QGroupBox
{
    Q_OBJECT

public:
    explicit HDRCollapsible(QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());

    void SetHeader(const QString &text);
    // Appends the widget to the section (with addToLayout) and shows and hides
    // it with the section (with hideWhenClosed).
    void AddWidget(QWidget *widget, bool addToLayout, bool hideWhenClosed);
    // Appends the layout; registered, its margins collapse with the section.
    void InsertLayout(QLayout *layout, bool registerIt);
    void Collapse(bool open);
    bool IsOpened() const { return m_bOpened; }
    void updateContentsMargins();

    QVBoxLayout *MainLayout() const { return m_pMainLayout; }
    QLabel *CaptionLabel() const { return m_pCaptionLabel; }
    QLabel *ArrowLabel() const { return m_pArrowLabel; }
    HDRCollapsibleHeader *Header() const { return m_pHeader; }

    static constexpr int ARROW_SIZE = 16;

signals:
    void collapse();

public slots:
    void collapseClicked();

private:
    void ShowArrow(const char *iconName);

    QVBoxLayout *m_pMainLayout = nullptr;
    HDRCollapsibleHeader *m_pHeader = nullptr;
    QLabel *m_pCaptionLabel = nullptr;
    QLabel *m_pArrowLabel = nullptr;
    bool m_bOpened = true;
    // Not owned; an entry whose object is gone is skipped.
    QList<QPointer<QWidget>> m_WidgetsToHide;
    QList<QPointer<QLayout>> m_Layouts;
    QList<QMargins> m_LayoutMargins;
};
