#pragma once
// The program's application object: hands the paths of file-open events to
// the main window (holding the last one back while there is no main window
// yet) and, while the slider animation runs, lets only painting, resizing,
// closing and key presses through; Escape ends the animation.

#include <QApplication>
#include <QSharedMemory>
#include <QString>

class HDRApplication : public QApplication
{
    Q_OBJECT

public:
    // The identifier is not used.
    HDRApplication(int &argc, char **argv, const QString &id);
    ~HDRApplication() override;

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The path of the last file-open event before the main window existed.
    QString PendingMessage() const { return m_sPendingMessage; }

    // A second instance starts normally: there is no single-instance hand-over.
    bool isRunning();
    bool sendMessage(const QString &message);

    // Posts one file-open event for each argument that is not a switch, as
    // the desktop delivers an opened file; relative paths are made absolute
    // against the current folder.
    void PostFileOpenEvents(const QStringList &arguments);

public slots:
    void checkForMessage();

signals:
    void messageAvailable(QString message);

private:
    QString m_sPendingMessage;
    // Made without a key and never attached.
    QSharedMemory m_SharedMemory;
};
