#pragma once
// Fetches one URL into memory and signals downloaded() when done; a failed
// request signals too, with whatever data the reply held (usually none).

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

class QNetworkReply;

class FileDownloader : public QObject
{
    Q_OBJECT

public:
    FileDownloader(QUrl url, QObject *parent);

    // Empty until downloaded().
    QByteArray downloadedData() const;

signals:
    void downloaded();

private slots:
    void fileDownloaded(QNetworkReply *pReply);

private:
    QNetworkAccessManager m_WebCtrl;
    QByteArray m_DownloadedData;
};
