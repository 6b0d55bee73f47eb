#pragma once
// The Exif dock: the metadata of the picture on screen, one collapsible
// section per metadata group holding the group's HTML table, sized to it.

#include "gui/base/hdrdockwidget.h"

#include <QMap>
#include <QString>

#include <array>

class CExposure;
class HDRCollapsible;
class QTextBrowser;

class HDRExifDockwidget : public HDRDockWidget
{
    Q_OBJECT

public:
    // Section i shows metadata group i + 1 of the picture model.
    static constexpr int SECTION_COUNT = 8;
    static constexpr int SECTION_WIDTH = 580;
    static constexpr int CLOSED_HEIGHT = 50;
    static constexpr int ROW_HEIGHT = 15;
    static constexpr int OPEN_EXTRA_HEIGHT = 65;

    HDRExifDockwidget(const QString &title, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());

    // Shows the picture's metadata and its file name in the title.
    void UpdateExif(CExposure *exposure);
    // Sections 0 and 1 open, the others closed, without resizing.
    void ShowDefaultCategories();

    void GetInfoText(QString &text) override;

    std::array<HDRCollapsible *, SECTION_COUNT> m_pSections{};
    std::array<QTextBrowser *, SECTION_COUNT> m_pBrowsers{};

signals:
    void closeClicked();

public slots:
    // Sizes the sections and the content to the current tables.
    void resizeContent();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The tables of the last picture, by group; none before the first.
    bool m_bHasTables = false;
    QMap<unsigned int, QString> m_Titles;
    QMap<unsigned int, QString> m_Tables;
};
