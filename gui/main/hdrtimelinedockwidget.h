#pragma once
// The timeline dock: the undo points from left to right, oldest first, one
// row per undo folder "temp%d" with its thumbnail, date and the buttons that
// restore or delete the point. It also holds the two rules that delete old
// points: a largest number of points and a least free disk space.

#include <QDockWidget>
#include <QList>
#include <QString>

#include <functional>

class HDRExposureLabel;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QScrollArea;

class HDRTimelineDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    static constexpr int THUMBNAIL_WIDTH = 160;
    static constexpr int THUMBNAIL_HEIGHT = 120;
    // Bytes of an "undo.dat": the thumbnail as RGB16.
    static constexpr int THUMBNAIL_BYTES = THUMBNAIL_WIDTH * THUMBNAIL_HEIGHT * 3 * 2;
    static constexpr int MIN_WIDTH = 640;
    static constexpr int FIXED_HEIGHT = 193;
    static constexpr int BUTTON_SIZE = 24;
    // Progress category of the automatic deletion.
    static constexpr unsigned CLEANUP_CATEGORY = 17;

    // Free space in GB of the file system that holds a folder, -1 when it
    // cannot be told. Tests put their own answer here; empty asks the disk.
    using FreeSpaceQuery = std::function<double(const QString &folder)>;
    static FreeSpaceQuery s_FreeSpaceGB;

    HDRTimelineDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());

    // Appends the row of undo point level with a width x height RGB16 thumbnail.
    void AddItem(unsigned short *thumbnail, int width, int height, int level, QString date, bool updateTitle);
    // Deletes undo point index: its folder, the later folders one number
    // down, its row; both undo levels fall by one.
    void DeleteItem(int index);
    // Removes every row unless a restore runs; the folders stay.
    void Reset();
    // Around rows added one after another (AddItem without the title
    // update): the rows stay hidden until the end, which lays them out once,
    // brings the newest into view and updates the title. Each row shown on
    // its own lays out every row before it.
    void BeginRebuild();
    void EndRebuild();
    void SetAllUnselected();
    void SetSelectedByIndex(int index);
    // The base title with the number of points, their size and the free space.
    void SetTitle();
    // Size of the undo folders in GB; negative without points. A running
    // figure: each point's folder is measured once, when its row is added.
    double GetUsedHDDMemoryInGB() const;
    // How many of the oldest points the two rules would delete now; -1 or 0
    // for none. The last point is never counted.
    int GetAutoDeleteAmount(int maximum, double minimumGB) const;
    // Deletes the oldest points while a rule demands it; amount scales the
    // progress. The folders go one by one as the rules are checked, the rest
    // are renumbered and the rows removed once at the end.
    void AutoDeleteCheck(int maximum, double minimumGB, int amount);
    // The free space of the user data folder's file system in GB, -1 unknown.
    static double FreeSpaceGB();

    int RowCount() const { return static_cast<int>(m_lThumbnails.size()); }
    QString BaseTitle() const { return m_sBaseTitle; }
    QScrollArea *ScrollArea() const { return m_pScrollArea; }

    // Set by the callers of a restore: Reset then keeps the rows.
    bool m_bRestore = false;
    // Undo number of the newest row, -1 when empty.
    int m_iCurrentLevel = -1;

    // The rows' widgets, oldest first; a row's index is its folder's number.
    QList<HDRExposureLabel *> m_lThumbnails;
    QList<QPushButton *> m_lLoadButtons;
    QList<QPushButton *> m_lDeleteButtons;
    QList<QGroupBox *> m_lRowBoxes;

signals:
    void SigClosed();

public slots:
    void loadButtonClicked();
    void deleteButtonClicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *CreateButton(QWidget *parent, const char *iconName, const char *toolTipKey);
    // "<H3>date<br/></H3><img …>" of the row's current "undo.jpg".
    QString RowToolTip(int row) const;
    void RemoveRow(int row);
    // Removes the rows 0 to count - 1 whose folders are gone, gives the later
    // folders the numbers from 0 and lowers both levels by count.
    void RemoveOldestRows(int count);
    void RefreshToolTips(int fromRow);
    // Lays the rows out, scrolls to the newest and updates the title.
    void ShowNewestRow();
    // The bytes of the files, not hidden, below an undo folder; links are not followed.
    static qint64 FolderBytes(const QString &folder);

    QString m_sBaseTitle;
    QScrollArea *m_pScrollArea = nullptr;
    QWidget *m_pInnerWidget = nullptr;
    QHBoxLayout *m_pRowLayout = nullptr;
    // The bytes of each row's folder as its row was added; their sum.
    QList<qint64> m_lRowBytes;
    qint64 m_iUsedBytes = 0;
};
