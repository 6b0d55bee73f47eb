#pragma once
// A post-processing dock over the shipped catalogue editing a chain of its
// own, and an answerer for the dock's yes/no questions.

#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpostprocesslistwidgets.h"
#include "model/postprocessing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// Presses the button with the given text on every modal box that opens while
// it lives, and counts the boxes.
class CQuestionAnswerer
{
public:
    explicit CQuestionAnswerer(const QString &button)
        : m_sButton(button)
    {
        m_Timer.setInterval(5);
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            for (QAbstractButton *b : box->findChildren<QAbstractButton *>())
                if (b->text() == m_sButton) {
                    ++m_iAnswered;
                    b->click();
                    return;
                }
        });
        m_Timer.start();
    }
    int Answered() const { return m_iAnswered; }

private:
    QString m_sButton;
    QTimer m_Timer;
    int m_iAnswered = 0;
};

// Points every new dock at a catalogue file holding xml, written into the
// folder.
inline void useCatalogueText(const QString &folder, const QByteArray &xml)
{
    const QString path = folder + "/ops.xml";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml);
    f.close();
    HDRPostProcessingDockWidget::s_strCatalogueFile = path;
}

// The index of the kernel's catalogue entry in the dock, -1 without one.
inline int catalogueIndexIn(HDRPostProcessingDockWidget &dock, const QString &kernel)
{
    for (int i = 0; i < dock.CatalogueCount(); ++i)
        if (dock.CatalogueOperator(i).m_strKernel == kernel)
            return i;
    return -1;
}

// Appends the catalogue entry of the kernel to the dock's chain as a
// double-click does.
inline void addCatalogueOperator(HDRPostProcessingDockWidget &dock, const QString &kernel)
{
    const int k = catalogueIndexIn(dock, kernel);
    ASSERT_GE(k, 0) << kernel.toStdString();
    dock.addNewOperator(dock.CatalogueItem(k));
}

class DockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pDock = std::make_unique<HDRPostProcessingDockWidget>("Expertenmodus", nullptr);
        m_pDock->SetCurrentPostProcessing(&m_Chain);
    }
    void TearDown() override { m_pDock.reset(); }

    HDRPostProcessingDockWidget &dock() { return *m_pDock; }
    int catalogueIndexOf(const QString &kernel) { return catalogueIndexIn(dock(), kernel); }
    void addByKernel(const QString &kernel) { addCatalogueOperator(dock(), kernel); }
    const HDRPostProcessingDockWidget::SParameterSet &page(const QString &kernel)
    {
        return dock().ParameterSet(catalogueIndexOf(kernel));
    }
    // Value i of parameter p of chain operator row.
    float value(int row, int p, int i = 0) { return m_Chain.m_vecOperators[row].m_vecParameters[p].m_pfValues[i]; }

    CPostProcessing m_Chain;
    std::unique_ptr<HDRPostProcessingDockWidget> m_pDock;
};
