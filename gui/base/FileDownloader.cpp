/*
 * Starts one GET when built, keeps the whole reply body once the manager finishes, then emits
 * downloaded().
 */
#include "gui/base/FileDownloader.h"

#include <QNetworkReply>
#include <QNetworkRequest>

FileDownloader::FileDownloader(QUrl url, QObject *parent)
    : QObject(parent)
{
    connect(&m_WebCtrl, &QNetworkAccessManager::finished, this, &FileDownloader::fileDownloaded);
    m_WebCtrl.get(QNetworkRequest(url));
}

QByteArray FileDownloader::downloadedData() const
{
    return m_DownloadedData;
}

void FileDownloader::fileDownloaded(QNetworkReply *pReply)
{
    m_DownloadedData = pReply->readAll();
    // Deleted later, as the reply is still inside its finished emission.
    pReply->deleteLater();
    emit downloaded();
}
