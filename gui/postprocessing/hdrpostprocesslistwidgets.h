#pragma once
// The three lists of the post-processing dock: the operator stack with its
// context menu and reorder report, the tone-mapping catalogue and the
// post-processing catalogue with its category filter entries. They own no
// operator data; they turn menu choices and reorderings into signals.

#include <QListWidget>
#include <QVarLengthArray>

class QAction;
class QMenu;

// The operator stack.
class _QListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit _QListWidget(QWidget *parent = nullptr);

    // After every reordering: for each new row i, the row its item had before.
    static QVarLengthArray<unsigned int, 256> OldIndexList;

    // Builds the context menu for the row hit (null for empty space); the
    // event handler runs it. Public so the entries can be checked.
    QMenu *BuildContextMenu(QListWidgetItem *hit);
    // Moves the row to the top or the end as the menu does.
    void MoveRow(QListWidgetItem *item, bool toTop);

signals:
    void orderChanged();
    void contextFilterAllActivate();
    void contextFilterAllToggle();
    void contextFilterAllSingle();
    void contextFilterAllDeactivate();
    void itemContextCopyClicked(QListWidgetItem *pListWidgetItem);
    void itemContextResetClicked(QListWidgetItem *pListWidgetItem);
    void itemContextRemoveClicked(QListWidgetItem *pListWidgetItem);
    void itemContextRemoveAllClicked();

public slots:
    void contextClick();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QList<QListWidgetItem *> currentOrder() const;
    // Rebuilds OldIndexList from the order before the move; true when it changed.
    bool recordOrder(const QList<QListWidgetItem *> &before);

    QAction *m_pActivateAct;
    QAction *m_pDeactivateAct;
    QAction *m_pFilterAllActivateAct;
    QAction *m_pFilterAllToggleAct;
    QAction *m_pFilterAllSingleAct;
    QAction *m_pFilterAllDeactivateAct;
    QAction *m_pCopyAct;
    QAction *m_pResetAct;
    QAction *m_pTopAct;
    QAction *m_pBottomAct;
    QAction *m_pRemoveAct;
    QAction *m_pRemoveAllAct;
    QListWidgetItem *m_pHitItem = nullptr;
};

// The tone-mapping catalogue.
class HDRTonemappingListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit HDRTonemappingListWidget(QWidget *parent = nullptr);
    virtual QMenu *BuildContextMenu(QListWidgetItem *hit);

signals:
    void contextItemAdd(QListWidgetItem *item);

public slots:
    virtual void contextClick();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

    QAction *m_pAddAct;
    QListWidgetItem *m_pHitItem = nullptr;
};

// The post-processing catalogue; its parent is the post-processing dock,
// whose category buttons the filter entries' icons follow.
class HDRPostProcessListWidget : public HDRTonemappingListWidget
{
    Q_OBJECT

public:
    explicit HDRPostProcessListWidget(QWidget *parent = nullptr);
    QMenu *BuildContextMenu(QListWidgetItem *hit) override;

signals:
    void contextFilterAll();
    void contextFilterEnhance();
    void contextFilterGeometry();
    void contextFilterExposure();
    void contextFilterColorize();
    void contextFilterSmooth();
    void contextFilterArtistic();
    void contextFilterPanorama();
    void contextFilterNone();

public slots:
    void contextClick() override;

private:
    QAction *m_pFilterAllAct;
    QAction *m_pFilterEnhanceAct;
    QAction *m_pFilterGeometryAct;
    QAction *m_pFilterExposureAct;
    QAction *m_pFilterColorizeAct;
    QAction *m_pFilterSmoothAct;
    QAction *m_pFilterArtisticAct;
    QAction *m_pFilterPanoramaAct;
    QAction *m_pFilterNoneAct;
    QWidget *m_pDock;
};
