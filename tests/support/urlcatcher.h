#pragma once
// Catches the URLs the program hands to the desktop service (for the given
// schemes, while the catcher lives) instead of opening a browser or viewer.

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace testsupport {

class CUrlCatcher : public QObject
{
    Q_OBJECT

public:
    explicit CUrlCatcher(const QStringList &schemes);
    ~CUrlCatcher() override;

    QList<QUrl> m_Urls;

public slots:
    void open(const QUrl &url);

private:
    QStringList m_Schemes;
};

} // namespace testsupport
